#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace gr::testing {
namespace {

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected;
};

// scaleFactor = exp(lerp(log(w / 1080), log(h / 1920), match)); at 0.5 that is sqrt(w/1080 * h/1920).
const ScaleCase kScaleCases[] = {
    {{1080, 1920}, 0.5f, 1.0f},       {{540, 960}, 0.5f, 0.5f},         {{2160, 3840}, 0.5f, 2.0f},
    {{1920, 1080}, 0.5f, 1.0f},  // 16/9 * 9/16: landscape keeps the reference scale
    {{720, 1280}, 0.5f, 0.6666667f},  {{1170, 2532}, 0.5f, 1.1952600f},  // sqrt(1.0833333 * 1.31875)
    {{1170, 2532}, 0.0f, 1.0833333f},                                    // width only
    {{1170, 2532}, 1.0f, 1.3187500f},                                    // height only
    {{0, 1920}, 0.5f, 1.0f},  // a minimised window does not divide by zero
    {{-5, -5}, 0.5f, 1.0f},
};

TEST(CanvasScale, FollowsWidthAndHeightByTheMatch) {
    for (const ScaleCase& c : kScaleCases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, Canvas::kReferenceResolution, c.match), c.expected,
                    1e-5f)
            << c.screen.x << " x " << c.screen.y << " match " << c.match;
}

TEST_F(UiTest, CanvasFitsTheScreenAndFollowsItsChanges) {
    RectTransform* corner =
        AddRect(canvasObject->transform(), "Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    Canvas::SetScreenSize({540, 960});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    const Rect canvasRect = canvas->rectTransform()->rect();
    EXPECT_FLOAT_EQ(canvasRect.width, 1080.0f);  // layout units stay those of the reference
    EXPECT_FLOAT_EQ(canvasRect.height, 1920.0f);
    // 100 units are 50 pixels, tucked in the upper-right corner of the 540 x 960 screen.
    const Rect screen = corner->ScreenRect();
    EXPECT_NEAR(screen.x, 490.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 910.0f, 1e-3f);
    EXPECT_NEAR(screen.width, 50.0f, 1e-3f);
    const Rect inCanvas = corner->CanvasRect();
    EXPECT_NEAR(inCanvas.x, 440.0f, 1e-3f);
    EXPECT_NEAR(inCanvas.y, 860.0f, 1e-3f);
    EXPECT_NEAR(inCanvas.width, 100.0f, 1e-3f);

    // A wide screen: scale 1, canvas 1920 x 1080, the corner follows.
    Canvas::SetScreenSize({1920, 1080});
    EXPECT_NEAR(corner->ScreenRect().x, 1820.0f, 1e-3f);
    EXPECT_NEAR(corner->ScreenRect().y, 980.0f, 1e-3f);
}

TEST_F(UiTest, NestedCanvasBelongsToItsParentCanvas) {
    GameObject* inner = AddRect(canvasObject->transform(), "Inner", Box({0, 0}, {200, 200}))->gameObject();
    Canvas* nested = inner->AddComponent<Canvas>();
    nested->sortingOrder = 50;
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(Canvas::RootOf(inner), canvas);
    EXPECT_EQ(Canvas::RootCanvases(&scene), std::vector<Canvas*>{canvas});
    // It was not re-placed over the whole screen.
    EXPECT_NEAR(RectTransform::Of(inner)->ScreenRect().width, 200.0f, 1e-3f);
}

TEST(ScreenPoints, TopLeftConversionFlipsY) {
    EXPECT_EQ(ScreenPointFromTopLeft({10, 0}, 1920), glm::vec2(10, 1920));
    EXPECT_EQ(ScreenPointFromTopLeft({10, 1900}, 1920), glm::vec2(10, 20));
    EXPECT_EQ(ScreenPointToTopLeft(ScreenPointFromTopLeft({33, 44}, 800), 800), glm::vec2(33, 44));
}

}  // namespace
}  // namespace gr::testing
