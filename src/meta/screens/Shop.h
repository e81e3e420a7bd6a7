#pragma once

// What the shop's buttons do, without the shop: the skin panels and their free-coins video button call these
// (the headless bot taps their buttons).
//
//   std::unique_ptr<FreeCoinsOffer> freeCoins = FreeCoinsButton(app);
//   freeCoinsButton.SetActive(freeCoins->CanShow());  freeCoinsButton.onClick += [&] { freeCoins->OnClick();
//   };
//
//   const PlayerSkinDef* drawn = SkinPanel::DrawGacha(app, rarity, [&](const PlayerSkinDef& skin,
//                                                                      std::function<void()> confirm) {
//       panel.StartRoutine(...presentation..., then confirm());    // the draw is paid only then
//   });
//   if (drawn == nullptr) gachaButtonAnim.SetTrigger("TooExpensive");

#include <functional>
#include <memory>

#include "actors/contestants/PlayerSkinDef.h"

namespace gr {

class AppController;
class FreeCoinsOffer;

// The free-coins video button bound to the application: each video watched to the end banks
// MetaDef::freeCoinsRv coins ("freeCoins"). The offer must not outlive the application.
std::unique_ptr<FreeCoinsOffer> FreeCoinsButton(AppController& app);

struct SkinPanel {
    // Plays the gacha's presentation of the drawn skin and calls confirm() at its end.
    using Presentation = std::function<void(const PlayerSkinDef& drawn, std::function<void()> confirm)>;

    // DrawGacha: a skin of that rarity drawn, or nullptr when the draw cannot be paid or none is left (the
    // panel shows "TooExpensive"). Nothing is paid until the confirmation, which pays, unlocks and equips the
    // skin; without a presentation (no panel to show it on) it is confirmed at once.
    static const PlayerSkinDef* DrawGacha(AppController& app, PlayerSkinRarity rarity,
                                          const Presentation& present = {});
    // OnPurchaseSkin: the skin bought with coins, then equipped; false (nothing changed) when it is not for
    // sale or not affordable.
    static bool PurchaseSkin(AppController& app, const PlayerSkinDef& skin);
};

}  // namespace gr
