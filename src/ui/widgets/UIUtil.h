#pragma once

// Small text helpers the screens share.
//
//   rank->SetText(UIUtil::AddOrdinal(player.Rank()));   // "1st", "22nd", "113th"; "1er", "22e" in French

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/localization/LocalizationManager.h"

namespace gr {

class UIUtil {
public:
    // A place in the player's language, through the ordinal keys (TextKeys::rank_1 ...). Places below 1 are
    // not places: the number as it is.
    static std::string AddOrdinal(std::int64_t num);

    // `key` in the player's language; the key itself while no localization manager exists (tools, tests).
    static std::string Localized(std::string_view key);
    template <class... Args>
    static std::string LocalizedFormat(std::string_view key, const Args&... args) {
        if (const LocalizationManager* l10n = LocalizationManager::Instance())
            return l10n->LocalizeFormat(key, args...);
        return std::string(key);
    }
};

}  // namespace gr
