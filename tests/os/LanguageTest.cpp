// The device language: locale names as systems write them, and the environment in gettext's order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SystemLanguage.h"
#include "platform/os/SystemLanguageReaders.h"

namespace gr {
namespace {

// The language code decides, in either case and with "_" or "-" after it; encoding and modifier
// are ignored. Chinese is the one language here whose result depends on script or region: "zh"
// alone stays Chinese, CN or Hans gives Simplified, TW or Hant gives Traditional. "fra_FR" shows
// that the whole code must match, not just its first two letters.
TEST(SystemLanguage, FromLocaleNames) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"fr", SystemLanguage::French},
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"EN_us", SystemLanguage::English},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh_Hant_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // the script names it before the region
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"tlh", SystemLanguage::Unknown},     // not a listed language
        {"fra_FR", SystemLanguage::Unknown},  // three letters: no listed code
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(SystemLanguageFromLocale(locale), language) << '"' << locale << '"';
}

// The names are C strings, so EXPECT_STREQ compares their text; EXPECT_EQ would compare pointers.
TEST(SystemLanguage, NamesAreTheEnumerationsNames) {
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    EXPECT_STREQ(SystemLanguageName(static_cast<SystemLanguage>(43)), "Unknown");
    // Pins two numeric values, so adding or moving an enumerator ahead of them fails here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
}

TEST(SystemLanguage, CurrentIsTheInstalledSourceOrUnknown) {
    // The installed source is shared by the whole process, so the test remembers it and puts it
    // back.
    const ISystemLanguage* const before = SystemLanguages::Installed();
    SystemLanguages::Install(nullptr);
    EXPECT_EQ(SystemLanguages::Current(), SystemLanguage::Unknown);
    FixedSystemLanguage french(SystemLanguage::French);
    SystemLanguages::Install(&french);
    EXPECT_EQ(SystemLanguages::Current(), SystemLanguage::French);
    // The French source is a local object: the old one has to be back in place before it goes out
    // of scope.
    SystemLanguages::Install(before);
}

// Sets the four variables for one case and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    // Copies each value into a string, because the pointer from getenv may not survive a later
    // setenv. An unset variable is kept as nullopt, distinct from one set to empty text.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs after a failed check too, so later tests see the original environment.
    ~LocaleEnvironment() override {
        for (size_t i = 0; i < saved.size(); ++i) Set(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    // Null removes the variable, since setenv needs a real string.
    static void Set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    // One entry for each of kNames, in the same order; the destructor pairs them by index.
    std::vector<std::optional<std::string>> saved;
};

TEST_F(LocaleEnvironment, ReadInGettextsOrder) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        SystemLanguage expected;
    };
    // The locale is the first non-empty one of LC_ALL, LC_MESSAGES and LANG. Unless it is C or
    // POSIX, the first entry of LANGUAGE then overrides it: "pl:en" over "de_DE.UTF-8" gives
    // Polish. With LC_ALL at "POSIX", the German LANG is never reached and the result is Unknown.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::German},
        {nullptr, nullptr, "it_IT", "de_DE.UTF-8", SystemLanguage::Italian},
        {nullptr, "es_ES", "it_IT", "de_DE.UTF-8", SystemLanguage::Spanish},
        {nullptr, "", "", "de_DE", SystemLanguage::German},  // empty counts as unset
        {"pl:en", nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::Polish},
        {"pl:en", nullptr, nullptr, "C.UTF-8", SystemLanguage::Unknown},  // LANGUAGE is ignored under C
        {"pl:en", "POSIX", nullptr, "de_DE", SystemLanguage::Unknown},
        {":fr", nullptr, nullptr, "de_DE", SystemLanguage::German},  // no first entry: the locale
    };
    // One reader serves all the cases, so Language() has to look at the environment on each call
    // and not keep an earlier answer.
    EnvironmentSystemLanguage environment;
    for (const Case& c : cases) {
        // All four variables are set or removed for each case, so nothing is left over from the
        // row before or from the machine.
        Set("LANGUAGE", c.language);
        Set("LC_ALL", c.all);
        Set("LC_MESSAGES", c.messages);
        Set("LANG", c.lang);
        EXPECT_EQ(environment.Language(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.all ? c.all : "-") << ' '
            << (c.messages ? c.messages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace gr
