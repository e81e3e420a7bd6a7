// The shipped locales: data/locales.json lists every file of data/locales/, English comes first, and every
// locale holds every key the code and the definitions refer to, with placeholders that fit the arguments
// the code passes.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DefinitionsLoader.h"
#include "core/TextKeys.h"
#include "meta/customizables/MetaDefLoader.h"
#include "meta/customizables/PlayerSkinController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"

namespace gr {
namespace {

DefinitionsEnvironment DataDir() {
    return DefinitionsEnvironment::ForDataDir("data");
}

LocaleFiles Files(const DefinitionsEnvironment& env) {
    return {env.readText, [env](const std::string& rel) { return env.FileName(rel); }};
}

struct RequiredKey {
    std::string key;
    int formatArguments = 0;
    std::string from;  // who refers to it, for the failure message
};

// Every key a locale must hold: the code's table, the definitions' fields, the skins' names.
std::vector<RequiredKey> RequiredKeys(const CoreDef& core, const MetaDef& meta) {
    std::vector<RequiredKey> keys;
    for (const CodeTextKey& k : CodeTextKeys())
        keys.push_back({std::string(k.key), k.formatArguments, "code"});
    for (const std::string& k : DataTextKeys(core)) keys.push_back({k, 0, "data/core.json or a target file"});
    for (const PlayerSkinDef& skin : meta.playerSkins)
        keys.push_back({PlayerSkinLocKey(skin.name), 0, "skin " + skin.name + " of data/meta.json"});
    return keys;
}

size_t Characters(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Lengths that fit the portrait screen at the sizes the screens use: about 0.55 of the font size per
// character, so a 64-pixel button label of 16 characters spans some 560 of a 640-pixel button, and a
// 56-pixel line of 32 characters stays within the 1080-pixel width.
constexpr size_t kMaxButtonLabel = 16;
constexpr size_t kMaxText = 32;

// What is wrong with one locale, one line per problem: a missing or empty text, one too long for the
// screen, a text whose placeholders do not fit the arguments the code gives it, a key no one refers to that
// the reference locale lacks.
std::vector<std::string> LocaleProblems(const LocaleDef& locale, const LocaleDef& reference,
                                        const std::vector<RequiredKey>& required) {
    std::vector<std::string> problems;
    for (const RequiredKey& r : required) {
        const std::string* text = locale.keys.Find(r.key);
        if (text == nullptr) {
            problems.push_back("missing " + r.key + " (used by " + r.from + ")");
            continue;
        }
        if (text->empty()) problems.push_back("empty " + r.key);
        const size_t most = r.key.rfind("BTN_", 0) == 0 ? kMaxButtonLabel : kMaxText;
        if (Characters(*text) > most)
            problems.push_back("too long (" + std::to_string(Characters(*text)) + " characters, at most " +
                               std::to_string(most) + "): " + r.key);
        const std::vector<FormatArg> args(static_cast<size_t>(r.formatArguments), FormatArg(1));
        if (r.formatArguments > 0 && !FormatComposite(*text, args))
            problems.push_back("bad format for " + std::to_string(r.formatArguments) +
                               " arguments: " + r.key + " = " + *text);
    }
    for (const auto& [key, text] : locale.keys)
        if (!reference.keys.ContainsKey(key)) problems.push_back("unknown " + key);
    return problems;
}

class ShippedLocales : public ::testing::Test {
protected:
    void SetUp() override {
        const DefinitionsEnvironment env = DataDir();
        CoreDefResult core = DefinitionsLoader::LoadCoreDef(env);
        ASSERT_TRUE(core) << core.error();
        MetaDefResult meta = MetaDefLoader::LoadMetaDef(env);
        ASSERT_TRUE(meta) << meta.error();
        LocalesListResult list = LocalesLoader::Load(Files(env));
        ASSERT_TRUE(list) << list.error();
        locales = list.value();
        required = RequiredKeys(*core.value(), *meta.value());
        skins = meta.value()->playerSkins;
    }

    std::shared_ptr<const LocalesList> locales;
    std::vector<RequiredKey> required;
    std::vector<PlayerSkinDef> skins;
};

TEST_F(ShippedLocales, EveryLocaleHoldsEveryKeyInAFittingForm) {
    ASSERT_FALSE(locales->locales.empty());
    const LocaleDef& english = *locales->locales.front();
    EXPECT_EQ(english.language, SystemLanguage::English) << "English is the default: it must come first";
    for (const auto& locale : locales->locales) {
        EXPECT_EQ(LocaleProblems(*locale, english, required), std::vector<std::string>{})
            << "locale " << locale->languageCode;
    }
    // The definitions and the skins add to the code's table: the check covers both.
    EXPECT_GT(required.size(), CodeTextKeys().size() + skins.size());
}

TEST_F(ShippedLocales, EveryLocaleFileIsListed) {
    std::set<std::string> listed;
    const DefinitionsEnvironment env = DataDir();
    const std::optional<std::string> text = env.readText(std::string(LocalesLoader::ListFileName));
    ASSERT_TRUE(text);
    DefResult<std::vector<std::string>> names = LocalesLoader::ParseList(*text, "data/locales.json");
    ASSERT_TRUE(names) << names.error();
    listed.insert(names.value().begin(), names.value().end());
    std::vector<std::string> unlisted;
    for (const auto& entry : std::filesystem::directory_iterator("data/locales")) {
        const std::string rel = "locales/" + entry.path().filename().string();
        if (!listed.count(rel)) unlisted.push_back(rel);
    }
    EXPECT_EQ(unlisted, std::vector<std::string>{})
        << "a locale file that data/locales.json does not list is never read";
    EXPECT_TRUE(listed.count("locales/fr.json"));
}

TEST_F(ShippedLocales, TheDeviceLanguagePicksTheTexts) {
    const ISystemLanguage* before = SystemLanguages::Installed();
    FixedSystemLanguage french(SystemLanguage::French);
    SystemLanguages::Install(&french);
    {
        Scene scene;
        auto* manager = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(locales);
        const auto golden = std::find_if(skins.begin(), skins.end(),
                                         [](const PlayerSkinDef& s) { return s.name == "GoldenGlobe"; });
        ASSERT_NE(golden, skins.end());
        EXPECT_EQ(GetLocalizedName(*golden), "Globe d'or");
        EXPECT_EQ(manager->LocalizeFormat(TextKeys::roundTextFormat, 2, 5), "Manche 2/5");
        EXPECT_EQ(manager->Localize(TextKeys::rank_1), "1er");
        manager->SetLanguage(SystemLanguage::English);
        EXPECT_EQ(GetLocalizedName(*golden), "Golden Globe");
        EXPECT_EQ(manager->LocalizeFormat(TextKeys::rank_end_with_2, 22), "22nd");
    }
    SystemLanguages::Install(before);
}

// The check itself, on a locale built to fail it.
TEST(LocaleProblems, NamesEachMissingEmptyLongUnfitAndUnknownKey) {
    LocaleDef reference;
    reference.keys.Set("A", "a");
    reference.keys.Set("ROUND", "{0}/{1}");
    reference.keys.Set("SKIN", "s");
    LocaleDef broken;
    broken.keys.Set("ROUND", "{0}/{2}");
    broken.keys.Set("SKIN", "");
    broken.keys.Set("TYPO", "t");
    reference.keys.Set("BTN_OK", "OK");
    broken.keys.Set("BTN_OK", "Très bien, c'est d'accord");
    const std::vector<RequiredKey> required = {
        {"A", 0, "code"}, {"ROUND", 2, "code"}, {"SKIN", 0, "skin"}, {"BTN_OK", 0, "code"}};
    EXPECT_EQ(LocaleProblems(reference, reference, required), std::vector<std::string>{});
    EXPECT_EQ(LocaleProblems(broken, reference, required),
              (std::vector<std::string>{"missing A (used by code)",
                                        "bad format for 2 arguments: ROUND = {0}/{2}", "empty SKIN",
                                        "too long (25 characters, at most 16): BTN_OK", "unknown TYPO"}));
}

}  // namespace
}  // namespace gr
