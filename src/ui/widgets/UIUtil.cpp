/*
 * Turns a text key or a place in a ranking into words through the LocalizationManager singleton.
 * The manager is looked up again on each call, and its absence gives a fallback string: the key
 * itself, or a fixed text for a place.
 */
#include "ui/widgets/UIUtil.h"

#include "core/TextKeys.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace gr {

std::string UIUtil::Localized(std::string_view key) {
    if (const LocalizationManager* l10n = LocalizationManager::Instance()) return l10n->Localize(key);
    return std::string(key);
}

std::string UIUtil::AddOrdinal(std::int64_t num) {
    // Tested before the manager is looked up, so 0 or -4 come out as digits even without one.
    if (num <= 0) return std::to_string(num);
    const LocalizationManager* l10n = LocalizationManager::Instance();
    if (l10n == nullptr) return std::string(LocalizationUtils::noLocale);
    if (num == 1) return l10n->Localize(TextKeys::rank_1);
    if (num == 2) return l10n->Localize(TextKeys::rank_2);
    if (num == 3) return l10n->Localize(TextKeys::rank_3);
    // English says 11th, 12th, 13th (and 111th...), not 11st: the teens come before the last digit.
    const std::int64_t lastTwo = num % 100;
    // 12 and 112 both leave 12 and stop here; 122 leaves 22 and goes on to its last digit, 2.
    if (lastTwo >= 11 && lastTwo <= 13) return l10n->LocalizeFormat(TextKeys::rank_mod_100__11_12_13, num);
    switch (num % 10) {
        case 1:
            return l10n->LocalizeFormat(TextKeys::rank_end_with_1, num);
        case 2:
            return l10n->LocalizeFormat(TextKeys::rank_end_with_2, num);
        case 3:
            return l10n->LocalizeFormat(TextKeys::rank_end_with_3, num);
        default:
            return l10n->LocalizeFormat(TextKeys::rank_x, num);
    }
}

}  // namespace gr
