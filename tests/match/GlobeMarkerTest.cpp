/*
 * Runs a globe marker through placement, pinning, showing and destruction on a simulated scene,
 * and sets up a flag. The fixture puts the globe and an unpinned marker side by side under one
 * container; the tests then pin or release the marker, or show and hide its visual. Time passes
 * through Frame, so a test about speed or duration picks its own frame length. Spawned effects
 * land in a list that a test can count.
 */
#include <string>
#include <vector>

#include "GlobeTestKit.h"
#include "actors/globe/Flag.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/globe/TrailRendererLocal.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "toolkit/pooling/FX.h"

namespace gr::testing {
namespace {

class MarkerTest : public GlobeFixture {
protected:
    // The base set-up comes first because it creates the globe that is moved under the container
    // here. The visual starts inactive so that the first SetVisible(true) is a real change.
    void SetUp() override {
        GlobeFixture::SetUp();
        container = scene.CreateObject("Match")->transform();
        earth->transform()->SetParent(container, false);
        marker = NewMarker();
        marker->transform()->SetParent(container, false);
        visual = scene.CreateObject("Visual", marker->transform());
        visual->transform()->SetLocalPosition({0, 0, -1});
        visual->SetActive(false);
        marker->visual = visual;
        scene.templates().Register("Sparkle", [this](Scene& s, Transform* parent) {
            GameObject* fx = s.CreateObject("Sparkle", parent);
            fx->AddComponent<FX>();
            sparkles.push_back(fx);
            return fx;
        });
    }

