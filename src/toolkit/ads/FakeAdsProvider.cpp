/*
 * Plays ads by opening scene panels: readiness is whether the matching reference holds a panel,
 * and both show methods go through ShowOn.
 */
#include "toolkit/ads/FakeAdsProvider.h"

#include <utility>

namespace gr {

namespace {

void ShowOn(UIFakeVideoAd* panel, AdCallback callback) {
    if (panel != nullptr) {
        // The panel takes over the callback and with it the duty to answer.
        panel->Show(std::move(callback));
    } else if (callback) {
        callback(AdResult::Failed);
    }
}

}  // namespace

bool FakeAdsProvider::InterstitialReady() {
    return static_cast<bool>(fakeVideoAdObj);
}

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) {
    ShowOn(fakeVideoAdObj.Get(), std::move(callback));
}

bool FakeAdsProvider::RewardedReady() {
    return static_cast<bool>(fakeRewardedVideoAdObj);
}

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) {
    ShowOn(fakeRewardedVideoAdObj.Get(), std::move(callback));
}

}  // namespace gr
