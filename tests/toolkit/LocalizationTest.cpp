// Localized lookups: the markers for a missing locale or key, composite formats and the warning for a bad
// one, the choice of locale from the device language, the live texts, and the reading of the locale files.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/ui/Text.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/localization/TextWrapper.h"

namespace gr {
namespace {

// Builds a locale directly in memory, past the loader and its checks. The caller shares ownership,
// so a test can still change the locale or compare its address after it has gone into a list.
std::shared_ptr<LocaleDef> MakeLocale(SystemLanguage language, std::string code,
                                      std::vector<std::pair<std::string, std::string>> texts) {
    auto locale = std::make_shared<LocaleDef>();
    locale->language = language;
    locale->languageCode = std::move(code);
    for (auto& [key, text] : texts) locale->keys.Set(key, text);
    return locale;
}

// Keeps the given order, which carries meaning: the first locale is the fallback, and the first of
// two with the same language wins.
std::shared_ptr<const LocalesList> MakeList(std::vector<std::shared_ptr<LocaleDef>> locales) {
    auto list = std::make_shared<LocalesList>();
    for (auto& l : locales) list->locales.push_back(l);
    return list;
}

// Each key serves a case: ROUND takes two arguments, BAD asks for a third one that its test does
// not pass, BRACE never closes its placeholder, and EMPTY is a present key with no text.
std::shared_ptr<LocaleDef> English() {
    return MakeLocale(
        SystemLanguage::English, "EN",
        {{"PLAY", "Play"}, {"ROUND", "{0}/{1}"}, {"BAD", "{2}"}, {"BRACE", "{0"}, {"EMPTY", ""}});
}
// Every call makes a new locale, so a test may change the one it got without touching another.
std::shared_ptr<LocaleDef> French() {
    return MakeLocale(SystemLanguage::French, "FR", {{"PLAY", "Jouer"}, {"ROUND", "Manche {0} sur {1}"}});
}
std::shared_ptr<LocaleDef> German() {
    return MakeLocale(SystemLanguage::German, "DE", {{"PLAY", "Spielen"}});
}

// The device language for one test, put back afterwards.
class DeviceLanguage {
public:
    // Members are initialized in the order of their declaration and before the body, so the
    // provider installed until now is read before this one takes its place.
    explicit DeviceLanguage(SystemLanguage language) : fixed(language), before(SystemLanguages::Installed()) {
        SystemLanguages::Install(&fixed);
    }
    // The body of a destructor runs before the members go, so the global pointer stops naming the
    // fixed provider while that still exists.
    ~DeviceLanguage() { SystemLanguages::Install(before); }

private:
    FixedSystemLanguage fixed;
    // Borrowed, not owned: the earlier provider has to outlive this object.
    const ISystemLanguage* before;
};

// ---- Lookup ---------------------------------------------------------------------------------------------

TEST(Localization, LookupMarkersAndTexts) {
    // The cases hold plain pointers into this locale, so it is kept in a variable for the whole
    // test.
    const auto english = English();
    struct Case {
        const LocaleDef* locale;
        std::string key;
        std::string expected;
    };
    // The first row fixes the order of the checks: the empty key is answered before the locale is
    // looked at, or it would show the marker for a missing locale.
    const Case cases[] = {
        {nullptr, "", ""},           // nothing asked: nothing shown, even without a locale
        {english.get(), "", ""},     //
        {nullptr, "PLAY", "#####"},  // no locale chosen
        {english.get(), "PLAY", "Play"},
        {english.get(), "EMPTY", ""},  // a text may be empty on purpose
        {english.get(), "abc", "#abc#"},
        {english.get(), "play", "#play#"},  // keys are compared exactly
        {english.get(), "PLAY ", "#PLAY #"},
    };
    // The quotes in the failure message make a trailing blank visible, as in the key with a space
    // after PLAY.
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected) << '"' << c.key << '"';
    // A locale whose table was never filled counts as chosen, so the answer is the marker for a
    // missing key and not the one for a missing locale.
    const LocaleDef noTable;
    EXPECT_EQ(LocalizationUtils::Localize(&noTable, "PLAY"), "#PLAY#");
}

// ---- Composite formats ----------------------------------------------------------------------------------

TEST(CompositeFormat, PlaceholdersAlignmentsAndFormats) {
    struct Case {
        std::string format;
        std::vector<FormatArg> args;
        // No value means that the whole format is refused; there is no partly filled result.
        std::optional<std::string> expected;
    };
    // The number format applies before the alignment: 5 with D2 becomes 05, then width 3 adds one
    // blank in front. D3 counts digits without the sign, so -7 gives -007. A width only pads, so
    // 12345 stays whole in a width of 2. Blanks may follow the index but not precede it, and an
    // index too large for 32 bits must be refused, not wrapped round to a small one.
    const std::vector<Case> cases = {
        {"{0}/{1}", {3, 10}, "3/10"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {7}, "77"},
        {"no placeholder", {}, "no placeholder"},
        {"unused {0}", {1, 2}, "unused 1"},
        {"{{0}} {0}", {5}, "{0} 5"},
        {"}}{{", {}, "}{"},
        {"[{0,4}]", {7}, "[   7]"},
        {"[{0,-4}]", {7}, "[7   ]"},
        {"[{0, 3 }]", {"é"}, "[  é]"},  // width in characters, not bytes
        {"[{0,2}]", {12345}, "[12345]"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:N0}", {1234}, "1234"},    // other formats: plain decimal
        {"{0:D2}", {"text"}, "text"},  // formats apply to numbers only
        {"{0 }", {1}, "1"},
        {"{0,3:D2}", {5}, " 05"},
        {"{-5}", {}, std::nullopt},
        {"{2}", {1, 2}, std::nullopt},  // past the last argument
        {"{0}", {}, std::nullopt},
        {"{0", {1}, std::nullopt},
        {"0}", {1}, std::nullopt},
        {"{}", {1}, std::nullopt},
        {"{a}", {1}, std::nullopt},
        {"{ 0}", {1}, std::nullopt},
        {"{0,}", {1}, std::nullopt},
        {"{0,x}", {1}, std::nullopt},
        {"{0:D{2}", {1}, std::nullopt},
        {"{99999999999}", {1}, std::nullopt},
        {"{0,10001}", {1}, std::nullopt},  // wider than any screen: a typo
    };
    for (const Case& c : cases) EXPECT_EQ(FormatComposite(c.format, c.args), c.expected) << c.format;
    // The lowest 64-bit value has no positive counterpart, so code that negates it before printing
    // the digits would overflow. It is written as a subtraction because the literal
    // 9223372036854775808 does not fit a signed 64-bit type.
    EXPECT_EQ(FormatComposite("{0}", {static_cast<std::int64_t>(-9223372036854775807LL - 1)}),
              "-9223372036854775808");
}

// ---- The manager ----------------------------------------------------------------------------------------

TEST(Localization, FormattedLookupWarnsOnABadFormatAndShowsTheTextAsItIs) {
    LogCapture log;
    Scene scene;
    DeviceLanguage device(SystemLanguage::English);
    auto* manager = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(MakeList({English()}));
    // Drops whatever the creation logged, so that the counts below cover the lookups alone.
    log.Clear();
    EXPECT_EQ(manager->LocalizeFormat("ROUND", 3, 10), "3/10");
    EXPECT_EQ(manager->LocalizeFormat("PLAY"), "Play");
    EXPECT_EQ(manager->LocalizeFormat("MISSING", 1), "#MISSING#");  // markers carry no braces
    EXPECT_EQ(log.Lines().size(), 0u);

    // Two arguments fill the indexes 0 and 1, so {2} cannot be served. The lookup then returns the
    // raw text and logs one warning that names the key.
    EXPECT_EQ(manager->LocalizeFormat("BAD", 1, 2), "{2}");
    EXPECT_EQ(manager->LocalizeFormat("BRACE", 1), "{0");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Locale key BAD does not match the required format",
                                        "Locale key BRACE does not match the required format"}));

    // Passing null takes the locale away again, which brings back the marker for no locale even
    // though the list still holds English.
    manager->TestLocale(nullptr);
    log.Clear();
    EXPECT_EQ(manager->LocalizeFormat("ROUND", 1, 2), "#####");
    EXPECT_EQ(manager->Localize(""), "");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(Localization, LanguageChoiceFromTheDevice) {
    struct Case {
        const char* name;
        SystemLanguage device;
        // The argument for SetLanguage; Unknown stands for no wish and hands the choice to the
        // device.
        SystemLanguage asked;
        std::vector<std::shared_ptr<LocaleDef>> locales;
        std::string expectedCode;
        std::vector<std::string> info;
    };
    // The info line appears just when no locale matches, and it names the wanted language first
    // and the fallback second. A device that itself reports Unknown matches nothing and so ends at
    // the first locale too.
    const Case cases[] = {
        {"served", SystemLanguage::French, SystemLanguage::French, {English(), French()}, "FR", {}},
        {"not served: the first",
         SystemLanguage::French,
         SystemLanguage::French,
         {English(), German()},
         "EN",
         {"No specific locale found for languageFrench. Using default : English"}},
        {"default is the first, not English",
         SystemLanguage::Thai,
         SystemLanguage::Thai,
         {German(), English()},
         "DE",
         {"No specific locale found for languageThai. Using default : German"}},
        {"unknown asks the device",
         SystemLanguage::French,
         SystemLanguage::Unknown,
         {English(), French()},
         "FR",
         {}},
        {"asked over the device",
         SystemLanguage::French,
         SystemLanguage::German,
         {English(), French(), German()},
         "DE",
         {}},
        {"unknown device",
         SystemLanguage::Unknown,
         SystemLanguage::Unknown,
         {English(), French()},
         "EN",
         {"No specific locale found for languageUnknown. Using default : English"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        DeviceLanguage device(c.device);
        // With false the manager picks no locale at creation. The listener and the log capture set
        // up below therefore see the one choice made by SetLanguage and nothing earlier.
        auto* manager =
            scene.CreateObject("L10n")->AddComponent<LocalizationManager>(MakeList(c.locales), false);
        int changes = 0;
        Subscription s = manager->OnLangChanged.Subscribe([&changes] { ++changes; });
        LogCapture log;
        manager->SetLanguage(c.asked);
        // The next line goes through this pointer, so a missing locale has to end the test here.
        ASSERT_NE(manager->CurrentLocale(), nullptr);
        EXPECT_EQ(manager->CurrentLocale()->languageCode, c.expectedCode);
        EXPECT_EQ(log.Texts(LogLevel::Info), c.info);
        EXPECT_EQ(changes, 1);
    }
}

TEST(Localization, TwoLocalesOfOneLanguageTheFirstWins) {
    Scene scene;
    DeviceLanguage device(SystemLanguage::French);
    auto second = French();
    // The two French locales would otherwise look alike; the changed code tells which one was
    // picked.
    second->languageCode = "FR2";
    auto* manager = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(
        MakeList({English(), French(), second}));
    EXPECT_EQ(manager->CurrentLocale()->languageCode, "FR");
}

TEST(Localization, CreationPicksTheDeviceLanguageOnlyWhenAsked) {
    Scene scene;
    DeviceLanguage device(SystemLanguage::French);
    auto* automatic =
        scene.CreateObject("A")->AddComponent<LocalizationManager>(MakeList({English(), French()}));
    EXPECT_EQ(automatic->Localize("PLAY"), "Jouer");
    // Removes the first manager at once, so the one made next is alone in the scene.
    Object::DestroyImmediate(automatic->gameObject());

    auto* manual =
        scene.CreateObject("B")->AddComponent<LocalizationManager>(MakeList({English(), French()}), false);
    EXPECT_EQ(manual->CurrentLocale(), nullptr);
    // The list is there but nothing has been chosen, so even a key that both locales have gives
    // the marker until SetLanguage is called.
    EXPECT_EQ(manual->Localize("PLAY"), "#####");
    manual->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(manual->Localize("PLAY"), "Play");
}

TEST(Localization, EmptyListLogsAnErrorAndLeavesNoLocale) {
    // The capture has to stand before the manager is made, because the error is logged during
    // creation.
    LogCapture log;
    Scene scene;
    DeviceLanguage device(SystemLanguage::English);
    auto* manager = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(MakeList({}));
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"No locale defined"});
    EXPECT_EQ(manager->CurrentLocale(), nullptr);
    int changes = 0;
    Subscription s = manager->OnLangChanged.Subscribe([&changes] { ++changes; });
    // The locale is null before and after this call, so listeners have nothing to react to.
    manager->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(changes, 0) << "no change of locale, no event";
    EXPECT_EQ(manager->Localize("PLAY"), "#####");

    // A manager made without a list must come up as well, again with no locale.
    auto* none = scene.CreateObject("None")->AddComponent<LocalizationManager>();
    EXPECT_EQ(none->CurrentLocale(), nullptr);
}

