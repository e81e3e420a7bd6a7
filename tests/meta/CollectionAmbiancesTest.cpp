// Ambiances: which ambiance a level gets, how its colours land on the shared working materials, and the
// scene components that follow it (special materials, hidden elements, decorations, particle colours).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "meta/ambiances/AmbianceController.h"
#include "meta/ambiances/AmbianceHide.h"
#include "meta/ambiances/AmbiancePrefabSpawner.h"
#include "meta/ambiances/AmbianceSpecialColor.h"
#include "meta/ambiances/AmbianceSpecialColorArray.h"
#include "meta/ambiances/AmbiantParticleColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplateRegistry.h"

namespace gr {
namespace {

// Clearly different colours, so a material's colour tells which ambiance painted it last.
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// The six sky paths come from the name, "Spring" giving sky/Spring_front.png, so a path found on
// the sky material shows which ambiance set it. Colours, decorations, hidden elements and the fire
// variant are left for the caller.
std::shared_ptr<AmbianceDef> Ambiance(const std::string& name) {
    auto a = std::make_shared<AmbianceDef>();
    a->name = name;
    a->skyFront = "sky/" + name + "_front.png";
    a->skyBack = "sky/" + name + "_back.png";
    a->skyLeft = "sky/" + name + "_left.png";
    a->skyRight = "sky/" + name + "_right.png";
    a->skyUp = "sky/" + name + "_up.png";
    a->skyDown = "sky/" + name + "_down.png";
    return a;
}

// The three colours differ by a factor, so a test can tell which one reached a property. kGreen
// gives (0, 0.5, 0, 0.5) to add and (0, 0.25, 0, 0.25) for emission, alpha included. An empty
// texture means the reference material's own.
SpecialColorDef Color(const std::string& id, glm::vec4 color, std::string texture = "") {
    SpecialColorDef c;
    c.id = id;
    c.color = color;
    c.colorAdd = color * 0.5f;
    c.colorEmission = color * 0.25f;
    c.texture = std::move(texture);
    return c;
}

// Spring, Summer (with a fire variant) and Autumn over three special materials: "Sea" (tint, emission and
// an emission map, flippable), "Rock" (colour add only) and "Plain" (no property at all).
AmbiancesFile File(int sectionCount = 5) {
    auto def = std::make_shared<AmbiancesDef>();
    // A material declares a property by having its key, whatever the value. The empty
    // "_EmissionMap" therefore counts as declared and can be filled later.
    auto water = std::make_shared<Material>();
    water->name = "Water";
    water->colors = {{"_TintColor", glm::vec4(1)}, {"_EmissionColor", glm::vec4(0)}};
    water->textures = {{"_EmissionMap", ""}};
    water->mainTexture = "water.png";
    // Neither 1 nor equal on both axes, so the flipped copy's (2, -3) shows exactly which axis was
    // mirrored.
    water->mainTextureScale = {2, 3};
    auto stone = std::make_shared<Material>();
    stone->name = "Stone";
    stone->colors = {{"_ColorAdd", glm::vec4(0)}};
    stone->mainTexture = "stone.png";
    auto flat = std::make_shared<Material>();
    flat->name = "Flat";
    // The last field says whether a flipped copy is made, here for the Sea alone.
    def->specialsMatRef = {{"Sea", water, true}, {"Rock", stone, false}, {"Plain", flat, false}};

    auto spring = Ambiance("Spring");
    spring->specialColors = {Color("Sea", kGreen, "spring_sea.png"), Color("Rock", kGreen, "moss.png"),
                             Color("Plain", kGreen)};
    // The offsets differ only in y, so a tree placed between them must have x and z at 0.
    spring->specialPrefabs = {{"Deco", "Tree", {0, 1, 0}, {0, 3, 0}}};
    spring->hiddenElementsIds = {"Snow"};
    auto summer = Ambiance("Summer");
    summer->specialColors = {Color("Sea", kBlue), Color("Rock", kBlue)};  // no textures: the references'
    // The same template as Spring's with offsets far from it, so a tree that was needlessly
    // spawned again would be seen to move.
    summer->specialPrefabs = {{"Deco", "Tree", {5, 5, 5}, {6, 6, 6}}};
    // The variant colours only the Sea and hides the Boat instead of the Snow, which lets the
    // tests tell it from Summer and from Spring.
    auto fire = Ambiance("SummerFire");
    fire->specialColors = {Color("Sea", kRed)};
    fire->specialPrefabs = {{"Deco", "Flames", {0, 0, 0}, {0, 0, 0}}};
    fire->hiddenElementsIds = {"Boat"};
    summer->fireAmbiance = fire;
    auto autumn = Ambiance("Autumn");
    // "Lava" has no reference material above. It stands before "Rock" to show whether an unknown
    // id stops the colours that follow.
    autumn->specialColors = {Color("Sea", kGrey), Color("Lava", kRed), Color("Rock", kGrey)};
    def->ambiances = {spring, summer, autumn};

    AmbiancesFile file;
    file.ambiancesDef = def;
    auto sky = std::make_shared<Material>();
    // All six sides start empty, so any path found there later was written by the controller.
    sky->name = "Skybox";
    for (const char* t : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"})
        sky->textures[t] = "";
    file.skyMatRef = sky;
    file.changeAmbianceSectionCount = sectionCount;
    return file;
}

// Gives each test its own scene and a controller on which no level has been set. Changes are
// counted from the subscription on, so a test's first applied level makes the count 1.
class AmbiancesTest : public ::testing::Test {
protected:
    AmbiancesTest() {
        Random::SeedShared(11);
        controller = scene.CreateObject("Ambiances")->AddComponent<AmbianceController>(File());
        changeSub = controller->OnAmbianceChange.Subscribe([this] { ++changes; });
    }
    const AmbiancesDef& Def() const { return *controller->ambiancesDef; }
    // Throws on an unknown id, which fails the test at once instead of handing out a missing
    // material.
    Material& Mat(const std::string& id) { return *controller->SpecialMats().at(id); }

    // Members are destroyed in reverse order, so the subscription goes while the scene still holds
    // the controller whose event it belongs to.
    Scene scene;
    AmbianceController* controller = nullptr;
    int changes = 0;
    Subscription changeSub;
};

TEST_F(AmbiancesTest, EveryFiveLevelsTheNextAmbianceCyclingThroughTheList) {
    struct Case {
        int level, idx, realIdx;
    };
    // The index is level / 5 and the real index wraps it over the three ambiances: 17 / 5 = 3, and
    // 3 wraps to 0. Integer division rounds toward zero, so -1 still gives 0, while -5 gives -1,
    // which wraps to 2, and -11 gives -2, which wraps to 1.
    const Case cases[] = {{0, 0, 0},  {4, 0, 0},   {5, 1, 1},   {9, 1, 1},  {10, 2, 2},
                          {14, 2, 2}, {15, 3, 0},  {17, 3, 0},  {19, 3, 0}, {20, 4, 1},
                          {-1, 0, 0}, {-5, -1, 2}, {-11, -2, 1}};  // below zero it still lands in the list
    for (const Case& c : cases) {
        // The arguments after the level are fire and force. Force applies the level even when
        // nothing differs from the current one.
        controller->SetLevelIdx(c.level, false, true);
        EXPECT_EQ(controller->CurrentLevelIdx(), c.level);
        EXPECT_EQ(controller->CurrentAmbianceIdx(), c.idx) << "level " << c.level;
        EXPECT_EQ(controller->CurrentAmbianceRealIdx(), c.realIdx) << "level " << c.level;
        EXPECT_EQ(controller->CurrentAmbiance(), Def().ambiances[static_cast<size_t>(c.realIdx)].get());
    }
}

TEST_F(AmbiancesTest, SectionCountZeroKeepsTheFirstAmbianceAndOneChangesEveryLevel) {
    // Zero must not be used as a divisor: level 12 gives index 0 here, where a count of 5 would
    // give 2.
    controller->changeAmbianceSectionCount = 0;
    controller->SetLevelIdx(12, false, true);
    EXPECT_EQ(controller->CurrentAmbianceIdx(), 0);
    EXPECT_EQ(controller->CurrentAmbiance()->name, "Spring");
    controller->changeAmbianceSectionCount = 1;
    controller->SetLevelIdx(4, false, true);
    // With a count of 1 the index is the level itself, and 4 wraps over three ambiances to 1,
    // which is Summer.
    EXPECT_EQ(controller->CurrentAmbianceIdx(), 4);
    EXPECT_EQ(controller->CurrentAmbiance()->name, "Summer");
}

TEST_F(AmbiancesTest, SameLevelAndFireWithoutForceDoesNothingTheMatchAlwaysForces) {
    // The very first level is applied without force, as there is nothing earlier for it to match.
    controller->SetLevelIdx(7, false, false);
    EXPECT_EQ(changes, 1);
    controller->SetLevelIdx(7, false, false);
    EXPECT_EQ(changes, 1);
    controller->SetLevelIdx(7, true, false);
    EXPECT_EQ(changes, 2);
    controller->SetLevelIdx(7, true, true);
    EXPECT_EQ(changes, 3);
    // Levels 7 and 8 share an ambiance, since both divide to 1, yet the change is still announced:
    // level and fire are compared, not the resulting ambiance.
    controller->SetLevelIdx(8, true, false);
    EXPECT_EQ(changes, 4);
}

TEST_F(AmbiancesTest, AForcedAmbianceServesEveryLevelFromThenOn) {
    controller->SetLevelIdx(3, false, true);
    // Takes effect at once, without waiting for the next level, hence the second change.
    controller->ForceAmbiance(Def().ambiances[2]);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(controller->CurrentAmbiance()->name, "Autumn");
    // By the usual rule these levels would give Spring, Summer and Autumn, so the first two prove
    // that the forced one wins.
    for (int level : {0, 5, 11}) {
        controller->SetLevelIdx(level, false, true);
        EXPECT_EQ(controller->CurrentAmbiance()->name, "Autumn") << level;
    }
}

TEST_F(AmbiancesTest, WorkingMaterialsAreCopiesNamedAfterTheirReferenceWithAMirroredFlippedOne) {
    const auto& mats = controller->SpecialMats();
    // One copy for each of the three references and one more for the flippable Sea.
    ASSERT_EQ(mats.size(), 4u);
    EXPECT_EQ(Mat("Sea").name, "Water_Sea");
    EXPECT_EQ(Mat("Sea_f").name, "Water_Sea_f");
    EXPECT_EQ(Mat("Rock").name, "Stone_Rock");
    EXPECT_EQ(Mat("Plain").name, "Flat_Plain");
    EXPECT_EQ(Mat("Sea").mainTextureScale, glm::vec2(2, 3));
    EXPECT_EQ(Mat("Sea_f").mainTextureScale, glm::vec2(2, -3));
    EXPECT_EQ(mats.count("Rock_f"), 0u);
    ASSERT_TRUE(controller->SkyMat());
    // The sky material is a copy as well, so painting it leaves the loaded definition alone.
    EXPECT_NE(controller->SkyMat().get(), controller->skyMatRef.get());

    // A level is applied first, because unchanged references prove something only after the copies
    // have been painted.
    controller->SetLevelIdx(0, false, true);
    const Material& reference = *Def().specialsMatRef[0].materialRef;
    EXPECT_EQ(reference.color, glm::vec4(1));  // the references never change
    EXPECT_EQ(reference.mainTexture, "water.png");
}

TEST_F(AmbiancesTest, ColoursLandOnlyOnTheDeclaredPropertiesAndOnTheFlippedCopyToo) {
    controller->SetLevelIdx(0, false, true);
    // The flipped copy is a material of its own, so it has to be painted along with the plain one
    // or the two would drift apart.
    for (const char* id : {"Sea", "Sea_f"}) {
        const Material& m = Mat(id);
        EXPECT_EQ(m.color, kGreen) << id;
        EXPECT_EQ(m.colors.at("_TintColor"), kGreen) << id;
        EXPECT_EQ(m.colors.at("_EmissionColor"), kGreen * 0.25f) << id;
        EXPECT_EQ(m.keywords.count("_EMISSION"), 1u) << id;
        EXPECT_EQ(m.colors.count("_ColorAdd"), 0u) << id;    // not declared by the water material
        EXPECT_EQ(m.textures.at("_EmissionMap"), "") << id;  // no emission texture given
        EXPECT_EQ(m.mainTexture, "spring_sea.png") << id;
    }
    const Material& rock = Mat("Rock");
    EXPECT_EQ(rock.colors.at("_ColorAdd"), kGreen * 0.5f);
    EXPECT_EQ(rock.colors.count("_TintColor"), 0u);
    // The emission keyword goes only to a material that declares an emission colour, which the
    // stone does not.
    EXPECT_TRUE(rock.keywords.empty());
    const Material& plain = Mat("Plain");
    // The main colour needs no declaration, and painting it must not add properties the material
    // never had.
    EXPECT_EQ(plain.color, kGreen);
    EXPECT_TRUE(plain.colors.empty());
    EXPECT_TRUE(plain.textures.empty());
}

TEST_F(AmbiancesTest, AnAmbianceWithoutTexturesBringsBackTheReferenceTextures) {
    controller->SetLevelIdx(0, false, true);
    // Makes sure there is a foreign texture to get rid of. Without the return to the reference,
    // Spring's moss would stay on the rock in Summer.
    ASSERT_EQ(Mat("Rock").mainTexture, "moss.png");
    controller->SetLevelIdx(5, false, true);
    EXPECT_EQ(Mat("Sea").mainTexture, "water.png");
    EXPECT_EQ(Mat("Sea_f").mainTexture, "water.png");
    EXPECT_EQ(Mat("Rock").mainTexture, "stone.png");
    EXPECT_EQ(Mat("Sea").color, kBlue);
    EXPECT_EQ(Mat("Plain").color, kGreen);  // Summer says nothing of it: left as it was
}

TEST_F(AmbiancesTest, EmissionMapIsSetWhenGivenAndDeclared) {
    // A changed copy of Spring, so the controller's own definition stays as it was. Entry 0 is the
    // Sea and entry 1 the Rock.
    auto lit = std::make_shared<AmbianceDef>(*Def().ambiances[0]);
    lit->specialColors[0].textureEmission = "glow.png";
    lit->specialColors[1].textureEmission = "glow.png";  // the stone declares no emission map
    // Applies the given ambiance directly, with no level and no place in the list needed.
    controller->SetAmbiance(*lit, false);
    EXPECT_EQ(Mat("Sea").textures.at("_EmissionMap"), "glow.png");
    EXPECT_EQ(Mat("Rock").textures.count("_EmissionMap"), 0u);
}

TEST_F(AmbiancesTest, UndefinedSpecialMaterialIsLoggedWithTheFixedTextAndSkipped) {
    LogCapture log;
    controller->SetLevelIdx(10, false, true);
    // The space at the end belongs to the expected text.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Ambiance Autumn is trying to set undefined special material Lava. Please check "
                             "ambiance or define it in AmbianceController "));
    EXPECT_EQ(Mat("Rock").color, kGrey);  // the colours after it still apply
    // The change is still announced, so the listeners follow the ambiance despite the unknown id.
    EXPECT_EQ(changes, 1);
}

TEST_F(AmbiancesTest, FireVariantTakesColoursAndDecorationsButTheSkyStaysTheAmbiances) {
    controller->SetLevelIdx(5, true, true);
    // CurrentAmbiance stays the level's own, and CurrentAmbianceToUse is the one whose colours,
    // decorations and hidden elements apply.
    EXPECT_EQ(controller->CurrentAmbiance()->name, "Summer");
    EXPECT_EQ(controller->CurrentAmbianceToUse()->name, "SummerFire");
    EXPECT_EQ(Mat("Sea").color, kRed);
    // What the variant leaves out is not filled in from Summer, whose rock would be blue.
    EXPECT_EQ(Mat("Rock").color, glm::vec4(1));  // the variant does not colour the rock
    // This reference stays good for the next level too, because the same sky material is rewritten
    // in place.
    const Material& sky = *controller->SkyMat();
    // SummerFire has sky paths of its own here, so Summer's paths show that they were passed over.
    EXPECT_EQ(sky.textures.at("_FrontTex"), "sky/Summer_front.png");
    EXPECT_EQ(sky.textures.at("_DownTex"), "sky/Summer_down.png");

    controller->SetLevelIdx(0, true, true);  // fire asked for where there is no variant: the ambiance itself
    EXPECT_EQ(controller->CurrentAmbianceToUse()->name, "Spring");
    EXPECT_EQ(sky.textures.at("_UpTex"), "sky/Spring_up.png");
}

TEST_F(AmbiancesTest, SpecialMaterialLookupHonoursTheFlipOnlyWhenAllowed) {
    const auto sea = controller->SpecialMats().at("Sea");
    const auto seaF = controller->SpecialMats().at("Sea_f");
    // The flipped copy needs three things at once: Flip on, the caller's permission, and a copy
    // that exists. When one is missing the plain material is returned, and an unknown id gives
    // null.
    EXPECT_EQ(controller->GetSpecialMat("Sea", true), sea);  // Flip off
    controller->Flip = true;
    EXPECT_EQ(controller->GetSpecialMat("Sea", true), seaF);
    EXPECT_EQ(controller->GetSpecialMat("Sea", false), sea);
    EXPECT_EQ(controller->GetSpecialMat("Rock", true),
              controller->SpecialMats().at("Rock"));  // no flipped copy
    EXPECT_EQ(controller->GetSpecialMat("Lava", true), nullptr);
    EXPECT_EQ(AmbianceController::GetFlippedId("Sea"), "Sea_f");
}

TEST(AmbianceDefTest, LookupsTakeTheFirstEntryWithTheId) {
    AmbianceDef a;
    // The same id twice is allowed, and the earlier entry wins.
    a.specialColors = {Color("Sea", kRed), Color("Sea", kBlue)};
    a.specialPrefabs = {{"Deco", "Tree", {}, {}}, {"Deco", "Rock", {}, {}}};
    EXPECT_EQ(a.GetSpecialColor("Sea")->color, kRed);
    EXPECT_EQ(a.GetSpecialColor("Lake"), nullptr);
    EXPECT_EQ(a.GetSpecialPrefab("Deco")->prefab, "Tree");
    EXPECT_EQ(a.GetSpecialPrefab("Sky"), nullptr);
}

// ---- Scene components -----------------------------------------------------------------------------------

TEST_F(AmbiancesTest, SpecialColorPutsTheSharedMaterialInItsSlotOnce) {
    controller->SetLevelIdx(0, false, true);
    GameObject* boat = scene.CreateObject("Boat");
    auto* renderer = boat->AddComponent<MeshRenderer>();
    auto own = std::make_shared<Material>();
    // Slot 0 is material and slot 1 the first of moreMaterials. The same material in both shows
    // that only the slot asked for is replaced.
    renderer->material = own;
    renderer->moreMaterials = {own};
    boat->AddComponent<AmbianceSpecialColor>("Sea", 1);
    GameObject* flipped = scene.CreateObject("FlippedBoat");
    auto* flippedRenderer = flipped->AddComponent<MeshRenderer>();
    controller->Flip = true;
    // Only this boat passes true, the permission to take the flipped copy, so the first one gets
    // the plain Sea.
    flipped->AddComponent<AmbianceSpecialColor>("Sea", 0, true);
    scene.Tick(1.0f / 60);

    EXPECT_EQ(renderer->material, own);
    EXPECT_EQ(renderer->GetMaterial(1), controller->SpecialMats().at("Sea"));
    EXPECT_EQ(flippedRenderer->material, controller->SpecialMats().at("Sea_f"));
    // Later ambiances recolour the same material in place.
    controller->SetLevelIdx(5, false, true);
    EXPECT_EQ(renderer->GetMaterial(1)->color, kBlue);
}

TEST_F(AmbiancesTest, SpecialColorWithAMissingMaterialOrSlotLeavesTheRendererAlone) {
    LogCapture log;
    GameObject* a = scene.CreateObject("A");
    auto* ra = a->AddComponent<MeshRenderer>();
    a->AddComponent<AmbianceSpecialColor>("Lava");
    GameObject* b = scene.CreateObject("B");
    auto* rb = b->AddComponent<MeshRenderer>();
    // This renderer has one slot, so the highest index is 0 and 3 lies past the end.
    b->AddComponent<AmbianceSpecialColor>("Sea", 3);
    GameObject* c = scene.CreateObject("C");  // no renderer: nothing at all
    c->AddComponent<AmbianceSpecialColor>("Lava");
    scene.Tick(1.0f / 60);
    EXPECT_EQ(ra->material, nullptr);
    EXPECT_EQ(rb->material, nullptr);
    // The first slot counts even while it is empty.
    EXPECT_EQ(rb->MaterialCount(), 1);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // A and C both ask for Lava, but C has no renderer and gives up before the lookup, so exactly
    // one message is expected.
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "AmbianceSpecialColor failed to find special material id Lava"),
              1);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "AmbianceSpecialColor failed to set material at index 3, renderer max index is 0"));
}

