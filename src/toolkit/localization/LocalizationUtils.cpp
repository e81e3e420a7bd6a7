/*
 * Resolves a key in a fixed order: empty key, missing locale, then the lookup, so an empty key
 * never shows a marker.
 */
#include "toolkit/localization/LocalizationUtils.h"

#include "toolkit/localization/LocaleDef.h"

namespace gr {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
    if (key.empty()) return std::string(empty);
    if (locale == nullptr) return std::string(noLocale);
    if (const std::string* text = locale->keys.Find(std::string(key))) return *text;
    return "#" + std::string(key) + "#";
}

}  // namespace gr