TEST(Localization, DebugRowListsTheLocalesAndSwitches) {
    Scene scene;
    DeviceLanguage device(SystemLanguage::English);
    auto french = French();
    auto* manager =
        scene.CreateObject("L10n")->AddComponent<LocalizationManager>(MakeList({English(), french}));
    // The row is a snapshot: its current flags keep the values of this moment, so the check after
    // the switch draws a new row instead of reading this one.
    LocalizationManager::DebugRow row = manager->DrawDebug();
    EXPECT_EQ(row.label, "Lang :");
    ASSERT_EQ(row.buttons.size(), 2u);
    EXPECT_EQ(row.buttons[0].label, "EN");
    EXPECT_TRUE(row.buttons[0].current);
    EXPECT_EQ(row.buttons[1].label, "FR");
    EXPECT_FALSE(row.buttons[1].current);
    // A button carries the language to pass on; drawing the row changes nothing by itself, and the
    // switch is left to the caller.
    manager->SetLanguage(row.buttons[1].language);
    EXPECT_TRUE(manager->DrawDebug().buttons[1].current);

    // Goes back to English before the listener is added, so that the switch to French below is a
    // real change and the only one counted.
    manager->SetLanguage(SystemLanguage::English);
    int changes = 0;
    Subscription s = manager->OnLangChanged.Subscribe([&changes] { ++changes; });
    // The locale is not told which manager to use, yet the manager in the scene takes over this
    // very object, as the compared addresses show, and raises its event once.
    french->Test();
    EXPECT_EQ(manager->CurrentLocale(), french.get());
    EXPECT_EQ(changes, 1);
}

