/*
 * Shows a rewarded video on a click and pays the coins once it is watched, with a shared flag
 * guarding the pending callback against the offer's destruction.
 */
#include "meta/services/FreeCoinsOffer.h"

#include <utility>

#include "meta/services/AdPlacements.h"
#include "platform/publisher/PublisherSdk.h"

namespace gr {

FreeCoinsOffer::FreeCoinsOffer(PublisherSdk* sdk, int freeCoinsRv, std::function<void(int)> winCurrencies)
    : sdk(sdk), freeCoinsRv(freeCoinsRv), winCurrencies(std::move(winCurrencies)) {}

FreeCoinsOffer::~FreeCoinsOffer() {
    *alive = false;
}

bool FreeCoinsOffer::CanShow() const {
    return winCurrencies && sdk && sdk->IsRewardedVideoAvailable();
}

void FreeCoinsOffer::OnClick() {
    if (!sdk) return;
    // The callback holds only a weak reference to the flag, so once the offer is destroyed it
    // returns before touching this.
    std::weak_ptr<bool> token = alive;
    sdk->ShowRewardedVideo(
        [this, token](bool watched) {
            const auto live = token.lock();
            if (!live || !*live || !watched) return;
            if (winCurrencies) winCurrencies(freeCoinsRv);
            if (!CanShow()) onUnavailable.Invoke();
        },
        AdPlacements::ShopFreeCoins);
}

}  // namespace gr
