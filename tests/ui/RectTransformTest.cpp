/*
 * Checks how anchors, pivot, position and size turn into rects in a RectTransform's own space, its
 * parent's, the canvas's and the screen's. Most tests hang a panel on the fixture's centred
 * canvas, change one input and compare the result with numbers worked out by hand. At scale 1 a
 * canvas point becomes a screen point by adding (540, 960). Rects are read right after a setter,
 * with no tick between, so they must already reflect the change.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace gr::testing {
namespace {

// Compares each component with a tolerance, since the rects come from float arithmetic. The checks
// do not stop at the first mismatch, so one failure shows all the components that are off,
// labelled with the case or step.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// Children of a 400 x 200 parent centred on its pivot: parent rect (-200, -100, 400, 200).
struct AnchorCase {
    const char* name;
    // Lower anchor, upper anchor, pivot, anchored position, size delta. The size is the anchors'
    // span plus the delta: "stretched with insets" gives 400 - 20 = 380 by 200 - 10 = 190.
    RectLayout layout;
    // The pivot is the origin here, so the corner is minus pivot times size: the right column has
    // -1 * 50 = -50 and -0.5 * 180 = -90.
    Rect rect;        // own space
    // From the parent's pivot to this rect's pivot. The anchored position counts from the point at
    // the pivot's fraction of the anchors' span: for the top bar that point is (0, 100), and 40
    // below it is (0, 60).
    glm::vec2 local;  // Transform local position
    // The own-space rect shifted by the local position: for the top bar, -120 + 60 = -60.
    Rect inParent;
};

const AnchorCase kAnchorCases[] = {
    {"fixed size at the centre",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}},
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5, 100, 50}},
    {"lower-left corner, pivot at its corner",
     {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {60, 40}},
     {0, 0, 60, 40},
     {-195, -95},
     {-195, -95, 60, 40}},
    {"stretched with insets",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}},
     {-190, -95, 380, 190},
     {0, 0},
     {-190, -95, 380, 190}},
    {"top bar, 40 below the top",
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120}},
     {-160, -120, 320, 120},
     {0, 60},
     {-160, -60, 320, 120}},
    {"right column, pivot on its right edge",
     {{1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {50, -20}},
     {-50, -90, 50, 180},
     {190, 0},
     {140, -90, 50, 180}},
    {"anchors a quarter in from both sides",
     {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 30}},
     {0, 0, 200, 30},
     {-100, 0},
     {-100, 0, 200, 30}},
};

TEST_F(UiTest, AnchorsPivotAndStretchGiveHandComputedRects) {
    RectTransform* parent = AddRect(canvasObject->transform(), "Parent", Box({0, 0}, {400, 200}));
    for (const AnchorCase& c : kAnchorCases) {
        // The cases pile up as siblings under one parent; that is harmless because a rect is
        // worked out from its parent, not from its siblings.
        RectTransform* rt = AddRect(parent->transform(), c.name, c.layout);
        ExpectRect(rt->rect(), c.rect, c.name);
        EXPECT_NEAR(rt->transform()->localPosition().x, c.local.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->transform()->localPosition().y, c.local.y, 1e-3f) << c.name;
        ExpectRect(rt->RectInParent(), c.inParent, c.name);
        EXPECT_NEAR(rt->anchoredPosition().x, c.layout.anchoredPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->anchoredPosition().y, c.layout.anchoredPosition.y, 1e-3f) << c.name;
        // Screen space: the parent's centre is the screen centre at scale 1.
        ExpectRect(rt->ScreenRect(),
                   {c.inParent.x + kScreenCentre.x, c.inParent.y + kScreenCentre.y, c.inParent.width,
                    c.inParent.height},
                   c.name);
    }
}

TEST_F(UiTest, OffsetsMoveOneCornerWhateverThePivot) {
    RectTransform* parent = AddRect(canvasObject->transform(), "Parent", Box({0, 0}, {400, 200}));
    for (glm::vec2 pivot : {glm::vec2(0.5f, 0.5f), glm::vec2(0.2f, 0.7f), glm::vec2(1.0f, 0.0f)}) {
        RectLayout layout = RectLayout::Stretch();
        layout.pivot = pivot;
        RectTransform* rt = AddRect(parent->transform(), "Panel", layout);
        // Setting one corner must leave the opposite one in place, so size and anchored position
        // have to change together. With pivot (0.2, 0.7) the anchored position ends at (10 - 0.2 *
        // 40, 20 - 0.7 * 60) = (2, -22), yet the corners are the same for every pivot.
        rt->SetOffsetMin({10, 20});
        rt->SetOffsetMax({-30, -40});
        // Parent spans (-200, -100) .. (200, 100).
        ExpectRect(rt->RectInParent(), Rect::MinMax({-190, -80}, {170, 60}), "insets");
        EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
        EXPECT_NEAR(rt->offsetMin().y, 20, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().x, -30, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
        // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 =
        // -60.
        EXPECT_NEAR(rt->sizeDelta().x, -40, 1e-3f);
        EXPECT_NEAR(rt->sizeDelta().y, -60, 1e-3f);
    }
}

TEST_F(UiTest, ResizingAParentCarriesNestedRectsAlong) {
    RectTransform* panel = AddRect(canvasObject->transform(), "Panel", Box({0, 0}, {400, 200}));
    RectTransform* fill = AddRect(panel->transform(), "Fill", RectLayout::Stretch());
    // A 20 x 20 badge 5 in from the fill's upper-right corner.
    RectTransform* badge = AddRect(fill->transform(), "Badge", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}});
    ExpectRect(badge->ScreenRect(), Rect::MinMax({715, 1035}, {735, 1055}), "before");

    // The panel grows around its centred pivot, by 100 to each side and 50 up and down, so the
    // badge in the corner moves by (100, 50).
    panel->SetSizeDelta({600, 300});
    ExpectRect(fill->ScreenRect(), Rect::MinMax({240, 810}, {840, 1110}), "fill after");
    ExpectRect(badge->ScreenRect(), Rect::MinMax({815, 1085}, {835, 1105}), "badge after");
    EXPECT_NEAR(badge->anchoredPosition().x, -5, 1e-3f);

    panel->SetPivot({0, 0});  // keeps its anchored position: the panel's lower-left corner goes to the centre
    // The panel now runs from (540, 960) to (1140, 1260). The badge lies beyond the 1080 wide
    // screen, as screen rects are not clipped to it.
    ExpectRect(badge->ScreenRect(), Rect::MinMax({1115, 1235}, {1135, 1255}), "badge after pivot");
}

TEST_F(UiTest, MovingTheTransformMovesTheRect) {
    RectTransform* panel =
        AddRect(canvasObject->transform(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    // Anchored at the canvas's lower-left corner, (-540, -960) in canvas space.
    panel->transform()->SetLocalPosition({-500, -900, 3});
    // Writing the Transform's position changes the anchored position to match: -500 + 540 = 40 and
    // -900 + 960 = 60.
    EXPECT_NEAR(panel->anchoredPosition().x, 40, 1e-3f);
    EXPECT_NEAR(panel->anchoredPosition().y, 60, 1e-3f);
    ExpectRect(panel->ScreenRect(), {40, 60, 100, 100}, "moved");
    panel->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().z, 3.0f);  // depth is the Transform's own
    ExpectRect(panel->ScreenRect(), {0, 0, 100, 100}, "back at the corner");
}

TEST_F(UiTest, ScaledAndNestedRectsReportScreenAndCanvasRects) {
    RectTransform* panel = AddRect(canvasObject->transform(), "Panel", Box({100, 0}, {200, 100}));
    panel->transform()->SetLocalScale({2, 2, 1});
    RectTransform* child = AddRect(panel->transform(), "Child", Box({10, 10}, {20, 20}));
    // Child centre in canvas space: 100 + 2 * 10 = 120, 0 + 2 * 10 = 20; size 40.
    ExpectRect(child->CanvasRect(), {100, 0, 40, 40}, "canvas");
    ExpectRect(child->ScreenRect(), {640, 960, 40, 40}, "screen");
    // One unit either side of the child's left edge at 640. The scaled panel covers both points,
    // so the second check shows that the child's own rect decides.
    EXPECT_TRUE(child->ContainsScreenPoint({641, 961}));
    EXPECT_FALSE(child->ContainsScreenPoint({639, 961}));
}

}  // namespace
}  // namespace gr::testing