// ---- Live texts -----------------------------------------------------------------------------------------

TEST(LocalizedText, FollowsEveryChangeOfLanguage) {
    Scene scene;
    DeviceLanguage device(SystemLanguage::English);
    auto* manager =
        scene.CreateObject("L10n")->AddComponent<LocalizationManager>(MakeList({English(), French()}));

    // The order of the components matters: the wrapper looks for its texts when it is created and
    // does so only once, so the Text has to be there before it.
    auto label = [&scene](const char* name, std::string key) {
        GameObject* go = scene.CreateObject(name);
        Text* text = go->AddComponent<Text>();
        go->AddComponent<TextWrapper>();
        go->AddComponent<LocalizedText>(std::move(key));
        return text;
    };
    Text* play = label("Play", "PLAY");
    Text* missing = label("Missing", "NOPE");
    Text* blank = label("Blank", "");
    // A new text is empty already; the leftover shows that an empty key really writes an empty
    // string and is not just skipped.
    blank->text = "left over";
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(play->text, "Play");
    EXPECT_EQ(missing->text, "#NOPE#");
    EXPECT_EQ(blank->text, "");

    manager->SetLanguage(SystemLanguage::French);
    EXPECT_EQ(play->text, "Jouer") << "re-applied at once, not at the next frame";

    LocalizedText* localized = play->gameObject()->GetComponent<LocalizedText>();
    // The new key takes effect at once, without a tick. Live texts use the plain lookup, so the
    // placeholders of ROUND stay in the shown text.
    localized->ChangeKey("ROUND");
    EXPECT_EQ(play->text, "Manche {0} sur {1}");

    // Destroyed while still listening for language changes, so the next switch would reach a dead
    // component if it stayed subscribed.
    Object::DestroyImmediate(missing->gameObject());
    manager->SetLanguage(SystemLanguage::English);  // a destroyed text is no longer called
    // The changed key survives the switch: it is the English text of ROUND, not of PLAY.
    EXPECT_EQ(play->text, "{0}/{1}");

    GameObject* bare = scene.CreateObject("NoWrapper");
    auto* orphan = bare->AddComponent<LocalizedText>("PLAY");
    scene.Tick(1.0f / 60.0f);
    orphan->SetText("ignored");  // without a wrapper nothing is written, nothing breaks
    EXPECT_FALSE(orphan->text);
}

