#pragma once

// A player skin as the match uses it: the mesh it puts on a figure. The skin catalogue, its rarities and
// the gacha belong to the meta game, which extends this record.

#include <memory>
#include <string>

#include "core/CustomizableDef.h"

namespace gr {

enum class PlayerSkinRarity : int { COMMON = 0, RARE = 1, LEGENDARY = 2, CHEST_ROOM = 3 };

struct PlayerSkinDef : CustomizableDef {
    std::string mesh;
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;
};

using PlayerSkinDefPtr = std::shared_ptr<const PlayerSkinDef>;

}  // namespace gr
