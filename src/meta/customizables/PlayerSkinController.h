#pragma once

// The player skins as customizables: the catalogue is MetaDef::playerSkins, the state SavedData::playerSkins,
// making one current dresses the player (the match's SetPlayerSkin), and purchases are paid by the
// application controller.
//
//   PlayerSkinController skins(saves, metaDef,
//                              [&] (const PlayerSkinDef& s) { core->SetPlayerSkin(&s); },
//                              [&] (const SavedDataTUCost& c) { return TryPayCost(c); });
//   skins.ApplyCurrent();                        // at every return to the menu
//
// The controller keeps the metaDef alive (its skins are referred to by address); without one the catalogue
// is empty.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "actors/contestants/PlayerSkinDef.h"
#include "meta/customizables/CustomizableController.h"
#include "meta/customizables/MetaDef.h"

namespace gr {

class PlayerSkinController : public CustomizableController<PlayerSkinDef, PlayerSkinData> {
public:
    PlayerSkinController(SavedDataController& savedDataController, std::shared_ptr<const MetaDef> metaDef,
                         ApplyDelegate applyDelegate, PayDelegate payDelegate);

private:
    std::shared_ptr<const MetaDef> metaDef;
};

// The localization key of a skin's name: "skin_" + skinId, the whole key lower-cased by the invariant rules
// (whatever the player's locale: "I" gives "i"), for Latin, Greek and Cyrillic letters in UTF-8.
std::string PlayerSkinLocKey(std::string_view skinId);

// The skin's name in the player's language, through the localization service's lookup.
std::string GetLocalizedName(const PlayerSkinDef& skin,
                             const std::function<std::string(std::string_view key)>& localize);
// The same through the scene's localization manager ("#####" without one).
std::string GetLocalizedName(const PlayerSkinDef& skin);

}  // namespace gr