TEST(TextWrapper, WritesEveryActiveTextBelowFoundOnce) {
    Scene scene;
    GameObject* root = scene.CreateObject("Title");
    Text* own = root->AddComponent<Text>();
    GameObject* shadow = scene.CreateObject("Shadow");
    shadow->transform()->SetParent(root->transform(), false);
    Text* shadowText = shadow->AddComponent<Text>();
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->transform()->SetParent(root->transform(), false);
    // Switched off before the wrapper is made, since the search at creation decides which texts
    // are in the list.
    hidden->SetActive(false);
    Text* hiddenText = hidden->AddComponent<Text>();

    auto* wrapper = root->AddComponent<TextWrapper>();
    EXPECT_TRUE(wrapper->autoFindDone);
    wrapper->SetText("Victory!");
    EXPECT_EQ(own->text, "Victory!");
    EXPECT_EQ(shadowText->text, "Victory!");
    EXPECT_EQ(hiddenText->text, "") << "inactive texts are skipped";
    EXPECT_EQ(wrapper->GetText(), "Victory!");
    // The text on the wrapper's own object comes ahead of those on its children.
    EXPECT_EQ(wrapper->FirstText(), own);

    GameObject* later = scene.CreateObject("Later");
    later->transform()->SetParent(root->transform(), false);
    Text* laterText = later->AddComponent<Text>();
    // The list is not renewed: a text added below the root after the search stays empty, while
    // those found earlier are still written.
    wrapper->SetText("Again");
    EXPECT_EQ(laterText->text, "") << "the texts are found once";
    EXPECT_EQ(shadowText->text, "Again");

    GameObject* manual = scene.CreateObject("Manual");
    Text* manualText = manual->AddComponent<Text>();
    auto* off = manual->AddComponent<TextWrapper>();
    // Found at creation already; a wrapper authored without the search starts from its own list.
    off->autoFind = false;
    off->uiTexts.clear();
    off->autoFindDone = false;
    off->SetText("by hand");
    EXPECT_EQ(manualText->text, "") << "with autoFind off only the listed texts are written";
    // A text put into the list by hand is written by the next SetText, with no search involved.
    off->uiTexts.emplace_back(manualText);
    off->SetText("listed");
    EXPECT_EQ(manualText->text, "listed");
}

