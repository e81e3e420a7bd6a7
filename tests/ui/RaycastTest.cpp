/*
 * Checks which UI graphics lie under a screen point and in what order they are reported. The tests
 * build rects under canvases in the fixture's scene, turn a canvas point into a screen point with
 * Screen and cast there, mostly through HitNames, which reduces the hits to object names. Whole
 * lists are compared, so a wrong order fails just as a missing or extra hit does. Scene changes
 * are followed directly by the next cast, without a tick, so they have to count at once.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Raycast.h"

namespace gr::testing {
namespace {

// Keeps the order RaycastAll returns, so the first name is the topmost hit and a miss gives an
// empty list.
std::vector<std::string> HitNames(const Scene& scene, glm::vec2 point) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : RaycastAll(scene, point)) names.push_back(hit.gameObject->name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(UiTest, HitsComeTopmostFirst) {
    Image* back = AddImage(canvasObject->transform(), "Back", {0, 0}, {400, 400});
    AddImage(back->transform(), "BackChild", {0, 0}, {100, 100});
    AddImage(canvasObject->transform(), "Front", {50, 0}, {200, 200});
    // Later siblings are on top, children over their parents.
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), (Names{"Front", "BackChild", "Back"}));
    // Across the canvas Front spans -50..150 and BackChild -50..50, so -120 is left to Back
    // (-200..200); 600 lies outside all three.
    EXPECT_EQ(HitNames(scene, Screen({-120, 0})), (Names{"Back"}));
    EXPECT_EQ(HitNames(scene, Screen({600, 0})), Names{});

    // Reordering siblings reorders the hits.
    back->transform()->SetAsLastSibling();
    // Back moves with its whole subtree, so its child passes Front too.
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), (Names{"BackChild", "Back", "Front"}));
}

TEST_F(UiTest, HigherSortingOrderCanvasesAreOnTop) {
    AddImage(canvasObject->transform(), "Base", {0, 0}, {100, 100});
    GameObject* popupRoot = scene.CreateObject("Popups");
    Canvas* popups = popupRoot->AddComponent<Canvas>();
    AddImage(popupRoot->transform(), "Popup", {0, 0}, {100, 100});
    GameObject* hudRoot = scene.CreateObject("Hud");
    hudRoot->AddComponent<Canvas>();
    AddImage(hudRoot->transform(), "Hud", {0, 0}, {100, 100});

    // Equal orders: the canvas enabled last is on top.
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), (Names{"Hud", "Popup", "Base"}));
    // Hud keeps the order it started with, which ranks between -1 and 10, so only Popup changes
    // place.
    popups->sortingOrder = 10;
    canvas->sortingOrder = -1;
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), (Names{"Popup", "Hud", "Base"}));
    // Even the highest sorting order does not keep a disabled canvas in the results; the other
    // canvases keep their order.
    popups->SetEnabled(false);
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), (Names{"Hud", "Base"}));
}

TEST_F(UiTest, HitTestingLeavesOutWhatCannotBeHit) {
    const glm::vec2 centre = Screen({0, 0});
    struct Case {
        const char* name;
        // Applied to a freshly built pair just before the cast. The lambdas capture nothing, which
        // lets them convert to this plain function pointer, so whatever a case changes has to be
        // reached through the two parameters.
        void (*exclude)(Image& target, GameObject& holder);
        bool hit;
    };
    const Case cases[] = {
        {"reachable", [](Image&, GameObject&) {}, true},
        {"object inactive", [](Image& t, GameObject&) { t.gameObject()->SetActive(false); }, false},
        {"parent inactive", [](Image&, GameObject& h) { h.SetActive(false); }, false},
        {"graphic disabled", [](Image& t, GameObject&) { t.SetEnabled(false); }, false},
        {"not a raycast target", [](Image& t, GameObject&) { t.raycastTarget = false; }, false},
        {"group lets rays through",
         [](Image&, GameObject& h) { h.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"disabled group counts for nothing",
         [](Image&, GameObject& h) {
             CanvasGroup* g = h.AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         true},
        {"own group ignores the parent's",
         [](Image& t, GameObject& h) {
             // The holder's group alone would hide the target, as in the case "group lets rays
             // through"; the target's own group cuts it off from that setting.
             h.AddComponent<CanvasGroup>()->blocksRaycasts = false;
             t.gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"invisible but a target", [](Image& t, GameObject&) { t.color.w = 0.0f; }, true},
        {"scaled to nothing",
         [](Image& t, GameObject&) {
             // With x scaled to 0 the rect has no width on screen, and the scale has no inverse to
             // carry a screen point back into the rect.
             t.transform()->SetLocalScale({0, 1, 1});
         },
         false},
    };
    for (const Case& c : cases) {
        // The holder is a bare rect without a graphic, so its name is never expected in a list,
        // even though it covers the centre as well.
        GameObject* holder =
            AddRect(canvasObject->transform(), "Holder", Box({0, 0}, {300, 300}))->gameObject();
        Image* target = AddImage(holder->transform(), "Target", {0, 0}, {100, 100});
        c.exclude(*target, *holder);
        EXPECT_EQ(HitNames(scene, centre), c.hit ? Names{"Target"} : Names{}) << c.name;
        // Removed before the next case builds its own pair; a reachable target left behind would
        // add a second "Target" to the following lists.
        Object::DestroyImmediate(holder);
    }
}

// A round button: only the disc inside its square rect counts.
class RoundGraphic : public Graphic {
public:
    // Works in the rect's own units, measured from the pivot, so the radius of 50 fits a 100 x 100
    // rect with a centred pivot. Points exactly on the circle count. At (45, 45) the sum is 2025 +
    // 2025 = 4050, more than 2500, so the point misses.
    bool HitTest(glm::vec2 screenPoint) const override {
        const glm::vec2 local = rectTransform()->ScreenToLocal(screenPoint);
        return local.x * local.x + local.y * local.y <= 50.0f * 50.0f;
    }
};

// Touches everything its rect covers, as an invisible touch area does.
class AcceptAll : public Graphic {
public:
    bool HitTest(glm::vec2) const override { return true; }
};

TEST_F(UiTest, AGraphicsOwnHitTestNarrowsItsRect) {
    AddRect(canvasObject->transform(), "Round", Box({0, 0}, {100, 100}))
        ->gameObject()
        ->AddComponent<RoundGraphic>();
    AddRect(canvasObject->transform(), "Area", Box({300, 0}, {100, 100}))
        ->gameObject()
        ->AddComponent<AcceptAll>();
    EXPECT_EQ(HitNames(scene, Screen({0, 0})), Names{"Round"});
    EXPECT_EQ(HitNames(scene, Screen({45, 45})), Names{});  // in the square, off the disc
    EXPECT_EQ(HitNames(scene, Screen({300, 0})), Names{"Area"});
    // Area spans 250..350 across, so 400 is outside by 50 even though its HitTest would return
    // true.
    EXPECT_EQ(HitNames(scene, Screen({400, 0})), Names{});  // accepting all still means within its rect
}

TEST_F(UiTest, HitsFollowTurnedAndScaledObjects) {
    // A 200 x 40 bar turned a quarter about z stands upright.
    Image* bar = AddImage(canvasObject->transform(), "Bar", {0, 0}, {200, 40});
    bar->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Upright, the bar covers -20..20 across and -100..100 up. Both expectations would swap if the
    // rotation were ignored.
    EXPECT_EQ(HitNames(scene, Screen({0, 90})), Names{"Bar"});
    EXPECT_EQ(HitNames(scene, Screen({90, 0})), Names{});

    // A child 50 x 50 at (50, 0) in a parent scaled 2: it spans 50..150 across the canvas.
    GameObject* zoom = AddRect(canvasObject->transform(), "Zoom", Box({0, 400}, {10, 10}))->gameObject();
    zoom->transform()->SetLocalScale({2, 2, 1});
    AddImage(zoom->transform(), "Icon", {50, 0}, {50, 50});
    // The icon's centre lands at (0 + 2 * 50, 400) and its size at 100, so it covers 350..450 up
    // the canvas. The four points lie 2 to 5 units inside or outside an edge; without the parent's
    // scale the icon would end at 75 and miss 145.
    EXPECT_EQ(HitNames(scene, Screen({145, 400})), Names{"Icon"});
    EXPECT_EQ(HitNames(scene, Screen({55, 448})), Names{"Icon"});
    EXPECT_EQ(HitNames(scene, Screen({45, 400})), Names{});
    EXPECT_EQ(HitNames(scene, Screen({100, 452})), Names{});
}

TEST_F(UiTest, DisabledCanvasAndGroupAboveTheCanvasHideEverything) {
    AddImage(canvasObject->transform(), "Target", {0, 0}, {100, 100});
    canvas->SetEnabled(false);
    EXPECT_TRUE(RaycastAll(scene, Screen({0, 0})).empty());
    canvas->SetEnabled(true);
    EXPECT_EQ(RaycastAll(scene, Screen({0, 0})).size(), 1u);

    GameObject* root = scene.CreateObject("Root");
    canvasObject->transform()->SetParent(root->transform(), true);
    // The group sits above the canvas object, so looking for groups has to continue past the
    // canvas up to the root of the hierarchy.
    root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(RaycastAll(scene, Screen({0, 0})).empty());
}

}  // namespace
}  // namespace gr::testing
