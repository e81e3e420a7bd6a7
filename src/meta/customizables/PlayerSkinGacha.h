#pragma once

// The gacha on top of the skin controller: for one rarity, pay a fixed price and get one random skin of
// that rarity that the player does not own yet. The application controller owns one and offers its
// operations (GetGachaCost, CanDrawGacha, GetGachaPool, DrawGacha, ConfirmGacha, the two events).
//
//   PlayerSkinGacha gacha(metaDef, skins, saves, random, [&] (const SavedDataTUCost& c) { return
//   TryPayCost(c); }); const PlayerSkinDef* skin = gacha.DrawGacha(PlayerSkinRarity::RARE);   // checks the
//   price, pays nothing
//   ... the panel's presentation (GachaPresentation.h) ...
//   gacha.ConfirmGacha(*skin);                                             // pays, unlocks, wears it
//
// The price is checked when drawing and paid when confirming: the draw itself changes nothing in the
// record. A rarity without a cost entry draws for free. `random` is the application controller's source
// and must outlive the gacha.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "meta/customizables/MetaDef.h"
#include "meta/customizables/PlayerSkinController.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"

namespace gr {

class PlayerSkinGacha {
public:
    using PayDelegate = std::function<bool(const SavedDataTUCost&)>;

    PlayerSkinGacha(std::shared_ptr<const MetaDef> metaDef, PlayerSkinController& skins,
                    SavedDataController& savedDataController, Random& random, PayDelegate payDelegate);

    Event<PlayerSkinRarity> onDrawGacha;
    Event<const PlayerSkinDef&> onGachaUnlockSkin;

    // The first cost entry of that rarity; 0 without one.
    int32_t GetGachaCost(PlayerSkinRarity rarity) const;
    bool CanDrawGacha(PlayerSkinRarity rarity) const;
    // The skins of that rarity not unlocked yet, in catalogue order (free skins never are in a pool).
    std::vector<const PlayerSkinDef*> GetGachaPool(PlayerSkinRarity rarity) const;
    // nullptr when the price cannot be paid or the pool is empty; otherwise raises onDrawGacha and returns
    // a skin of the pool drawn with `random`. Pays nothing.
    const PlayerSkinDef* DrawGacha(PlayerSkinRarity rarity);
    // Pays the rarity's price; when paid: unlocks the skin, makes it current, raises onGachaUnlockSkin.
    // False (nothing granted) when the payment is refused.
    bool ConfirmGacha(const PlayerSkinDef& skin);

private:
    std::shared_ptr<const MetaDef> metaDef;
    PlayerSkinController& skins;
    SavedDataController& savedDataController;
    Random& random;
    PayDelegate payDelegate;
};

}  // namespace gr