    Transform* container = nullptr;
    GeoTargetMarker* marker = nullptr;
    GameObject* visual = nullptr;
    std::vector<GameObject*> sparkles;
};

TEST_F(MarkerTest, SetupWithADefinitionPlacesOnItsCoordinates) {
    auto def = std::make_shared<GeoTargetDef>();
    def->name = "Lima";
    def->coordinates = {-12.05f, -77.04f};
    marker->Setup(def);
    EXPECT_EQ(marker->Def(), def);
    // Latitude becomes pitch unchanged, while longitude becomes yaw with its sign turned: -77.04
    // degrees gives Ry(77.04). GetCoord has to undo that flip.
    EXPECT_TRUE(SameRotation(marker->transform()->localRotation(), math::Ry(77.04f) * math::Rx(-12.05f)));
    EXPECT_NEAR(marker->GetCoord().x, -12.05f, 1e-3f);
    EXPECT_NEAR(marker->GetCoord().y, -77.04f, 1e-3f);
}

// Unpinning changes behaviour, not parentage: the floating marker stays under the globe with its
// world rotation held at identity, so turning the globe changes its coordinate. Pinning again
// fixes the coordinate and lets the world rotation change.
TEST_F(MarkerTest, AFloatingMarkerFacesTheViewerAndPinningFreezesIt) {
    earth->RotateToPos({20, 30});
    marker->PinToEarth(earth);
    marker->Setup({20, 30});
    ASSERT_EQ(marker->transform()->parent(), earth->transform());
    marker->UnPin(earth);
    EXPECT_TRUE(marker->Floating());
    EXPECT_EQ(marker->transform()->parent(), earth->transform());  // still the globe's child

    earth->SetPlayerCanRotate(true);
    // This frame sets the time step used by the InputMove below: 60 degrees a second for 0.25 s is
    // 15 degrees at full stick. The vertical share of 0.8 is 12, so latitude goes from 20 to 32,
    // below the limit of 80.
    Frame(0.25f);
    earth->InputMove({0.6f, 0.8f, 0}, 1.0f);
    Frame();
    EXPECT_TRUE(SameRotation(marker->transform()->rotation(), math::Identity()));
    const glm::vec2 reached = marker->GetCoord();
    EXPECT_NEAR(reached.x, 20.0f + 0.8f * 15.0f, 1e-3f);

    // Pinned again, it keeps the spot it reached and turns with the globe.
    marker->PinToEarth(earth);
    EXPECT_FALSE(marker->Floating());
    // The last frame lasted 1/60 s, so this turns the globe by one degree, far beyond the
    // tolerance of SameRotation.
    earth->InputMove({1, 0, 0}, 1.0f);
    Frame();
    EXPECT_NEAR(marker->GetCoord().x, reached.x, 1e-3f);
    EXPECT_NEAR(marker->GetCoord().y, reached.y, 1e-3f);
    EXPECT_FALSE(SameRotation(marker->transform()->rotation(), math::Identity()));
}

TEST_F(MarkerTest, PinningKeepsTheWorldPose) {
    // With the globe turned, its frame differs from the container's, so pinning has to find a new
    // local rotation to keep the world one.
    earth->RotateToPos({-40, 100});
    marker->transform()->SetLocalRotation(math::Euler(10, 20, 0));
    const glm::quat before = marker->transform()->rotation();
    marker->PinToEarth(earth);
    EXPECT_EQ(marker->PinnedEarth(), earth);
    EXPECT_TRUE(SameRotation(marker->transform()->rotation(), before));
}

TEST_F(MarkerTest, AppearEffectPlaysOnlyWhenTheVisualGoesFromHiddenToShown) {
    marker->appearFx = "Sparkle";
    marker->Setup({0, 90});
    marker->SetVisible(false);  // already hidden: nothing
    EXPECT_TRUE(sparkles.empty());
    marker->SetVisible(true);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_TRUE(marker->IsVisible());
    // Under the marker's parent, where the visual is.
    EXPECT_EQ(sparkles[0]->transform()->parent(), container);
    EXPECT_TRUE(Near(sparkles[0]->transform()->position(), visual->transform()->position()));
    // Showing what is already shown spawns nothing; the count grows again after a hide in between.
    marker->SetVisible(true);
    EXPECT_EQ(sparkles.size(), 1u);
    marker->SetVisible(false);
    EXPECT_FALSE(visual->activeSelf());
    marker->SetVisible(true);
    EXPECT_EQ(sparkles.size(), 2u);
}

TEST_F(MarkerTest, ShowTemporaryHidesAfterShowDurationUnlessShownForEnd) {
    marker->showDuration = 0.5f;
    marker->ShowTemporary();
    EXPECT_TRUE(marker->IsVisible());
    for (int i = 0; i < 20; ++i) Frame(0.02f);  // 0.4 s
    EXPECT_TRUE(marker->IsVisible());
    for (int i = 0; i < 6; ++i) Frame(0.02f);
    EXPECT_FALSE(marker->IsVisible());

    marker->ShowTemporary();
    Frame(0.3f);
    marker->ShowTemporary();  // starts the clock again
    // This is 0.6 s after the first call but 0.3 s after the second, so the visual is still up.
    Frame(0.3f);
    EXPECT_TRUE(marker->IsVisible());
    Frame(0.3f);
    EXPECT_FALSE(marker->IsVisible());

    marker->ShowTemporary();
    // ShowForEnd overrides the pending hide: 1.5 s later, three times the duration, the visual is
    // still shown.
    marker->ShowForEnd();
    for (int i = 0; i < 5; ++i) Frame(0.3f);
    EXPECT_TRUE(marker->IsVisible());
}

// Trail and particles are siblings of the marker under the container, so destroying the marker's
// object does not take them along through the hierarchy; the marker has to see to them itself.
TEST_F(MarkerTest, ResetParticlesAndDestructionReachTheTrailObjectsOutsideTheMarker) {
    GameObject* trailObject = scene.CreateObject("Trail", container);
    auto* trail = trailObject->AddComponent<TrailRendererLocal>();
    trail->line = trailObject->AddComponent<LineRenderer>();
    trail->objToFollow = visual->transform();
    GameObject* particlesObject = scene.CreateObject("Particles", container);
    auto* particles = particlesObject->AddComponent<ParticlesWorldLocal>();
    auto* system = particlesObject->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->startLifetime = 10.0f;
    particles->particleSystem = system;
    marker->trailRenderer = trail;
    marker->particles = particles;

    trail->line->SetPositions(std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    system->Emit(1);
    marker->SetPlayParticles(false);
    EXPECT_FALSE(particles->Playing());
    marker->Reset();
    ASSERT_EQ(trail->line->positionCount(), 1);  // back to the followed object's own spot
    EXPECT_TRUE(Near(trail->line->GetPosition(0), {0, 0, -1}));
    // The particle was emitted with 10 s to live and no frame has run since, so keeping a fifth
    // leaves 2 s.
    EXPECT_NEAR(system->particles()[0].remainingLifetime, 2.0f, 1e-4f);

    // The handles are taken before the destruction because they test false once their object is
    // gone, which a raw pointer cannot show.
    Ref<GameObject> trailRef = trailObject, particlesRef = particlesObject;
    Object::Destroy(marker->gameObject());
    Frame();
    EXPECT_FALSE(trailRef);
    EXPECT_FALSE(particlesRef);
}

TEST_F(MarkerTest, DistanceBetweenMarkersIsMeasuredOnTheirWorldAxes) {
    // Both markers are pinned to the same turned globe, so the turn moves their world axes
    // together and leaves the angle between them alone.
    earth->RotateToPos({35, -20});
    GeoTargetMarker* other = NewMarker("Other");
    marker->PinToEarth(earth);
    other->PinToEarth(earth);
    marker->Setup({51.5f, -0.13f});  // London
    other->Setup({40.71f, -74.0f});  // New York
    // Great-circle angle from the spherical law of cosines, by hand: 50.09 degrees.
    EXPECT_NEAR(marker->DistanceTo(*other), 5570.2f, 2.0f);
    EXPECT_NEAR(marker->DistanceTo(*other),
                GeoMath::AngleToKm(GeoMath::AngleBetween({51.5f, -0.13f}, {40.71f, -74.0f})), 0.5f);
}

TEST_F(MarkerTest, FlagTakesTheContestantsColourOnANewMaterial) {
    GameObject* flagRoot = scene.CreateObject("Flag");
    Flag* flag = flagRoot->AddComponent<Flag>();
    GameObject* cloth = scene.CreateObject("Cloth", flagRoot->transform());
    auto reference = std::make_shared<Material>();
    reference->name = "FlagCloth";
    reference->mainTexture = "images/flag.png";
    flag->referenceMaterial = reference;
    flag->flagObject = cloth;
    flag->renderers = {cloth->AddComponent<MeshRenderer>(), flagRoot->AddComponent<MeshRenderer>()};
    flag->sprites = {cloth->AddComponent<SpriteRenderer>()};
    auto* sparks = cloth->AddComponent<ParticleSystem>();
    flag->particleSystems = {sparks};

    OpponentDef def;
    def.color = {0.9f, 0.2f, 0.1f, 1.0f};
    flag->Setup(def);
    const auto& material = flag->renderers[0]->material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, flag->renderers[1]->material);  // one material for all
    EXPECT_EQ(material->color, def.color);
    EXPECT_EQ(material->mainTexture, "images/flag.png");
    EXPECT_EQ(reference->color, glm::vec4(1.0f));  // the reference stays as authored
    EXPECT_EQ(flag->sprites[0]->color, def.color);
    EXPECT_EQ(sparks->startColor, def.color);

    flag->SetFlagVisible(false);
    EXPECT_FALSE(cloth->activeSelf());
    flag->SetFlagVisible(true);
    EXPECT_TRUE(cloth->activeSelf());
}

}  // namespace
}  // namespace gr::testing
