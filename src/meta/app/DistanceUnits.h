#pragma once

// How distances are written for the player. The match measures and ranks in kilometres; only what is shown
// changes. The player's choice lives in the preference store ("distanceUnit": 0 km, 1 mi); until they choose,
// the device's region decides: miles in the United States, Liberia and Myanmar, kilometres elsewhere.
//
//   label->text = DistanceText(report.playerDistance);     // the player's unit, the locale's way of writing
//   FormatDistance(1234.5f, DistanceUnit::Kilometres)      // "1235 km": no locale, no digit grouping

#include <string>
#include <string_view>

namespace gr {

class LocalizationManager;

enum class DistanceUnit { Kilometres = 0, Miles = 1 };

inline constexpr float kKmPerMile = 1.609344f;
inline constexpr const char* kDistanceUnitPref = "distanceUnit";

// The region of a locale name as systems write it ("en_US.UTF-8", "en-US", "my_MM", "zh_Hant_TW",
// "de_DE@euro"), upper case; empty when the name has none ("fr", "C").
std::string LocaleRegion(std::string_view locale);

// Miles for the regions that still use them, kilometres for every other one and for no region at all.
DistanceUnit DefaultDistanceUnit(std::string_view locale);

// How a language writes a distance: its decimal mark, what it puts between thousands, and the two units
// around the number ("{0} km"). The defaults are the locale-free form.
struct DistanceStyle {
    std::string decimalSeparator = ".";
    std::string groupSeparator;  // empty: digits not grouped
    std::string kilometres = "{0} km";
    std::string miles = "{0} mi";
};

// "4.2 km" under ten units, "1250 mi" from there (whole numbers); a negative or non-finite distance is "-".
std::string FormatDistance(float km, DistanceUnit unit);
// The same figures written in `style`: "4,2 km", "1 250 mi".
std::string FormatDistance(float km, DistanceUnit unit, const DistanceStyle& style);
// The current locale's style (its NUMBER_* and UNIT_* texts); the default style without a locale.
DistanceStyle LocaleDistanceStyle(const LocalizationManager* l10n);
// A distance the way the player reads it: the preferred unit in the current locale's style.
std::string DistanceText(float km);

// The stored choice, or the device's default (SystemLanguages' locale name) before one is stored.
DistanceUnit PreferredDistanceUnit();
void SetPreferredDistanceUnit(DistanceUnit unit);

}  // namespace gr
