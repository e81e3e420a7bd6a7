/*
 * Turns locale names into languages and answers what the device's language is.
 * SystemLanguageFromLocale cuts a name down to its language code, looks it up in kCodes and leaves
 * the choice of Chinese variant to ChineseOf. The SystemLanguages functions are separate from that
 * parsing: they share one installed source and ask it afresh on each call, keeping no answer of
 * their own.
 */
#include "platform/engine/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>

namespace gr {

namespace {

// Borrowed, so the source must outlive its installation or be replaced first.
const ISystemLanguage* installed = nullptr;

// Indexed by the enumeration's numeric value, so the order here must match it: French is 14 and
// sits at index 14. A new language needs its name at the same position and a larger array size;
// too few names would leave null pointers at the end.
constexpr std::array<const char*, 43> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// Codes are compared exactly with lowercased text, so they must be written in lower case. Several
// may lead to one language, as "he" and "iw" do.
struct Code {
    const char* code;  // ISO 639-1, with the older codes some systems still report
    SystemLanguage language;
};

constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::Chinese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Simplified or Traditional from the parts after the language ("Hans", "TW", ...), when one says which.
SystemLanguage ChineseOf(const std::string& rest) {
    std::string part;
    SystemLanguage found = SystemLanguage::Chinese;
    auto judge = [&found](const std::string& p) {
        // The first part that decides wins, so a script written before a region overrules it:
        // "hant_cn" is Traditional.
        if (found != SystemLanguage::Chinese) return;
        if (p == "hans" || p == "cn" || p == "sg" || p == "my") found = SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") found = SystemLanguage::ChineseTraditional;
    };
    for (char c : rest) {
        if (c == '_' || c == '-') {
            judge(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so the loop leaves it unjudged; for "tw" alone this
    // call does all the work. Empty or unfamiliar parts change nothing.
    judge(part);
    return found;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge index here, so the single upper bound check covers both
    // ends.
    const auto index = static_cast<size_t>(language);
    return index < kNames.size() ? kNames[index] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // The encoding (".UTF-8") and the modifier ("@euro") say nothing of the language.
    const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    // With no separator this is npos and substr takes the whole name, so "fr" works as well as
    // "fr_fr".
    const size_t end = name.find_first_of("_-");
    const std::string language = name.substr(0, end);
    for (const Code& code : kCodes) {
        // The whole code must match, not a prefix: "c" and "posix" find no entry and end as
        // Unknown.
        if (language != code.code) continue;
        // For "zh_TW.UTF-8" the name is "zh_tw", end is 2 and "tw" goes to ChineseOf, giving
        // ChineseTraditional. A bare "zh" has no further parts and stays plain Chinese.
        if (code.language == SystemLanguage::Chinese && end != std::string::npos)
            return ChineseOf(name.substr(end + 1));
        return code.language;
    }
    return SystemLanguage::Unknown;
}

void SystemLanguages::Install(const ISystemLanguage* source) {
    // Replaces the former source without deleting it; the next query already uses the new one.
    installed = source;
}

const ISystemLanguage* SystemLanguages::Installed() {
    return installed;
}

SystemLanguage SystemLanguages::Current() {
    // Null is a normal state, before the first Install or after Install(nullptr), so callers need
    // no check of their own.
    return installed != nullptr ? installed->Language() : SystemLanguage::Unknown;
}

std::string SystemLanguages::CurrentLocaleName() {
    return installed != nullptr ? installed->LocaleName() : std::string();
}

}  // namespace gr
