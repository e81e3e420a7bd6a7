// At the largest text size, in every shipped language, every text on show of every screen stays inside its
// rect: the application is taken to each screen by the screenshot director, as for the pictures, and each
// text it draws is laid out with the renderer's own font atlas, the metrics the window draws with.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppScene.h"
#include "app/shots/ScreenShotDirector.h"
#include "app/shots/ScreenShotRun.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/util/Accessibility.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UISettings.h"

namespace gr {
namespace {

// Where a text sits, for the message: its path from the canvas down.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The texts on show that overflow their rects, one line each.
std::vector<std::string> Overflowing(Scene& scene, const FontMetrics& font) {
    std::vector<std::string> out;
    for (const Canvas* canvas : Canvas::RootCanvases(&scene))
        for (const Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            const auto* text = dynamic_cast<const Text*>(graphic);
            if (text == nullptr || text->text.empty() || graphic->EffectiveColor().w <= 0.0f) continue;
            const TextLayoutResult layout = text->Layout(font);
            if (layout.fits) continue;
            const Rect rect = text->rectTransform()->rect();
            std::ostringstream line;
            line << PathOf(text->gameObject()) << " \"" << text->text.substr(0, 40) << "\" at "
                 << layout.fontSize << ": " << layout.size.x << "x" << layout.size.y << " in " << rect.width
                 << "x" << rect.height;
            out.push_back(line.str());
        }
    return out;
}

// The size each text on show is drawn at, in draw order.
std::vector<int> DrawnSizes(Scene& scene, const FontMetrics& font) {
    std::vector<int> sizes;
    for (const Canvas* canvas : Canvas::RootCanvases(&scene))
        for (const Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            const auto* text = dynamic_cast<const Text*>(graphic);
            if (text == nullptr || text->text.empty() || graphic->EffectiveColor().w <= 0.0f) continue;
            sizes.push_back(text->Layout(font).fontSize);
        }
    return sizes;
}

struct Case {
    ShotScreen screen;
    std::uint32_t seed;
    float skill;
};

// The renderer's font and the shipped locales, and one run of the application to a screen.
class TextFitTest : public ::testing::TestWithParam<Case> {
public:
    void SetUp() override {
        RenderDevice device(GraphicsBackend::Dummy);
        const auto bytes = Resources::ReadText(SceneRenderer(device).fontFile);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(font.Load(*bytes));
        LocalesListResult list = LocalesLoader::Load(LocaleFiles::FromResources());
        ASSERT_TRUE(list) << list.error();
        locales = list.value();
        ASSERT_FALSE(locales->locales.empty());
    }
    void TearDown() override { Text::SetSizeScale(1.0f); }

    // The texts that overflow on `c`'s screen, in `language`, at `percent` text size; `change` is applied
    // to the screen before its texts are measured.
    std::vector<std::string> Run(const Case& c, SystemLanguage language, int percent,
                                 const std::function<void(AppScene&)>& change = {}) {
        LogCapture quiet;
        ScreenShotRun run(c.screen, c.seed, c.skill);
        run.language = language;
        // The size as the player sets it: in the store the application reads at start.
        run.preferences = {{Accessibility::kTextSizePreference, percent}};
        std::string error;
        EXPECT_TRUE(run.Setup(&error)) << error;
        EXPECT_FLOAT_EQ(Text::SizeScale(), static_cast<float>(percent) / 100.0f);
        bool shoot = false;
        for (int frame = 0; frame < 60 * 600 && !shoot && !run.Failed(); ++frame) shoot = run.Step();
        EXPECT_TRUE(shoot && !run.Failed()) << run.Status();
        if (change) change(run.Application());
        lastSizes = DrawnSizes(run.GetScene(), font);
        return Overflowing(run.GetScene(), font);
    }

    FontAtlas font;
    std::shared_ptr<const LocalesList> locales;
    std::vector<int> lastSizes;  // of the last run's texts, in draw order
};

TEST_P(TextFitTest, EveryTextStaysInItsRectAtTheLargestSizeInEveryLanguage) {
    const int largest = Accessibility::kTextSizes.back();
    for (const auto& locale : locales->locales)
        EXPECT_EQ(Run(GetParam(), locale->language, largest), std::vector<std::string>{})
            << ShotScreenName(GetParam().screen) << " in " << locale->languageCode << " at " << largest
            << " %";
}

// The texts do grow: on every screen, at the largest size, most texts are drawn well above their size at
// 100 % (the rects hold them back only where a screen has no room).
TEST_P(TextFitTest, MostTextsGrowWithTheTextSize) {
    Run(GetParam(), SystemLanguage::English, 100);
    const std::vector<int> normal = lastSizes;
    Run(GetParam(), SystemLanguage::English, Accessibility::kTextSizes.back());
    ASSERT_EQ(lastSizes.size(), normal.size());
    ASSERT_FALSE(normal.empty());
    std::size_t grown = 0;
    std::string sizes;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        EXPECT_GE(lastSizes[i], normal[i]) << "text " << i;
        if (static_cast<float>(lastSizes[i]) >= static_cast<float>(normal[i]) * 1.25f) ++grown;
        sizes += " " + std::to_string(normal[i]) + ">" + std::to_string(lastSizes[i]);
    }
    EXPECT_GE(grown * 5, normal.size() * 4)
        << grown << " of " << normal.size() << " grew by a quarter:" << sizes;
}

// The check names what overflows: a version label as long as a translation might make it, in a rect
// one line high that no size from the authored one up can hold.
using TextFitCheck = TextFitTest;
TEST_F(TextFitCheck, NamesTheTextsThatOverflow) {
    const std::string longLabel = "Version " + std::string(60, '9');
    const auto lengthen = [&longLabel](AppScene& app) { app.screens.settings->version->text = longLabel; };
    const std::vector<std::string> overflowing = Run({ShotScreen::Settings, 1, 2.0f}, SystemLanguage::English,
                                                     Accessibility::kTextSizes.back(), lengthen);
    ASSERT_EQ(overflowing.size(), 1u) << ::testing::PrintToString(overflowing);
    EXPECT_TRUE(overflowing[0].starts_with("UI/UISettings/SafeArea/Card/Version \"Version 999"))
        << overflowing[0];
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, TextFitTest,
    ::testing::Values(Case{ShotScreen::Menu, 1, 2.0f}, Case{ShotScreen::Settings, 1, 2.0f},
                      Case{ShotScreen::Accessibility, 1, 2.0f}, Case{ShotScreen::CategorySelection, 1, 2.0f},
                      Case{ShotScreen::ShopGacha, 1, 2.0f}, Case{ShotScreen::Round, 3, 2.0f},
                      Case{ShotScreen::Ranking, 3, 2.0f}, Case{ShotScreen::FinalBattle, 3, 2.0f},
                      Case{ShotScreen::Victory, 1, 0.5f}, Case{ShotScreen::GameOver, 3, 180.0f},
                      Case{ShotScreen::Review, 1, 4.0f}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name(ShotScreenName(info.param.screen));
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
}  // namespace gr
