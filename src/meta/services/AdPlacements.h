#pragma once

#include <string_view>

namespace gr {

// The placement names the game gives its rewarded videos. Change category, category selection and the
// power-up button ask for theirs without a name (an empty placement).
struct AdPlacements {
    static constexpr std::string_view ShopFreeCoins = "shopFreeCoins";
    static constexpr std::string_view Revive = "Revive";
    static constexpr std::string_view MultiplyCoins = "multiplyCoins";
    static constexpr std::string_view None = "";
};

}  // namespace gr