// ---- Locale files ---------------------------------------------------------------------------------------

LocaleFiles InMemory(std::map<std::string, std::string> files) {
    // The reader outlives this call and may be copied, so the map sits behind a shared pointer
    // that each copy of the function holds.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(files));
    LocaleFiles out;
    // Paths are matched exactly as the list spells them, and a path without an entry gives no
    // value, which the loader reports as a file not found.
    out.readText = [shared](const std::string& rel) -> std::optional<std::string> {
        auto it = shared->find(rel);
        if (it == shared->end()) return std::nullopt;
        return it->second;
    };
    return out;
}

// Keys and texts are two lists paired by position, so B belongs to {0}b. The loader accepts the
// field _about, though it refuses other names it does not know. The number 10 is read as English,
// and 14 in the next text as French.
constexpr const char* kEnglish =
    R"({"_about": "x", "language": 10, "languageCode": "EN", "keys": {"keys": ["A", "B"], "values": ["a", "{0}b"]}})";
constexpr const char* kFrench =
    R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A"], "values": ["à"]}})";

TEST(LocalesLoader, ReadsTheListInOrder) {
    // The list names French first while the map sorts en.json ahead of fr.json, so the checked
    // order can only come from locales.json.
    LocalesListResult result = LocalesLoader::Load(InMemory({
        {"locales.json", R"({"locales": ["locales/fr.json", "locales/en.json"]})"},
        {"locales/en.json", kEnglish},
        {"locales/fr.json", kFrench},
    }));
    ASSERT_TRUE(result) << result.error();
    const LocalesList& list = *result.value();
    ASSERT_EQ(list.locales.size(), 2u);
    EXPECT_EQ(list.locales[0]->language, SystemLanguage::French);
    EXPECT_EQ(list.locales[0]->languageCode, "FR");
    EXPECT_EQ(LocalizationUtils::Localize(list.locales[0].get(), "A"), "à");
    EXPECT_EQ(list.locales[1]->language, SystemLanguage::English);
    // The loader leaves placeholders as they are; they are filled at lookup, when the arguments
    // are known.
    EXPECT_EQ(LocalizationUtils::Localize(list.locales[1].get(), "B"), "{0}b");
    EXPECT_EQ(list.locales[1]->keys.Count(), 2u);

    // An empty list loads without an error here; the manager is the one that logs "No locale
    // defined" for it.
    LocalesListResult empty = LocalesLoader::Load(InMemory({{"locales.json", R"({"locales": []})"}}));
    ASSERT_TRUE(empty) << "no locale is the game's own failure to report, at run time";
    EXPECT_TRUE(empty.value()->locales.empty());
}

