// Whole matches played in each shipped language, through the menus, the HUD and the end screens: no text
// on screen ever shows the marker of a missing key ("#KEY#", or "#####" without a locale). The locales'
// data check compares key lists; this one catches a key that the code or a screen asks for and no list
// names.

#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppScene.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"

namespace gr {
namespace {

// What a lookup gives for a key the locale lacks, or when there is no locale at all.
bool ShowsAMissingKey(const std::string& text) {
    static const std::regex marker("#[A-Za-z0-9_.]+#|#####");
    return std::regex_search(text, marker);
}

TEST(LocalizedMatchMarker, TellsAMissingKeyFromAText) {
    const std::map<std::string, bool> cases = {
        {"#BTN_PLAY#", true},
        {"Level #MENU_LEVEL# 3", true},
        {"#####", true},
        {"Runde 2/5", false},
        {"<color=#FF8800>Ana</color> ist raus!", false},
        {"#1 Weltweit", false},
        {"", false},
    };
    for (const auto& [text, missing] : cases) EXPECT_EQ(ShowsAMissingKey(text), missing) << text;
}

struct Seen {
    std::set<std::string> missing;  // texts with a marker, with the object that showed them
    std::set<std::string> texts;    // every text shown
};

void Collect(const Scene& scene, Seen& seen) {
    for (const Transform* root : scene.Roots()) {
        for (const Text* text : root->gameObject()->GetComponentsInChildren<Text>()) {
            if (text->text.empty()) continue;
            seen.texts.insert(text->text);
            if (ShowsAMissingKey(text->text))
                seen.missing.insert(text->gameObject()->name() + ": " + text->text);
        }
    }
}

TEST(LocalizedMatch, EveryShippedLanguagePlaysWithoutAMissingText) {
    LocalesListResult list = LocalesLoader::Load(LocaleFiles::FromResources());
    ASSERT_TRUE(list) << list.error();
    ASSERT_GE(list.value()->locales.size(), 2u);
    const std::string saveRoot = ::testing::TempDir() + "gr-localized-match-" + std::to_string(::getpid());
    for (const auto& locale : list.value()->locales) {
        HeadlessOptions options;
        options.application = true;
        options.saveDir = saveRoot + "-" + locale->languageCode;
        options.matches = 2;
        options.seed = 7;
        options.maxSeconds = 600.0f;
        options.language = locale->language;
        Seen seen;
        HeadlessRunner* running = nullptr;
        long long frame = 0;
        // Every sixth frame (a tenth of a second): the shortest message stays up longer than that.
        options.afterFrame = [&] {
            if (running != nullptr && ++frame % 6 == 0) Collect(running->GetScene(), seen);
            return true;
        };
        {
            LogCapture quiet;
            HeadlessRunner runner(options);
            running = &runner;
            std::string error;
            ASSERT_TRUE(runner.Setup(&error)) << error;
            const LocalizationManager* l10n = runner.Application()->localization;
            ASSERT_NE(l10n, nullptr);
            ASSERT_NE(l10n->CurrentLocale(), nullptr);
            EXPECT_EQ(l10n->CurrentLocale()->language, locale->language);
            for (int i = 0; i < options.matches; ++i) runner.PlayMatch();
            Collect(runner.GetScene(), seen);
            running = nullptr;
        }
        // The scan saw the screens in this language: the menu's play button and the HUD's hint.
        for (const char* key : {"BTN_PLAY", "HUD_TURN_GLOBE"}) {
            const std::string* text = locale->keys.Find(key);
            ASSERT_NE(text, nullptr) << key;
            EXPECT_TRUE(seen.texts.count(*text)) << locale->languageCode << " never showed " << *text;
        }
        EXPECT_EQ(seen.missing, std::set<std::string>{}) << "locale " << locale->languageCode;
    }
}

}  // namespace
}  // namespace gr
