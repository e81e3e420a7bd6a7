#pragma once

#include <cstdint>
#include <string>

namespace gr {

// Base of every definition the player can buy or unlock (categories here, skins in the meta layer).
// The saved state refers to a customizable by `name`, the authored definition's own name.
struct CustomizableDef {
    std::string name;
    int64_t purchaseCost = 0;  // coins; 0 means free
    std::string thumbnail;     // picture path under data/, empty for none

    int64_t GetPurchaseCost() const { return purchaseCost; }
};

}  // namespace gr
