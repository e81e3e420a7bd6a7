// The scene renderer on the dummy backend: what it would draw, how it groups and orders it, and how it reads
// materials. No GL context needed.

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/RenderTestScene.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gr {
namespace {

// One recorded draw, kept after the observer returns. The instance, tint and index lists of a draw
// item are copied into vectors here, and the lists inside the stored item are emptied, so a check
// never reads renderer memory that may have changed since. An item with no instance list counts as
// one instance.
struct Seen {
    DrawItem item;
    int instances = 1;
    std::vector<glm::vec4> tints;
    std::vector<std::uint32_t> indices;  // the triangle subset, when the draw had one
};

class SceneRendererTest : public ::testing::Test {
protected:
    // Screen size for the UI and the size passed to Draw are the same 540 by 960, so canvas layout
    // and viewport agree. The observer captures this fixture, which is sound because the device
    // that holds it is a member and goes away with it. A failed Setup is reported but does not
    // stop the body from running.
    SceneRendererTest() : device(GraphicsBackend::Dummy), renderer(device) {
        Canvas::SetScreenSize({540.0f, 960.0f});
        EXPECT_TRUE(device.Setup());
        EXPECT_TRUE(renderer.Setup());
        device.SetDrawObserver([this](const DrawItem& item) {
            // The two vectors start empty and are filled by the next two lines, while the item's
            // lists can still be read.
            Seen seen{item, item.instances.empty() ? 1 : static_cast<int>(item.instances.size()), {}, {}};
            seen.tints.assign(item.instanceTints.begin(), item.instanceTints.end());
            seen.indices.assign(item.indices.begin(), item.indices.end());
            // The item is stored without its lists; from here on the checks must use tints,
            // indices and the instance count of the record.
            seen.item.instances = {};
            seen.item.instanceTints = {};
            seen.item.indices = {};
            draws.push_back(seen);
        });
    }
    // The screen size is static state of Canvas, so it is put back for whichever test runs next in
    // the same process.
    ~SceneRendererTest() override { Canvas::SetScreenSize(Canvas::kReferenceResolution); }

    // Clears the record first, so draws holds one frame at a time. Tests that draw a scene of
    // their own call the renderer directly and have to clear the record themselves.
    SceneFrameStats DrawFrame() {
        draws.clear();
        return renderer.Draw(scene, 540, 960);
    }
    const Seen* DrawOf(MeshHandle mesh) const {
        for (const Seen& s : draws)
            if (s.item.mesh.id == mesh.id) return &s;
        return nullptr;
    }
    // The mesh handle a renderer of this name was given (the first draw with it after an isolated frame).
    GameObject* AddMeshObject(const std::string& mesh, std::shared_ptr<Material> material,
                              glm::vec3 position = glm::vec3(0.0f)) {
        GameObject* go = scene.CreateObject(mesh);
        go->transform()->SetLocalPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = std::move(material);
        return go;
    }

    // Members are built in this order and destroyed in reverse. The device has to come before the
    // renderer, which is constructed from it.
    Scene scene;
    RenderDevice device;
    SceneRenderer renderer;
    std::vector<Seen> draws;
};

// Each call gives a separate material, white and opaque by default. An alpha below one is what
// sends a mesh down the translucent path in the tests below.
std::shared_ptr<Material> MakeMaterial(glm::vec4 color = glm::vec4(1.0f)) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
}

TEST_F(SceneRendererTest, TheBattleSceneDrawsEveryObjectInFewCalls) {
    BuildRenderBenchScene(scene, 120);
    const SceneFrameStats stats = DrawFrame();
    EXPECT_TRUE(stats.hasCamera);
    EXPECT_EQ(stats.device.skippedDraws, 0);
    // Globe, pin, 120 soldiers, 6 characters; the death circle is translucent.
    EXPECT_EQ(stats.opaqueObjects, 128);
    EXPECT_EQ(stats.transparentObjects, 1);
    // One call per distinct mesh: globe, pin, soldier and six character skins.
    EXPECT_EQ(stats.opaqueGroups, 9);
    EXPECT_GT(stats.particles, 100);
    // Six characters leave trails, so this asks for more than 30 segments per trail on average.
    EXPECT_GT(stats.lineSegments, 6 * 30);
    EXPECT_GE(stats.uiQuads, 40);
    EXPECT_EQ(stats.uiBatches, 1) << "plain rectangles and text share the font atlas";
    // The sky face ahead + 9 groups + circle + particles + lines + UI; soldiers that face the camera with
    // different sides take a few calls more.
    EXPECT_GE(stats.device.drawCalls, 1 + 9 + 1 + 1 + 1 + 1);
    EXPECT_LE(stats.device.drawCalls, 1 + 9 + 1 + 1 + 1 + 1 + 3);

    int soldierCalls = 0;
    std::map<std::uint32_t, int> redAndBlue;
    for (const Seen& s : draws) {
        // Soldier draws are recognised by their first tint, one of the two army colours. Draws of
        // anything else, and draws without instance tints, are passed over.
        if (s.tints.empty() || (s.tints[0] != glm::vec4(0.9f, 0.2f, 0.2f, 1.0f) &&
                                s.tints[0] != glm::vec4(0.2f, 0.4f, 0.95f, 1.0f)))
            continue;
        ++soldierCalls;
        ASSERT_EQ(s.tints.size(), static_cast<std::size_t>(s.instances));
        // The red channel tells the armies apart: 0.9 counts under key 1 and 0.2 under key 0.
        // Counting tints rather than calls keeps the result the same however the soldiers are
        // split, and one call may mix both colours.
        for (const glm::vec4& t : s.tints) redAndBlue[t.x > 0.5f ? 1u : 0u]++;
    }
    EXPECT_LE(soldierCalls, 4) << "the soldiers in a few instanced calls";
    EXPECT_EQ(redAndBlue[0], 60);
    EXPECT_EQ(redAndBlue[1], 60);
}

// Turns the camera through known directions and compares the set of sky textures drawn with the
// cube faces that the view can reach. A face covers 45 degrees to each side of its centre.
// Straight ahead the view reaches 18 degrees sideways and 30 up or down, so one face fills it;
// turned by 45 degrees it straddles the edge between two.
TEST_F(SceneRendererTest, OnlyTheSkyFacesInViewAreDrawn) {
    using math::Rx;
    using math::Ry;
    RenderTestScene s = BuildRenderTestScene(scene, {0.0f, 0.0f});
    s.globe->SetActive(false);
    s.canvas->SetActive(false);
    s.circle->SetActive(false);
    // The portrait view (540 x 960, 60 degrees tall) is about 36 degrees wide.
    struct Case {
        glm::quat turn;
        std::set<std::string> faces;
    };
    // Pitch works the same way: looking 50 degrees up, the middle of the view runs from 20 to 80
    // degrees above the horizon and crosses the edge at 45, so both front and up are needed. A
    // positive turn about X tips the forward axis down, hence the negative angle for up.
    const Case cases[] = {
        {Ry(0.0f), {"front"}},
        {Ry(180.0f), {"back"}},
        {Ry(90.0f), {"right"}},
        {Ry(-90.0f), {"left"}},
        {Ry(45.0f), {"front", "right"}},
        {Rx(-50.0f), {"front", "up"}},   // looking up
        {Rx(60.0f), {"front", "down"}},  // looking down
        {Ry(45.0f) * Rx(-50.0f), {"front", "right", "up"}},
    };
    // The ids come from the renderer's own texture store, so they can be compared with the ids in
    // the draws. Objects other than the sky do not disturb the result, as their textures are not
    // in this map.
    std::map<std::uint32_t, std::string> faceOf;
    for (const char* face : {"front", "back", "left", "right", "up", "down"})
        faceOf[renderer.Textures().Get(std::string("images/sky/daylight_") + face + ".png").id] = face;
    for (const Case& c : cases) {
        s.camera->transform()->SetLocalRotation(c.turn);
        DrawFrame();
        std::set<std::string> drawn;
        for (const Seen& seen : draws)
            if (faceOf.count(seen.item.texture.id)) drawn.insert(faceOf[seen.item.texture.id]);
        EXPECT_EQ(drawn, c.faces) << "camera forward " << glm::to_string(c.turn * glm::vec3(0, 0, 1));
    }
}

// The renderer does not report which version of a mesh it chose, so the test files the triangle
// count of each case under the level it expects and then demands that the counts fall strictly
// from level to level. If two cases used the same version, their counts would not fall and the
// test would fail.
TEST_F(SceneRendererTest, MeshesSmallOnScreenAreDrawnWithTheirCoarserVersions) {
    // The camera at z = -2.6 looks along +Z with 60 degrees of height over 960 pixels.
    GameObject* globe = AddMeshObject("Globe", MakeMaterial());
    GameObject* soldier = AddMeshObject("SoldierBody", MakeMaterial());
    struct Case {
        const char* what;
        GameObject* object;
        float scale;
        // Pixel sizes follow from 480 / tan(30 degrees), about 831 pixels per unit at distance
        // one. The globe's outline at scale 1 is 2 * 831 / sqrt(2.6 * 2.6 - 1), about 690 pixels.
        // The switching size differs by mesh: the globe at scale 0.5 still spans some 325 pixels
        // and is expected at level 2, while the soldier at scale 2 spans some 60 and is expected
        // at level 0.
        int expectedLevel;  // 0 the mesh itself, then its coarser versions in order
    };
    // The globe of radius 1 at 2.6 spans about 690 pixels; the soldier's bounding sphere (twice its 0.05
    // height) about 31 pixels at scale 1.
    const Case cases[] = {
        {"globe close", globe, 1.5f, 0}, {"globe as in a round", globe, 1.0f, 1},
        {"globe far", globe, 0.5f, 2},   {"soldier close", soldier, 2.0f, 0},
        {"soldier", soldier, 1.3f, 1},   {"soldier in an army", soldier, 0.5f, 2},
    };
    std::map<const GameObject*, std::vector<int>> triangles;  // by level, filled from the cases
    for (const Case& c : cases) {
        // One object is active at a time, so the frame has a single draw and the frame's triangle
        // total belongs to that object.
        globe->SetActive(c.object == globe);
        soldier->SetActive(c.object == soldier);
        c.object->transform()->SetLocalScale(glm::vec3(c.scale));
        const SceneFrameStats stats = DrawFrame();
        ASSERT_EQ(draws.size(), 1u) << c.what;
        auto& levels = triangles[c.object];
        // The first case of an object makes room for all three levels; later cases find the vector
        // long enough and keep what is there. A level that no case filled would stay 0 and fail
        // the comparisons below.
        if (levels.size() <= static_cast<std::size_t>(c.expectedLevel)) levels.resize(3, 0);
        levels[static_cast<std::size_t>(c.expectedLevel)] = stats.device.triangles;
    }
    for (const auto& [object, levels] : triangles) {
        SCOPED_TRACE(object->name());
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_GT(levels[0], levels[1]) << "the coarser version has fewer triangles";
        EXPECT_GT(levels[1], levels[2]);
    }
    // Close up, the finest globe; only its part that faces the camera is sent (about a sixth of it from
    // here, far more than the coarser version's).
    const int finest = 96 * 48 * 2 - 2 * 96;
    // The full count is 9216 - 192 = 9024, so the limits are 1128 and 4512 triangles. They are
    // loose on purpose of the view: the part facing the camera depends on distance and scale.
    EXPECT_GT(triangles[globe][0], finest / 8);
    EXPECT_LT(triangles[globe][0], finest / 2);
}

// Compares three frames of one globe: as it stands, turned by half a turn, and mirrored. The
// mirrored frame supplies the full triangle count against which the other two are measured, since
// it is sent without an index subset.
TEST_F(SceneRendererTest, TheGlobeSendsOnlyTheTrianglesThatFaceTheCamera) {
    GameObject* globe = AddMeshObject("Globe", MakeMaterial());
    const auto frontTriangles = [&] {
        const SceneFrameStats stats = DrawFrame();
        EXPECT_EQ(draws.size(), 1u);
        // Triangles are kept as index triples of the mesh itself. Turning the object does not
        // change these numbers, so sets from different frames can be compared directly.
        std::set<std::vector<std::uint32_t>> triangles;
        if (draws.empty()) return std::make_pair(stats.device.triangles, triangles);
        const std::vector<std::uint32_t>& indices = draws[0].indices;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            triangles.insert({indices[i], indices[i + 1], indices[i + 2]});
        return std::make_pair(stats.device.triangles, triangles);
    };
    const auto [facing, front] = frontTriangles();
    globe->transform()->SetLocalRotation(math::Ry(180.0f));
    const auto [turnedCount, back] = frontTriangles();
    // A mirrored globe winds the other way; it goes to the GPU whole, which culls it itself.
    globe->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // One negative scale factor reverses the winding of every triangle. The rotation was reset
    // just before, so mirroring is the sole difference from the first frame.
    globe->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    const auto [whole, none] = frontTriangles();

    EXPECT_TRUE(none.empty());
    // A set drops repeats, so equal counts also show that no triangle was sent twice.
    EXPECT_EQ(facing, static_cast<int>(front.size()));
    // From 2.6 radii away the visible cap is (1 - 1 / 2.6) / 2 of the sphere, about 31 percent.
    // The limits of 20 and 40 percent leave room for triangles on the rim and for the uneven
    // density of the mesh.
    EXPECT_GT(facing, whole / 5);
    EXPECT_LT(facing, whole * 2 / 5) << "from 2.6 radii away, less than a third of the sphere is in sight";
    EXPECT_EQ(turnedCount, facing) << "the same view of a symmetric mesh";
    // Each cap is well under half of the sphere, so caps on opposite sides have no triangle in
    // common.
    for (const auto& triangle : back)
        ASSERT_FALSE(front.count(triangle)) << "turned half a turn, the globe shows its other half";
}

TEST_F(SceneRendererTest, CopiesSeenFromDifferentSidesShareAFewCallsAndAreEachDrawnOnce) {
    // Eight crates turned an eighth of a turn apart: eight different sets of faces toward the camera.
    std::vector<glm::vec4> colours;
    for (int i = 0; i < 8; ++i) {
        // The red channel, 0.0 to 0.7 in steps of 0.1, serves as the crate's identity in the
        // checks below.
        colours.emplace_back(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f);
        GameObject* crate = AddMeshObject("Loot", MakeMaterial(colours.back()),
                                          {0.3f * static_cast<float>(i - 4), 0.0f, 0.0f});
        // The turn about Y gives each crate a different side toward the camera, and the tilt about
        // X brings its top or bottom into play as well.
        crate->transform()->SetLocalRotation(math::Ry(45.0f * static_cast<float>(i)) * math::Rx(30.0f));
    }
    const SceneFrameStats stats = DrawFrame();
    EXPECT_LE(draws.size(), 4u) << "at most four calls for one mesh";
    // A multiset keeps repeats, so a crate drawn twice shows up as well as one left out. Comparing
    // floats exactly works because the colours are passed through unchanged.
    std::multiset<float> drawn;
    int sent = 0;
    for (const Seen& seen : draws) {
        EXPECT_FALSE(seen.indices.empty()) << "a box seen from one side shows half its faces at most";
        // An instanced call sends its index subset once for each instance, so the cost is
        // triangles times instances.
        sent += static_cast<int>(seen.indices.size() / 3) * seen.instances;
        for (const glm::vec4& t : seen.tints) drawn.insert(t.x);
    }
    std::multiset<float> expected;
    for (const glm::vec4& c : colours) expected.insert(c.x);
    EXPECT_EQ(drawn, expected) << "every crate once, in its own colour";
    EXPECT_EQ(stats.device.triangles, sent);
    // The limit is 144 of 192 triangles. Eight crates in at most four calls must share index
    // subsets, so a crate may be sent faces that only its neighbours in the call need; that is why
    // the limit is above one half.
    EXPECT_LT(sent, 8 * 24 * 3 / 4) << "most of the back faces stay on the CPU";
}

// Each Coin but the last is kept out in a different way: its own inactive flag, an inactive
// parent, a disabled renderer, and a scale of zero. All use the same mesh, so the count of one can
// stand for the last alone.
TEST_F(SceneRendererTest, InactiveObjectsDisabledRenderersAndZeroScaleAreNotDrawn) {
    GameObject* hidden = AddMeshObject("Coin", MakeMaterial());
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = AddMeshObject("Coin", MakeMaterial());
    child->transform()->SetParent(parent->transform());
    GameObject* disabled = AddMeshObject("Coin", MakeMaterial());
    GameObject* shrunk = AddMeshObject("Coin", MakeMaterial());
    GameObject* shown = AddMeshObject("Coin", MakeMaterial());
    (void)shown;
    hidden->SetActive(false);
    parent->SetActive(false);
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    shrunk->transform()->SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(DrawFrame().opaqueObjects, 1);
    // The scene has no camera object. The frame is still drawn, from the default view that several
    // tests here rely on.
    EXPECT_FALSE(DrawFrame().hasCamera);
}

TEST_F(SceneRendererTest, MaterialPropertiesReachTheDraw) {
    // A case changes a fresh material and then inspects the one resulting draw. The tint is handed
    // over separately because it comes from the instance tints, which are recorded apart from the
    // item.
    struct Case {
        const char* what;
        std::function<void(Material&)> set;
        std::function<void(const DrawItem&, glm::vec4 tint)> check;
    };
    const std::vector<Case> cases = {
        {"main colour is the tint",
         [](Material& m) {
             m.color = {0.2f, 0.4f, 0.6f, 1.0f};
         },
         [](const DrawItem&, glm::vec4 t) { EXPECT_EQ(t, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)); }},
        {"_TintColor wins over the main colour",
         [](Material& m) {
             m.color = {0.2f, 0.4f, 0.6f, 1.0f};
             m.colors["_TintColor"] = {1.0f, 0.0f, 0.5f, 1.0f};
         },
         [](const DrawItem&, glm::vec4 t) { EXPECT_EQ(t, glm::vec4(1.0f, 0.0f, 0.5f, 1.0f)); }},
        {"_ColorAdd is added",
         [](Material& m) {
             // The alpha of 0 here must not make the object translucent: the common check below
             // still expects an opaque draw.
             m.colors["_ColorAdd"] = {0.1f, 0.2f, 0.3f, 0.0f};
         },
         [](const DrawItem& d, glm::vec4) { EXPECT_EQ(d.colorAdd, glm::vec3(0.1f, 0.2f, 0.3f)); }},
        {"_EmissionColor without the keyword does nothing",
         [](Material& m) {
             m.colors["_EmissionColor"] = {1.0f, 0.5f, 0.0f, 1.0f};
         },
         [](const DrawItem& d, glm::vec4) { EXPECT_EQ(d.emission, glm::vec3(0.0f)); }},
        {"_EmissionColor with _EMISSION glows, through its map",
         [](Material& m) {
             m.colors["_EmissionColor"] = {1.0f, 0.5f, 0.0f, 1.0f};
             // The keyword is the switch. The case before sets the same colour without it and
             // expects no emission.
             m.keywords.insert("_EMISSION");
             m.textures["_EmissionMap"] = "images/sky/night_up.png";
         },
         [](const DrawItem& d, glm::vec4) {
             EXPECT_EQ(d.emission, glm::vec3(1.0f, 0.5f, 0.0f));
             EXPECT_NE(d.emissionMap.id, 0u);
         }},
        {"main texture and a mirrored scale",
         [](Material& m) {
             m.mainTexture = "images/sky/daylight_up.png";
             // A negative scale mirrors the picture along that axis and has to arrive with its
             // sign.
             m.mainTextureScale = {1.0f, -1.0f};
         },
         [](const DrawItem& d, glm::vec4) {
             EXPECT_NE(d.texture.id, 0u);
             EXPECT_EQ(d.textureScale, glm::vec2(1.0f, -1.0f));
         }},
        {"no main texture: white", [](Material&) {},
         [](const DrawItem& d, glm::vec4) { EXPECT_EQ(d.texture.id, 0u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = MakeMaterial();
        c.set(*material);
        GameObject* go = AddMeshObject("Cloud", material);
        DrawFrame();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].tints.size(), 1u);
        EXPECT_EQ(draws[0].item.blend, BlendMode::Opaque);
        c.check(draws[0].item, draws[0].tints[0]);
        // Destroying is completed by the flush. Without both steps the next case would find two
        // Clouds in the frame and its checks for a single draw and tint would fail.
        Object::Destroy(go);
        scene.FlushDestroyed();
    }
}

TEST_F(SceneRendererTest, ASharedMaterialRecolouredShowsOnEveryObjectAtTheNextFrame) {
    auto shared = MakeMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    AddMeshObject("Moon", shared);
    AddMeshObject("Moon", shared, {1.0f, 0.0f, 0.0f});
    // Collects tints over all draws, so it does not matter whether the two Moons share a call or
    // take one each.
    const auto tints = [&] {
        DrawFrame();
        std::vector<glm::vec4> all;
        for (const Seen& seen : draws) all.insert(all.end(), seen.tints.begin(), seen.tints.end());
        return all;
    };
    EXPECT_EQ(tints(), (std::vector<glm::vec4>{shared->color, shared->color}));
    // The change is made on the material alone, with no notice to the renderers, so a colour
    // remembered from the previous frame would fail the next comparison.
    shared->color = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(tints(), (std::vector<glm::vec4>{shared->color, shared->color}));
}

// Blending is right only if what lies behind is drawn first. The Clouds and Moon are added in the
// opposite order, near at distance 1.6 and far at 5.6, and the opaque Coin is added last, so
// insertion order cannot pass for sorting.
TEST_F(SceneRendererTest, TranslucentMeshesBlendFarthestFirstWithoutWritingDepth) {
    // The default camera is at z = -2.6 looking along +Z.
    GameObject* near = AddMeshObject("Cloud", MakeMaterial({1, 1, 1, 0.5f}), {0.0f, 0.0f, -1.0f});
    GameObject* far = AddMeshObject("Moon", MakeMaterial({1, 1, 1, 0.5f}), {0.0f, 0.0f, 3.0f});
    AddMeshObject("Coin", MakeMaterial());
    const SceneFrameStats stats = DrawFrame();
    EXPECT_EQ(stats.transparentObjects, 2);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].item.blend, BlendMode::Opaque) << "opaque first";
    // Column 3 of the model matrix is the translation, which identifies the object behind each
    // draw.
    EXPECT_EQ(draws[1].item.model[3].z, far->transform()->position().z);
    EXPECT_EQ(draws[2].item.model[3].z, near->transform()->position().z);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(draws[i].item.blend, BlendMode::Alpha);
        EXPECT_FALSE(draws[i].item.depthWrite);
    }
}