TEST(LocalesLoader, BadLocaleFilesSayWhatAndWhere) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Errors give the file, then the path to the field with list positions from 0, so the second
    // "A" in A, B, A is /keys/keys/2. Syntax errors give a column counted from 1: the first object
    // is 74 characters long, a blank follows, and the stray x is column 76. The value 43 lies just
    // past the last allowed language. An unknown field is refused even when all the needed ones
    // are present, which brings a misspelled name to light.
    const Case cases[] = {
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": [], "values": []}} x)",
         "data/fr.json: expected JSON: syntax error at line 1, column 76"},
        {R"([])", "data/fr.json: expected an object"},
        {R"({"languageCode": "FR", "keys": {"keys": [], "values": []}})",
         "data/fr.json: /language: missing, expected an integer from 0 to 42"},
        {R"({"language": 43, "languageCode": "FR", "keys": {"keys": [], "values": []}})",
         "data/fr.json: /language: expected an integer from 0 to 42"},
        {R"({"language": "French", "languageCode": "FR", "keys": {"keys": [], "values": []}})",
         "data/fr.json: /language: expected an integer from 0 to 42"},
        {R"({"language": 14, "languageCode": "", "keys": {"keys": [], "values": []}})",
         "data/fr.json: /languageCode: expected a non-empty string"},
        {R"({"language": 14, "languageCode": "FR"})",
         "data/fr.json: /keys: missing, expected an object with the lists keys and values"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"A": "a"}})",
         "data/fr.json: /keys/keys: missing, expected an array of strings"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A", "B"], "values": ["a"]}})",
         "data/fr.json: /keys: there are 2 keys and 1 texts: each key needs its text"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A", "B", "A"], "values": ["a", "b", "c"]}})",
         "data/fr.json: /keys/keys/2: the key \"A\" is given twice"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A", ""], "values": ["a", "b"]}})",
         "data/fr.json: /keys/keys/1: expected a non-empty string"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A"], "values": [3]}})",
         "data/fr.json: /keys/values/0: expected a string"},
        {R"({"language": 14, "languageCode": "FR", "keys": {"keys": ["A"], "values": ["a"], "extra": 1}})",
         "data/fr.json: /keys/extra: unknown field"},
        {R"({"language": 14, "languageCode": "FR", "langage": 3, "keys": {"keys": [], "values": []}})",
         "data/fr.json: /langage: unknown field"},
    };
    for (const Case& c : cases) {
        // The path only labels the messages; the text to parse is passed in directly and no file
        // is read.
        DefResult<LocaleDef> result = LocalesLoader::ParseLocale(c.text, "data/fr.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error(), c.error) << c.text;
    }
}

