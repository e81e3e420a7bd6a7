#include "meta/app/DistanceUnits.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/engine/Preferences.h"
#include "platform/engine/SystemLanguage.h"

namespace gr {

std::string LocaleRegion(std::string_view locale) {
    // Drop the encoding and modifier, then look for a two-letter (or three-digit) part after the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::size_t start = locale.find_first_of("_-");
    while (start != std::string_view::npos) {
        const std::size_t end = locale.find_first_of("_-", start + 1);
        const std::string_view part = locale.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        const bool letters = part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
                             std::isalpha(static_cast<unsigned char>(part[1]));
        if (letters) {
            std::string region(part);
            for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return region;
        }
        start = end;
    }
    return {};
}

DistanceUnit DefaultDistanceUnit(std::string_view locale) {
    const std::string region = LocaleRegion(locale);
    return region == "US" || region == "LR" || region == "MM" ? DistanceUnit::Miles
                                                              : DistanceUnit::Kilometres;
}

std::string FormatDistance(float km, DistanceUnit unit) {
    if (!std::isfinite(km) || km < 0.0f) return "-";
    const double value = unit == DistanceUnit::Miles ? km / static_cast<double>(kKmPerMile) : km;
    const char* name = unit == DistanceUnit::Miles ? "mi" : "km";
    char text[48];
    // Rounded half away from zero (printf would round 120.5 to even), and before choosing the form, so 9.96
    // reads "10 km" rather than "10.0 km".
    const double tenths = std::round(value * 10.0);
    if (tenths < 100.0)
        std::snprintf(text, sizeof text, "%.1f %s", tenths / 10.0, name);
    else
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(std::llround(value)), name);
    return text;
}

DistanceUnit PreferredDistanceUnit() {
    if (Preferences::HasKey(kDistanceUnitPref))
        return Preferences::GetInt(kDistanceUnitPref) == 1 ? DistanceUnit::Miles : DistanceUnit::Kilometres;
    return DefaultDistanceUnit(SystemLanguages::CurrentLocaleName());
}

void SetPreferredDistanceUnit(DistanceUnit unit) {
    Preferences::SetInt(kDistanceUnitPref, static_cast<int>(unit));
}

}  // namespace gr