TEST_F(SceneRendererTest, ASpriteIsItsPictureOnATranslucentUnlitQuadInItsColour) {
    GameObject* go = scene.CreateObject("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "images/sky/daylight_front.png";
    // Alpha is 1, yet the sprite must still go through the blended path, since its picture can
    // have transparent parts.
    sprite->color = {0.2f, 0.9f, 0.1f, 1.0f};
    scene.CreateObject("Blank")->AddComponent<SpriteRenderer>();  // no picture: nothing to draw
    const SceneFrameStats stats = DrawFrame();
    EXPECT_EQ(stats.transparentObjects, 1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].item.blend, BlendMode::Alpha);
    EXPECT_FALSE(draws[0].item.lit);
    EXPECT_NE(draws[0].item.texture.id, 0u);
    EXPECT_EQ(draws[0].item.tint, sprite->color);
}

TEST_F(SceneRendererTest, AParticleSystemsRendererGivesItsLookUnlessItHasAMeshOfItsOwn) {
    struct Case {
        const char* mesh;
        bool meshDrawn;  // else the renderer is the particles' look and tints them
    };
    // The death circle's disc carries its glow's particles on the same object.
    const Case cases[] = {{"Particle", false}, {"", false}, {"DeathCircle", true}, {"Coin", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        // A scene for each case keeps the particles and meshes of earlier cases out of the counts.
        Scene local;
        GameObject* go = local.CreateObject("Glow");
        auto* ps = go->AddComponent<ParticleSystem>(3u);
        ps->startColor = {1.0f, 1.0f, 1.0f, 1.0f};
        // With no steady emission, the five particles emitted by hand are all there are.
        ps->rateOverTime = 0.0f;
        ps->Emit(5);
        auto* look = go->AddComponent<MeshRenderer>();
        look->mesh = c.mesh;
        look->material = MakeMaterial({1.0f, 1.0f, 1.0f, 0.5f});
        // The tint property differs from the main colour, so the mesh check at the end can tell
        // which of the two was used.
        look->material->colors["_TintColor"] = {0.0f, 0.5f, 1.0f, 0.5f};
        draws.clear();
        const SceneFrameStats stats = renderer.Draw(local, 540, 960);
        EXPECT_EQ(stats.particles, 5);
        EXPECT_EQ(stats.opaqueObjects + stats.transparentObjects, c.meshDrawn ? 1 : 0);
        // Particles come after the meshes: as point sprites, and as quads for those near the edges.
        const std::size_t meshDraws = c.meshDrawn ? 1u : 0u;
        ASSERT_GE(draws.size(), meshDraws + 1);
        ASSERT_LE(draws.size(), meshDraws + 2);
        for (std::size_t i = meshDraws; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].item.blend, BlendMode::Alpha);
            EXPECT_EQ(draws[i].item.indexCount, -1);
        }
        if (c.meshDrawn) {
            EXPECT_EQ(draws.front().item.tint, look->material->colors["_TintColor"]);
        }
    }
}

