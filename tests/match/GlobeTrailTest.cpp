/*
 * Walks a marker over a unit globe and checks the line points or particles left behind. Both trail
 * components follow the visual, move under the marker's parent on the first frame, and add a mark
 * once the visual has travelled a set distance in the globe's frame. Turning the marker therefore
 * lengthens the trail, while turning the globe does not. The particle tests advance by one fixed
 * step a frame, which keeps emission counts exact.
 */
#include <vector>

#include "GlobeTestKit.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/globe/TrailRendererLocal.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"

namespace gr::testing {
namespace {

// A bare globe at the origin with a marker on it and the marker's visual on the unit sphere.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        globe = scene.CreateObject("Globe")->transform();
        marker = scene.CreateObject("Marker", globe)->transform();
        visual = scene.CreateObject("Visual", marker)->transform();
        visual->SetLocalPosition({0, 0, -1});
        visual->SetLocalRotation(math::Rx(90));  // its forward is tangent to the globe
        trailObject = scene.CreateObject("Trail");
    }
    void Frame(float dt = kFrame) { scene.Tick(dt); }
    // Walks the marker east along the equator, `degrees` a frame.
    void Walk(float& lon, float degrees, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The longitude is the caller's variable, so a later walk carries on where the
            // previous one ended.
            lon += degrees;
            marker->SetLocalRotation(GeoMath::MarkerRotation({0, lon}));
            Frame();
        }
    }

    Scene scene;
    Transform* globe = nullptr;
    Transform* marker = nullptr;
    Transform* visual = nullptr;
    GameObject* trailObject = nullptr;
};

TEST_F(TrailTest, LineTrailAddsPointsEveryDistIncrementInTheGlobesFrame) {
    auto* trail = trailObject->AddComponent<TrailRendererLocal>();
    trail->line = trailObject->AddComponent<LineRenderer>();
    trail->objToFollow = visual;
    // The trail goes under this object's parent, not the object itself: below the marker, the
    // visual would stand still in the trail's frame and add nothing.
    trail->objToReparent = marker;
    trail->distIncrement = 0.05f;
    Frame();
    EXPECT_FALSE(trail->line->useWorldSpace);
    EXPECT_EQ(trail->transform()->parent(), globe);
    ASSERT_EQ(trail->line->positionCount(), 1);
    EXPECT_TRUE(Near(trail->line->GetPosition(0), {0, 0, -1}));

    float lon = 0;
    // One step of 0.035 is under the 0.05 increment, two make 0.070 and add a point. Six frames
    // thus add three points to the first one, the last at longitude 12.
    Walk(lon, 2.0f, 6);  // 0.035 per frame: a point every second frame
    EXPECT_EQ(trail->line->positionCount(), 4);
    EXPECT_TRUE(Near(trail->line->GetPosition(3), GeoMath::OutwardDirection({0, 12})));

    // The whole globe turning moves nothing in its own frame.
    for (int i = 0; i < 10; ++i) {
        globe->SetLocalRotation(math::Ry(7.0f * static_cast<float>(i)) *
                                math::Rx(3.0f * static_cast<float>(i)));
        Frame();
    }
    EXPECT_EQ(trail->line->positionCount(), 4);
}

TEST_F(TrailTest, LimitedLineKeepsTheNewestPoints) {
    auto* trail = trailObject->AddComponent<TrailRendererLocal>();
    trail->line = trailObject->AddComponent<LineRenderer>();
    trail->limitTrailLength = true;
    trail->maxPositions = 3;
    // With room for three, points 1 and 2 drop off the front.
    for (int i = 1; i <= 5; ++i) trail->AddPoint({static_cast<float>(i), 0, 0});
    ASSERT_EQ(trail->line->positionCount(), 3);
    EXPECT_EQ(trail->line->GetPosition(0).x, 3.0f);
    EXPECT_EQ(trail->line->GetPosition(2).x, 5.0f);
    EXPECT_EQ(trail->lastPoint.x, 5.0f);

    trail->limitTrailLength = false;
    // Lifting the limit keeps the three points held and ends the trimming, so three more make six.
    for (int i = 6; i <= 8; ++i) trail->AddPoint({static_cast<float>(i), 0, 0});
    EXPECT_EQ(trail->line->positionCount(), 6);
}

