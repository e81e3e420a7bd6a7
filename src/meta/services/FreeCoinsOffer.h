#pragma once

// What the shop's free-coins button does, without the button: a rewarded video named "shopFreeCoins", and
// the free coins for each video watched to the end.
//
//   FreeCoinsOffer offer(publisher, metaDef.freeCoinsRv, [&](int coins) { app.WinCurrencies(coins); });
//   button.SetActive(offer.CanShow());
//   button.onClick += [&] { offer.OnClick(); };
//   offer.onUnavailable += [&] { button.SetActive(false); };   // after a reward, when no video is left
//
// A video that ends after the offer is gone gives nothing and calls nothing.

#include <functional>
#include <memory>

#include "platform/engine/Event.h"

namespace gr {

class PublisherSdk;

class FreeCoinsOffer {
public:
    // sdk outlives the offer. Without winCurrencies (no application controller) the offer is never shown.
    FreeCoinsOffer(PublisherSdk* sdk, int freeCoinsRv, std::function<void(int coins)> winCurrencies);
    ~FreeCoinsOffer();
    FreeCoinsOffer(const FreeCoinsOffer&) = delete;
    FreeCoinsOffer& operator=(const FreeCoinsOffer&) = delete;

    int Coins() const { return freeCoinsRv; }
    bool CanShow() const;
    void OnClick();

    // After a reward, when CanShow() has turned false.
    Event<> onUnavailable;

private:
    PublisherSdk* sdk;
    int freeCoinsRv;
    std::function<void(int)> winCurrencies;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace gr
