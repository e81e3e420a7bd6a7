#pragma once

// The key lookup, usable with any locale (the localization manager asks it with its current one):
//
//   LocalizationUtils::Localize(locale, "")        -> ""          (nothing asked, even without a locale)
//   LocalizationUtils::Localize(nullptr, "rank_1") -> "#####"     (no locale chosen)
//   LocalizationUtils::Localize(locale, "rank_1")  -> "1st"
//   LocalizationUtils::Localize(locale, "abc")     -> "#abc#"     (a key the locale lacks)
//
// The markers contain no braces, so a formatted lookup passes them through unchanged.

#include <string>
#include <string_view>

namespace gr {

struct LocaleDef;

class LocalizationUtils {
public:
    static constexpr std::string_view noLocale = "#####";
    static constexpr std::string_view empty = "";

    static std::string Localize(const LocaleDef* locale, std::string_view key);
};

}  // namespace gr