// OpenGL clips a point by its centre, so a wide particle would vanish whole once its centre left
// the view, and points have a size limit. Those cases fall back to quads of two triangles each.
TEST_F(SceneRendererTest, ParticlesArePointSpritesUnlessNearTheEdgeOrTooWide) {
    // The default camera at z = -2.6 looks along +Z, 60 degrees over 960 pixels: about 830 pixels per unit
    // of size at a distance of one.
    struct Case {
        const char* what;
        glm::vec3 position;
        float size;
        bool point;
    };
    // At distance 2.6 the view reaches 0.84 sideways and 1.50 up. The particle at x = -0.85 has
    // its centre just outside but spans -0.95 to -0.75, and the one at 1.6 reaches down to 1.45,
    // so both are partly visible. Size 0.05 is about 16 pixels, size 4.0 about 1280.
    const Case cases[] = {
        {"in the middle", {0.0f, 0.0f, 0.0f}, 0.05f, true},
        {"off centre, clear of the edges", {0.5f, -0.8f, 0.0f}, 0.05f, true},
        {"across the left edge", {-0.85f, 0.0f, 0.0f}, 0.2f, false},
        {"centre out of the view", {0.0f, 1.6f, 0.0f}, 0.3f, false},
        {"wider than a point can be", {0.0f, 0.0f, 0.0f}, 4.0f, false},
        {"behind the camera", {0.0f, 0.0f, -3.0f}, 0.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene local;
        GameObject* go = local.CreateObject("Spark");
        go->transform()->SetLocalPosition(c.position);
        auto* ps = go->AddComponent<ParticleSystem>(5u);
        // No shape and no speed leave all three particles exactly at the object's position, so
        // they fall on the same side of the choice and share one draw.
        ps->shape.shapeType = ParticleSystemShapeType::None;
        ps->startSpeed = 0.0f;
        ps->startSize = c.size;
        ps->rateOverTime = 0.0f;
        ps->Emit(3);
        draws.clear();
        const SceneFrameStats stats = renderer.Draw(local, 540, 960);
        ASSERT_EQ(stats.particles, 3);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].item.points, c.point);
        EXPECT_EQ(stats.device.points, c.point ? 3 : 0);
        EXPECT_EQ(stats.device.triangles, c.point ? 0 : 3 * 2);
    }
}

