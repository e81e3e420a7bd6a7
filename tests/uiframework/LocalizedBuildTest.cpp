// Texts in the player's language: labels built from a localization key, in the current language from the
// moment they are built and in the new one after every change; ordinal places by their keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIFramework.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {

// The lists differ only in the text for BTN_PLAY, so a label's text tells which locale supplied
// it.
std::shared_ptr<LocaleDef> Locale(SystemLanguage language, const char* code, const char* play) {
    auto locale = std::make_shared<LocaleDef>();
    locale->language = language;
    locale->languageCode = code;
    locale->keys.Set("BTN_PLAY", play);
    return locale;
}

// Checks that a localized label has its text as soon as it is built and changes with the language.
// English is installed up front, so the first text must be "Play" although French is on offer too.
TEST(LocalizedBuild, LabelsFollowTheLanguageFromTheirFirstFrame) {
    const ISystemLanguage* before = SystemLanguages::Installed();
    FixedSystemLanguage english(SystemLanguage::English);
    SystemLanguages::Install(&english);
    {
        // The inner scope destroys the scene, and the manager with it, while the English language
        // object is still installed.
        Scene scene;
        auto locales = std::make_shared<LocalesList>();
        locales->locales = {Locale(SystemLanguage::English, "EN", "Play"),
                            Locale(SystemLanguage::French, "FR", "Jouer")};
        // Created before the labels, so the texts are there to be looked up while the UI is being
        // built.
        auto* l10n = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(locales);
        Canvas* canvas = uibuild::CreateCanvas(scene, "UI");

        Button* play = uibuild::AddLocalizedButton(canvas->transform(), "Play",
                                                   uibuild::Box({0.5f, 0.5f}, {0, 0}, {400, 60}), "BTN_PLAY");
        // Neither locale has this key, so the label shows the key between # signs instead of
        // staying empty.
        Text* title = uibuild::AddLocalizedText(canvas->transform(), "Title", uibuild::Band(1, -200, 100),
                                                "MISSING_TITLE");
        Text* label = play->GetComponentInChildren<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "Play") << "not blank before the first frame";
        EXPECT_EQ(title->text, "#MISSING_TITLE#");

        scene.Tick(1.0f / 60.0f);
        // No tick follows, so the label has to change within this call.
        l10n->SetLanguage(SystemLanguage::French);
        EXPECT_EQ(label->text, "Jouer");
    }
    // The installed language is global and points to a local object, so the earlier one goes back
    // before that object dies.
    SystemLanguages::Install(before);
}

TEST(UIUtil, AddOrdinalPicksTheKeyByTheLastDigits) {
    const ISystemLanguage* before = SystemLanguages::Installed();
    FixedSystemLanguage english(SystemLanguage::English);
    SystemLanguages::Install(&english);
    {
        Scene scene;
        // Has to run before the manager is created below, as it covers the case with no service in
        // the scene.
        EXPECT_EQ(UIUtil::AddOrdinal(2), "#####") << "no localization service: the no-locale marker";
        auto locale = std::make_shared<LocaleDef>();
        locale->language = SystemLanguage::English;
        locale->languageCode = "EN";
        // Each text names its key, so the result shows which one was chosen.
        for (const char* key : {"rank_1", "rank_2", "rank_3"}) locale->keys.Set(key, key);
        // These texts begin with a slot for the number, unlike the three above: 21 gives
        // "21:rank_end_with_1", while 1 gives just "rank_1".
        for (const char* key :
             {"rank_mod_100__11_12_13", "rank_end_with_1", "rank_end_with_2", "rank_end_with_3", "rank_x"})
            locale->keys.Set(key, std::string("{0}:") + key);
        auto locales = std::make_shared<LocalesList>();
        locales->locales = {locale};
        scene.CreateObject("L10n")->AddComponent<LocalizationManager>(locales);

        // The exact places 1 to 3 have keys of their own. After them the last two digits go before
        // the last one: 111 ends in 1, but 111 mod 100 is 11, so it takes the 11-12-13 key, while
        // 101 takes the key for a final 1. Other positive numbers fall to rank_x, and zero and
        // negative numbers come back as plain digits without a text.
        const std::pair<std::int64_t, std::string> cases[] = {
            {1, "rank_1"},
            {2, "rank_2"},
            {3, "rank_3"},
            {11, "11:rank_mod_100__11_12_13"},
            {12, "12:rank_mod_100__11_12_13"},
            {13, "13:rank_mod_100__11_12_13"},
            {111, "111:rank_mod_100__11_12_13"},
            {112, "112:rank_mod_100__11_12_13"},
            {21, "21:rank_end_with_1"},
            {101, "101:rank_end_with_1"},
            {22, "22:rank_end_with_2"},
            {23, "23:rank_end_with_3"},
            {4, "4:rank_x"},
            {14, "14:rank_x"},
            {20, "20:rank_x"},
            {0, "0"},
            {-3, "-3"},
        };
        for (const auto& [num, expected] : cases) EXPECT_EQ(UIUtil::AddOrdinal(num), expected) << num;
    }
    SystemLanguages::Install(before);
}

}  // namespace
}  // namespace gr