TEST_F(AmbiancesTest, SpecialColorArrayStopsAtAMissingMaterialAndSkipsASlotPastTheEnd) {
    LogCapture log;
    GameObject* good = scene.CreateObject("Good");
    auto* rg = good->AddComponent<MeshRenderer>();
    // An empty entry still makes a slot, which gives this renderer slots 0 and 1.
    rg->moreMaterials = {nullptr};
    auto* array = good->AddComponent<AmbianceSpecialColorArray>();
    // Pairs of slot and id. The impossible slot 4 stands in the middle, so Plain in slot 0 shows
    // that the entries after it are still applied.
    array->ids = {{1, "Rock"}, {4, "Sea"}, {0, "Plain"}};
    GameObject* bad = scene.CreateObject("Bad");
    auto* rbad = bad->AddComponent<MeshRenderer>();
    auto* badArray = bad->AddComponent<AmbianceSpecialColorArray>();
    // Here it is the material that is missing, and that drops the whole array, including entries
    // already looked up.
    badArray->ids = {{0, "Sea"}, {0, "Lava"}};
    scene.Tick(1.0f / 60);

    EXPECT_EQ(rg->material, controller->SpecialMats().at("Plain"));
    EXPECT_EQ(rg->GetMaterial(1), controller->SpecialMats().at("Rock"));
    EXPECT_EQ(rg->MaterialCount(), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "AmbianceSpecialColorArray failed to set material at index 4, renderer max index is 1"));
    EXPECT_EQ(rbad->material, nullptr);  // the Sea before the missing Lava was not kept either
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "AmbianceSpecialColorArray failed to find special material id Lava"));
}

