#pragma once

// The meta game's authored definition (data/meta.json, MetaDefLoader.h): the player skins with their
// rarities and prices, the gacha, the free-coins reward and the planet props. Loaded once, read-only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "actors/contestants/PlayerSkinDef.h"
#include "meta/props/UnlockPropMetaDef.h"

namespace gr {

struct RarityGachaCost {
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;
    int32_t cost = 0;
};

// The gacha: a draw of one rarity costs its entry's coins; the presentation hops stepCount times at most,
// the k-th hop (from 1) lasting stepStartDuration + (k - 1) * stepIncDuration seconds.
struct GachaDef {
    std::vector<RarityGachaCost> gachaCostPerRarity;
    int stepCount = 0;
    float stepStartDuration = 0.0f;
    float stepIncDuration = 0.0f;
};

struct MetaDef {
    int freeCoinsRv = 0;  // coins of the free-coins rewarded video
    GachaDef gachaDef;
    std::vector<PlayerSkinDef> playerSkins;  // in catalogue order; the first is the starting skin
    UnlockPropMetaDef props;
    std::vector<PlanetPropPlacement> planetProps;  // the props put on every globe

    // nullptr when no skin has that name.
    const PlayerSkinDef* FindSkin(std::string_view name) const;
    // The skins as the match's AI dresses its contestants from them (CoreController::allSkins).
    std::vector<const PlayerSkinDef*> SkinPointers() const;
};

const char* PlayerSkinRarityName(PlayerSkinRarity rarity);  // "COMMON", "RARE", "LEGENDARY", "CHEST_ROOM"
std::optional<PlayerSkinRarity> ParsePlayerSkinRarity(std::string_view name);

}  // namespace gr
