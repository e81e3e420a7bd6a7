/*
 * Runs a draw in two steps, a price check with a random pick and later a payment that grants the
 * skin, so a draw that is not confirmed costs nothing.
 */
#include "meta/customizables/PlayerSkinGacha.h"

#include <utility>

#include "toolkit/random/RandomExtensions.h"

namespace gr {

PlayerSkinGacha::PlayerSkinGacha(std::shared_ptr<const MetaDef> metaDef, PlayerSkinController& skins,
                                 SavedDataController& savedDataController, Random& random,
                                 PayDelegate payDelegate)
    : metaDef(std::move(metaDef)),
      skins(skins),
      savedDataController(savedDataController),
      random(random),
      payDelegate(std::move(payDelegate)) {}

int32_t PlayerSkinGacha::GetGachaCost(PlayerSkinRarity rarity) const {
    if (!metaDef) return 0;
    for (const RarityGachaCost& entry : metaDef->gachaDef.gachaCostPerRarity)
        if (entry.rarity == rarity) return entry.cost;
    return 0;
}

bool PlayerSkinGacha::CanDrawGacha(PlayerSkinRarity rarity) const {
    return savedDataController.SavedData().inventory.HasCost(
        SavedDataTUCost(SavedDataTUType::CURRENCY, GetGachaCost(rarity)));
}

std::vector<const PlayerSkinDef*> PlayerSkinGacha::GetGachaPool(PlayerSkinRarity rarity) const {
    std::vector<const PlayerSkinDef*> pool;
    // The pointers aim into the controller's catalogue, so they hold as long as that list does.
    for (const PlayerSkinDef& skin : skins.GetDefList())
        if (skin.rarity == rarity && !skins.IsUnlocked(skin)) pool.push_back(&skin);
    return pool;
}

const PlayerSkinDef* PlayerSkinGacha::DrawGacha(PlayerSkinRarity rarity) {
    if (!CanDrawGacha(rarity)) return nullptr;
    const std::vector<const PlayerSkinDef*> pool = GetGachaPool(rarity);
    // Checked before the event, so listeners hear of a draw that has a skin to give, and ListElem
    // gets a non-empty list.
    if (pool.empty()) return nullptr;
    onDrawGacha.Invoke(rarity);
    return RandomExtensions::ListElem(random, pool);
}

bool PlayerSkinGacha::ConfirmGacha(const PlayerSkinDef& skin) {
    const SavedDataTUCost cost(SavedDataTUType::CURRENCY, GetGachaCost(skin.rarity));
    // Without a delegate even a price of 0 is refused.
    if (!payDelegate || !payDelegate(cost)) return false;
    skins.SetUnlocked(skin);
    skins.SetCurrentValue(skin);
    // Raised last, after the skin has been unlocked and made current.
    onGachaUnlockSkin.Invoke(skin);
    return true;
}

}  // namespace gr