TEST_F(AmbiancesTest, HiddenElementsFollowTheAmbianceInUse) {
    GameObject* boat = scene.CreateObject("Boat");
    auto* boatRenderer = boat->AddComponent<MeshRenderer>();
    boat->AddComponent<AmbianceHide>("Boat");
    GameObject* snow = scene.CreateObject("Snow");
    auto* snowRenderer = snow->AddComponent<MeshRenderer>();
    snow->AddComponent<AmbianceHide>("Snow");
    controller->SetLevelIdx(0, false, true);
    // The components start with this tick. The later levels reach them through the change event,
    // so no further tick is needed.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(boatRenderer->enabled());
    EXPECT_FALSE(snowRenderer->enabled());

    controller->SetLevelIdx(5, true, true);  // the fire variant hides the boat
    EXPECT_FALSE(boatRenderer->enabled());
    // Hiding is not permanent: an element comes back as soon as the ambiance in use no longer
    // lists it.
    EXPECT_TRUE(snowRenderer->enabled());
    controller->SetLevelIdx(5, false, true);
    EXPECT_TRUE(boatRenderer->enabled());
}

TEST_F(AmbiancesTest, DecorationSpawnerSwapsTemplatesAndKeepsTheSameOne) {
    for (const char* name : {"Tree", "Flames"}) {
        // The templates must be known before a spawner asks for them by name. The name is captured
        // by value because the loop variable is gone when the template is built.
        scene.templates().Register(
            name, [name](Scene& s, Transform* parent) { return s.CreateObject(name, parent); });
    }
    // Set before the spawner is added, because the spawner creates its decoration at once, with no
    // tick in between.
    controller->SetLevelIdx(0, false, true);
    GameObject* holder = scene.CreateObject("DecoSpot");
    auto* spawner = holder->AddComponent<AmbiancePrefabSpawner>("Deco");
    ASSERT_TRUE(spawner->instance);
    // Kept to compare later: the same pointer means the decoration was not spawned again.
    Transform* tree = spawner->instance.Get();
    EXPECT_EQ(tree->gameObject()->name(), "Tree");
    const glm::vec3 p = tree->localPosition();
    // One draw for all three axes: on the segment from (0, 1, 0) to (0, 3, 0).
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_GE(p.y, 1.0f);
    EXPECT_LE(p.y, 3.0f);

    controller->SetLevelIdx(5, false, true);  // Summer names the same template: nothing moves
    EXPECT_EQ(spawner->instance.Get(), tree);
    // Summer's offsets lie between 5 and 6, so an unchanged position shows that no new one was
    // drawn.
    EXPECT_EQ(tree->localPosition(), p);

    controller->SetLevelIdx(5, true, true);  // the fire variant's flames replace the tree
    // A tick passes before the children are counted, so the replaced tree is no longer among them.
    scene.Tick(1.0f / 60);
    ASSERT_TRUE(spawner->instance);
    EXPECT_EQ(spawner->instance->gameObject()->name(), "Flames");
    EXPECT_EQ(holder->transform()->childCount(), 1);

    controller->SetLevelIdx(10, false, true);  // Autumn has no decoration: the flames stay
    EXPECT_EQ(spawner->instance->gameObject()->name(), "Flames");
}

