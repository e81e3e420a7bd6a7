/*
 * Looks up skins in the loaded catalogue and converts rarities to and from the names used in the
 * data.
 */
#include "meta/customizables/MetaDef.h"

namespace gr {

// The pointer aims into playerSkins, so it is valid as long as this MetaDef lives and its list is
// not changed.
const PlayerSkinDef* MetaDef::FindSkin(std::string_view name) const {
    for (const PlayerSkinDef& skin : playerSkins)
        if (skin.name == name) return &skin;
    return nullptr;
}

std::vector<const PlayerSkinDef*> MetaDef::SkinPointers() const {
    std::vector<const PlayerSkinDef*> skins;
    skins.reserve(playerSkins.size());
    for (const PlayerSkinDef& skin : playerSkins) skins.push_back(&skin);
    return skins;
}

const char* PlayerSkinRarityName(PlayerSkinRarity rarity) {
    switch (rarity) {
        case PlayerSkinRarity::COMMON:
            return "COMMON";
        case PlayerSkinRarity::RARE:
            return "RARE";
        case PlayerSkinRarity::LEGENDARY:
            return "LEGENDARY";
        case PlayerSkinRarity::CHEST_ROOM:
            return "CHEST_ROOM";
    }
    // Reached for a value outside the enumeration.
    return "?";
}

std::optional<PlayerSkinRarity> ParsePlayerSkinRarity(std::string_view name) {
    // Compares with PlayerSkinRarityName, so the spelling is kept in one place; a new rarity must
    // join this list too. Case counts: "rare" gives nullopt.
    for (PlayerSkinRarity r : {PlayerSkinRarity::COMMON, PlayerSkinRarity::RARE, PlayerSkinRarity::LEGENDARY,
                               PlayerSkinRarity::CHEST_ROOM}) {
        if (name == PlayerSkinRarityName(r)) return r;
    }
    return std::nullopt;
}

}  // namespace gr
