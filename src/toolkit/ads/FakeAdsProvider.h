#pragma once

// An ad provider for tests and development builds: the "ads" are UIFakeVideoAd panels of the scene.
// Interstitials are ready exactly while fakeVideoAdObj is set (and not destroyed), rewarded videos while
// fakeRewardedVideoAdObj is; showing opens that panel with the callback. A show request without its panel
// is answered AdResult::Failed at once. No banner.

#include "platform/engine/Ref.h"
#include "toolkit/ads/IAdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace gr {

class FakeAdsProvider : public IAdsProvider {
public:
    Ref<UIFakeVideoAd> fakeVideoAdObj;
    Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

    bool InterstitialReady() override;
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override;
    void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace gr
