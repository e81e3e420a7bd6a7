/*
 * Finds the user's locale in environment variables, where the first non-empty one in a fixed order
 * wins. LocaleName returns that string unparsed, while Language converts it to a SystemLanguage
 * and lets LANGUAGE override it.
 */
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/os/SystemLanguageReaders.h"

namespace gr {

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string EnvironmentSystemLanguage::LocaleName() const {
    // The region comes from the locale itself (LANGUAGE lists languages, often without one).
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const std::string_view locale = Variable(name);
        if (!locale.empty()) return std::string(locale);
    }
    return {};
}

SystemLanguage EnvironmentSystemLanguage::Language() const {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(name);
        if (!locale.empty()) break;
    }
    // Tested before LANGUAGE is read, so a plain C locale, or "C.UTF-8", ignores that list.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return SystemLanguageFromLocale(locale);
    }
    const std::string_view preferred = Variable("LANGUAGE");
    // "de:en" gives "de"; without a colon, find returns npos and substr keeps the whole string.
    const std::string_view first = preferred.substr(0, preferred.find(':'));
    if (!first.empty()) return SystemLanguageFromLocale(first);
    return SystemLanguageFromLocale(locale);
}

}  // namespace gr