TEST(LocalesLoader, BadListsSayWhatAndWhere) {
    struct Case {
        // The files the loader can see, by their path relative to the data folder; the messages
        // put data/ in front.
        std::map<std::string, std::string> files;
        std::string error;
    };
    // A fault in the list itself is reported against locales.json with the position of the entry,
    // a fault inside a locale against that locale's own file. When two files share a language, the
    // later one is blamed and the message names the earlier, as with uk.json and en.json.
    const Case cases[] = {
        {{}, "data/locales.json: file not found"},
        {{{"locales.json", R"({"locale": []})"}},
         "data/locales.json: /locales: missing, expected an array of strings"},
        {{{"locales.json", R"({"locales": ["locales/en.json", "locales/en.json"]})"},
          {"locales/en.json", kEnglish}},
         "data/locales.json: /locales/1: \"locales/en.json\" is listed twice"},
        {{{"locales.json", R"({"locales": ["locales/en.json", "locales/de.json"]})"},
          {"locales/en.json", kEnglish}},
         "data/locales.json: /locales/1: file not found: data/locales/de.json"},
        {{{"locales.json", R"({"locales": ["locales/en.json", "locales/uk.json"]})"},
          {"locales/en.json", kEnglish},
          {"locales/uk.json", kEnglish}},
         "data/locales/uk.json: /language: English is already the language of locales/en.json"},
        {{{"locales.json", R"({"locales": ["locales/fr.json"]})"},
          {"locales/fr.json", R"({"language": 14})"}},
         "data/locales/fr.json: /languageCode: missing, expected a non-empty string"},
    };
    for (const Case& c : cases) {
        LocalesListResult result = LocalesLoader::Load(InMemory(c.files));
        ASSERT_FALSE(result) << c.error;
        EXPECT_EQ(result.error(), c.error);
    }
}

// Cuts a good file at each length from 0 up to one short of the whole. The closing brace is the
// last character, so none of these pieces is a complete object and each has to be refused with an
// error.
TEST(LocalesLoader, AnyBytesGiveAResultNeverAThrow) {
    const std::string good = kEnglish;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        DefResult<LocaleDef> result = LocalesLoader::ParseLocale(good.substr(0, cut), "data/en.json");
        EXPECT_FALSE(result) << cut;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the file name.
        EXPECT_EQ(result.error().rfind("data/en.json: ", 0), 0u) << result.error();
    }
    // The uncut text passes, which shows that the failures above come from the cuts and not from
    // the sample.
    EXPECT_TRUE(LocalesLoader::ParseLocale(good, "data/en.json"));
}

}  // namespace
}  // namespace gr
