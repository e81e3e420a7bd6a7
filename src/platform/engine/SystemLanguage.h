#pragma once

// The device's language, as the platform reports it. The values are the numbers authored locales store.
// The platform's reader lives in platform/os (the locale environment natively, the browser's language on
// the web) and the app installs it; without one the language is Unknown.
//
//   static EnvironmentSystemLanguage device;  SystemLanguages::Install(&device);   // the app
//   SystemLanguage language = SystemLanguages::Current();
//   FixedSystemLanguage french(SystemLanguage::French);  SystemLanguages::Install(&french);   // tests

#include <string>
#include <string_view>
#include <utility>

namespace gr {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// "French", "ChineseSimplified", ...; "Unknown" for a value outside the enumeration too.
const char* SystemLanguageName(SystemLanguage language);

// The language of a locale name as systems write it: "fr", "fr_FR.UTF-8", "pt-BR", "de_DE@euro", "zh-TW",
// "zh_Hans_CN" (case does not matter). Chinese is Simplified or Traditional when the region or script says
// which, plain Chinese otherwise. Unknown for "C", "POSIX", an empty name or a language not listed.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual SystemLanguage Language() const = 0;
    // The locale name the language came from ("en_US.UTF-8", "pt-BR"), for what depends on the region
    // (distance units); empty when the source has none.
    virtual std::string LocaleName() const { return {}; }
};

class SystemLanguages {
public:
    // Not owned; nullptr uninstalls.
    static void Install(const ISystemLanguage* source);
    static const ISystemLanguage* Installed();
    // The installed source's answer; Unknown without one.
    static SystemLanguage Current();
    // The installed source's locale name; empty without one.
    static std::string CurrentLocaleName();
};

// Always the same language (tests, runs that must not depend on the machine).
class FixedSystemLanguage final : public ISystemLanguage {
public:
    explicit FixedSystemLanguage(SystemLanguage language, std::string locale = {})
        : language(language), locale(std::move(locale)) {}
    SystemLanguage Language() const override { return language; }
    std::string LocaleName() const override { return locale; }

    SystemLanguage language;
    std::string locale;
};

}  // namespace gr
