/*
 * Turns a distance in kilometres into the text the player sees. DistanceText gathers the two
 * choices, the unit from PreferredDistanceUnit and the notation from LocaleDistanceStyle, and
 * hands them to FormatDistance, which converts, rounds and places the number in the unit's
 * pattern. A stored preference wins over the region read out of the device's locale name. Neither
 * choice is cached here, so a change of preference or locale shows in the next text that is built.
 */
#include "meta/app/DistanceUnits.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/TextKeys.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/localization/LocalizationManager.h"

namespace gr {

std::string LocaleRegion(std::string_view locale) {
    // Drop the encoding and modifier, then look for a two-letter (or three-digit) part after the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // The search starts at the first separator, so the language is never taken for a region: "my"
    // alone gives nothing, "my_MM" gives "MM".
    std::size_t start = locale.find_first_of("_-");
    while (start != std::string_view::npos) {
        const std::size_t end = locale.find_first_of("_-", start + 1);
        const std::string_view part = locale.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        // The exact length of two steps over script names: in "zh_Hant_TW" the part "Hant" fails
        // and "TW" is taken. The casts matter because std::isalpha is undefined for negative char
        // values.
        const bool letters = part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
                             std::isalpha(static_cast<unsigned char>(part[1]));
        if (letters) {
            std::string region(part);
            for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return region;
        }
        // The separator that closed this part opens the next one; after the last part it is npos,
        // which ends the loop.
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
    return FormatDistance(km, unit, DistanceStyle{});
}

namespace {

// Thousands of a whole number, separated by `group` (nothing between them when it is empty).
std::string GroupDigits(long long whole, const std::string& group) {
    std::string digits = std::to_string(whole);
    if (group.empty()) return digits;
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups line up from the right: 1234567 has n = 7 and
        // gets separators before i = 1 and i = 4. The i > 0 test keeps 123456 from starting with
        // one.
        if (i > 0 && (n - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}

std::string InUnit(const std::string& format, const std::string& number) {
    const std::size_t at = format.find("{0}");
    // A pattern without the placeholder is taken as a bare unit name: "km" with 5 gives "5 km".
    if (at == std::string::npos) return number + " " + format;
    return format.substr(0, at) + number + format.substr(at + 3);
}

}  // namespace

std::string FormatDistance(float km, DistanceUnit unit, const DistanceStyle& style) {
    // The finite test is needed beside the sign test: NaN compares false with everything and would
    // otherwise reach the integer conversions.
    if (!std::isfinite(km) || km < 0.0f) return "-";
    const double value = unit == DistanceUnit::Miles ? km / static_cast<double>(kKmPerMile) : km;
    // Rounded half away from zero (printf would round 120.5 to even), and before choosing the form, so 9.96
    // reads "10 km" rather than "10.0 km".
    const double tenths = std::round(value * 10.0);
    std::string number;
    if (tenths < 100.0) {
        // Whole tenths are split as integers, so the mark comes from the style alone: 4.26 gives t
        // = 43, written "4", mark, "3".
        const auto t = static_cast<long long>(tenths);
        number = std::to_string(t / 10) + style.decimalSeparator + std::to_string(t % 10);
    } else {
        // Rounds the value itself, not the tenths, to avoid rounding twice: 10.46 is 10, while
        // going through 10.5 would give 11.
        number = GroupDigits(std::llround(value), style.groupSeparator);
    }
    return InUnit(unit == DistanceUnit::Miles ? style.miles : style.kilometres, number);
}

DistanceStyle LocaleDistanceStyle(const LocalizationManager* l10n) {
    DistanceStyle style;
    if (l10n == nullptr || l10n->CurrentLocale() == nullptr) return style;
    style.decimalSeparator = l10n->Localize(TextKeys::numberDecimal);
    style.groupSeparator = l10n->Localize(TextKeys::numberGroup);
    style.kilometres = l10n->Localize(TextKeys::unitKilometres);
    style.miles = l10n->Localize(TextKeys::unitMiles);
    return style;
}

std::string DistanceText(float km) {
    return FormatDistance(km, PreferredDistanceUnit(), LocaleDistanceStyle(LocalizationManager::Instance()));
}

DistanceUnit PreferredDistanceUnit() {
    // HasKey is what tells "never chosen" from a stored 0, which means kilometres. Any stored
    // number other than 1 also reads as kilometres.
    if (Preferences::HasKey(kDistanceUnitPref))
        return Preferences::GetInt(kDistanceUnitPref) == 1 ? DistanceUnit::Miles : DistanceUnit::Kilometres;
    return DefaultDistanceUnit(SystemLanguages::CurrentLocaleName());
}

void SetPreferredDistanceUnit(DistanceUnit unit) {
    // The enumerator's number is what gets stored, so renumbering DistanceUnit would change the
    // meaning of choices already saved.
    Preferences::SetInt(kDistanceUnitPref, static_cast<int>(unit));
}

}  // namespace gr