// Two objects and two frames give one warning, so the renderer has to remember which names it has
// reported.
TEST_F(SceneRendererTest, AnUnknownMeshIsABoxAndOneWarning) {
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    AddMeshObject("NoSuchMesh", MakeMaterial());
    AddMeshObject("NoSuchMesh", MakeMaterial());
    EXPECT_EQ(DrawFrame().opaqueObjects, 2);
    DrawFrame();
    // The sink captures a local vector by reference and must be removed before that vector goes
    // out of scope.
    Log::SetSink(nullptr);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"SceneRenderer: no mesh named \"NoSuchMesh\", drawn as a box"}));
}

// Plain images and text use the font atlas, so Panel and Title form the first batch. Thumb brings
// its own picture and forms the second, and Caption returns to the atlas as the third. Joining the
// first and third would draw Caption before Thumb and change what lies on top.
TEST_F(SceneRendererTest, UiBatchesBreakOnlyWhereTheTextureChanges) {
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const auto add = [&](const char* name) { return scene.CreateObject(name, canvas->transform()); };
    add("Panel")->AddComponent<Image>();
    auto* title = add("Title")->AddComponent<Text>();
    title->text = "Ab";
    add("Thumb")->AddComponent<Image>()->sprite = "images/sky/daylight_front.png";
    auto* caption = add("Caption")->AddComponent<Text>();
    // Two letters but four bytes in UTF-8; the quad count holds only if the text is decoded into
    // characters.
    caption->text = "Жω";
    const SceneFrameStats stats = DrawFrame();
    EXPECT_EQ(stats.uiQuads, 2 + 2 + 2 + 2) << "an image is two triangles; a glyph one quad";
    EXPECT_EQ(stats.uiBatches, 3);
    EXPECT_EQ(stats.device.drawCalls, 3);
}

TEST_F(SceneRendererTest, TheFontCoversLatinCyrillicAndGreek) {
    const FontAtlas& font = renderer.Font();
    ASSERT_TRUE(font.IsLoaded());
    for (char32_t c : std::u32string(U"AzÉéßçŒœŁłŽžЖжЯяЁёΩωλΣάÇ€…")) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_NE(font.Find(c), nullptr);
    }
    EXPECT_EQ(font.Find(U'\u4E2D'), nullptr) << "no CJK in the atlas";
    // Find reports a missing character with null, while GlyphFor falls back to the question mark,
    // so text with unknown characters still has something to draw.
    EXPECT_EQ(font.GlyphFor(U'\u4E2D'), font.Find(U'?'));
    EXPECT_GT(font.Advance(U'W', 40.0f), font.Advance(U'i', 40.0f));
    // Advances scale linearly with font size, so a width measured at one size can be converted to
    // another.
    EXPECT_FLOAT_EQ(font.Advance(U'W', 80.0f), 2.0f * font.Advance(U'W', 40.0f));
}

}  // namespace
}  // namespace gr