TEST_F(AmbiancesTest, DecorationOffsetsSpanTheSegmentBetweenMinAndMax) {
    scene.templates().Register("Tree",
                               [](Scene& s, Transform* parent) { return s.CreateObject("Tree", parent); });
    controller->SetLevelIdx(5, false, true);  // Summer: (5, 5, 5) to (6, 6, 6)
    // Start values outside the 5 to 6 range, so the first decoration replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject* holder = scene.CreateObject("Spot");
        auto* spawner = holder->AddComponent<AmbiancePrefabSpawner>("Deco");
        const glm::vec3 p = spawner->instance->localPosition();
        // Equal coordinates show that one draw serves all three axes. Separate draws would fill a
        // box instead of a line.
        EXPECT_FLOAT_EQ(p.x, p.y);
        EXPECT_FLOAT_EQ(p.y, p.z);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_GE(lo, 5.0f);
    EXPECT_LE(hi, 6.0f);
    // The fixture seeds the shared generator, so the spread of these 40 draws does not vary from
    // run to run.
    EXPECT_GT(hi - lo, 0.5f);  // spread over the segment, not stuck at one end
}

TEST_F(AmbiancesTest, ParticleColourComesFromTheAmbianceAskedForNotItsFireVariant) {
    controller->SetLevelIdx(5, true, true);
    GameObject* go = scene.CreateObject("Dust");
    auto* ps = go->AddComponent<ParticleSystem>();
    go->AddComponent<AmbiantParticleColor>("Sea");
    scene.Tick(1.0f / 60);
    // Reads CurrentAmbiance and not CurrentAmbianceToUse, unlike the materials and hidden
    // elements.
    EXPECT_EQ(ps->startColor, kBlue);  // Summer's sea, not SummerFire's red
    controller->SetLevelIdx(0, false, true);
    // The new level reaches the particles through the change event, without another tick.
    EXPECT_EQ(ps->startColor, kGreen);
    controller->SetLevelIdx(10, false, true);
    EXPECT_EQ(ps->startColor, kGrey);
}

}  // namespace
}  // namespace gr
