/*
 * Joins the shop's buttons to the application: the free-coins offer pays through WinCurrencies,
 * and a drawn or bought skin is settled by AppController.
 */
#include "meta/screens/Shop.h"

#include "meta/app/AppController.h"
#include "meta/services/FreeCoinsOffer.h"

namespace gr {

std::unique_ptr<FreeCoinsOffer> FreeCoinsButton(AppController& app) {
    AppController* owner = &app;
    // Without a metaDef the offer is still built, with a reward of 0 coins.
    const int coins = app.metaDef ? app.metaDef->freeCoinsRv : 0;
    return std::make_unique<FreeCoinsOffer>(
        app.publisher, coins, [owner](int count) { owner->WinCurrencies(count, CoinReason::FreeCoins); });
}

const PlayerSkinDef* SkinPanel::DrawGacha(AppController& app, PlayerSkinRarity rarity,
                                          const Presentation& present) {
    const PlayerSkinDef* drawn = app.DrawGacha(rarity);
    if (drawn == nullptr) return nullptr;
    AppController* owner = &app;
    // The callback holds plain pointers, so the application and the drawn skin must both still
    // exist when the presentation confirms.
    auto confirm = [owner, drawn] { owner->ConfirmGacha(*drawn); };
    if (present)
        present(*drawn, confirm);
    else
        confirm();
    return drawn;
}

bool SkinPanel::PurchaseSkin(AppController& app, const PlayerSkinDef& skin) {
    if (!app.PurchaseSkin(skin)) return false;
    app.PlayerSkinController().SetCurrentValue(skin);
    return true;
}

}  // namespace gr