class ParticleTrailTest : public TrailTest {
protected:
    void SetUp() override {
        TrailTest::SetUp();
        // A turned globe makes its local coordinates differ from world ones, so mixing the two up
        // would fail the position checks.
        globe->SetLocalRotation(math::Ry(40) * math::Rx(-15));
        // The pose starts away from the globe's frame so that its reset on the first step can be
        // seen.
        trailObject->transform()->SetLocalPosition({3, 4, 5});
        trailObject->transform()->SetLocalScale({2, 2, 2});
        system = trailObject->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        // Without speed, particles stay where they were emitted. The 5 s life outlasts the
        // fraction of a second these tests run, so counts do not drop.
        system->startSpeed = 0.0f;
        system->startLifetime = 5.0f;
        trail = trailObject->AddComponent<ParticlesWorldLocal>();
        trail->particleSystem = system;
        trail->objToFollow = visual;
        trail->objToReparent = marker;
        trail->delta = 0.05f;
    }
    // Fixed steps are 1/50 s: one frame of that length runs exactly one.
    void Step() { Frame(Time::fixedDeltaTime()); }
    void WalkSteps(float& lon, float degrees, int steps) {
        for (int i = 0; i < steps; ++i) {
            lon += degrees;
            marker->SetLocalRotation(GeoMath::MarkerRotation({0, lon}));
            Step();
        }
    }

    ParticleSystem* system = nullptr;
    ParticlesWorldLocal* trail = nullptr;
};

TEST_F(ParticleTrailTest, FirstFrameMovesTheTrailIntoTheGlobesFrame) {
    Step();
    EXPECT_EQ(trail->transform()->parent(), globe);
    EXPECT_TRUE(Near(trail->transform()->localPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(trail->transform()->localScale(), {1, 1, 1}));
    EXPECT_TRUE(SameRotation(trail->transform()->localRotation(), math::Identity()));
    EXPECT_EQ(system->simulationSpace, ParticleSystemSimulationSpace::Local);
}

TEST_F(ParticleTrailTest, EmitsAlongThePathOnlyWhilePlaying) {
    float lon = 0;
    Step();  // the first emission: the followed object is 1 away from the origin
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_TRUE(Near(system->particles()[0].position, {0, 0, -1}));

    WalkSteps(lon, 2.0f, 6);  // a particle every second step
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_TRUE(Near(trail->lastEmitPosition, GeoMath::OutwardDirection({0, 12})));

    // Facing: +Z out of the globe, +Y along the followed object's forward (both in the globe's frame).
    const glm::quat q = math::Euler(system->particles()[3].rotation3D);
    const glm::quat m = GeoMath::MarkerRotation({0, 12});
    EXPECT_TRUE(Near(q * math::kForward, m * glm::vec3(0, 0, -1), 1e-3f));
    // The visual is pitched by 90 degrees, so its forward is the marker's -Y, carried into the
    // globe's frame by m.
    EXPECT_TRUE(Near(q * math::kUp, m * glm::vec3(0, -1, 0), 1e-3f));

    // This turn moves the visual through world space by far more than delta, but not within the
    // globe's frame.
    globe->SetLocalRotation(math::Rz(50));
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(system->particleCount(), 4);

    trail->SetPlaying(false);
    // Steps of 5 degrees are 0.087 long, enough to emit on each one, so the unchanged count comes
    // from SetPlaying.
    WalkSteps(lon, 5.0f, 5);
    EXPECT_EQ(system->particleCount(), 4);
}

TEST_F(ParticleTrailTest, ResetCutsLifetimesAndSetColorTintsNewParticles) {
    Step();
    ASSERT_EQ(system->particleCount(), 1);
    const float before = system->particles()[0].remainingLifetime;
    trail->Reset();
    // Reset cuts the remaining life to a fifth and leaves the particle in the list.
    EXPECT_NEAR(system->particles()[0].remainingLifetime, before * 0.2f, 1e-5f);
    trail->SetColor({1, 0, 0, 1});
    EXPECT_EQ(system->startColor, glm::vec4(1, 0, 0, 1));
}

TEST_F(ParticleTrailTest, DebugMirrorsTheLastParticle) {
    Transform* mirror = scene.CreateObject("Mirror", globe)->transform();
    trail->debug = mirror;
    trail->AddParticle({0.5f, 0.25f, -0.75f});
    EXPECT_TRUE(Near(mirror->localPosition(), {0.5f, 0.25f, -0.75f}));
    // The tolerance is looser here because the particle's rotation is stored as Euler angles and
    // converted back.
    EXPECT_TRUE(
        SameRotation(mirror->localRotation(), math::Euler(system->particles().back().rotation3D), 0.01f));
}

}  // namespace
}  // namespace gr::testing
