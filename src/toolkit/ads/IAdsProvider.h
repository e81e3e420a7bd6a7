#pragma once

// An ad network behind the toolkit's AdsController. A provider that shows something calls the callback
// once, when the ad is over; one that cannot show calls it back with AdResult::Failed. Banners are
// optional: a provider without them keeps the defaults (never ready, show and hide do nothing).

#include "toolkit/ads/AdResult.h"

namespace gr {

class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    virtual bool InterstitialReady() = 0;
    virtual void ShowInterstitialAd(AdCallback callback) = 0;
    virtual bool RewardedReady() = 0;
    virtual void ShowRewardedAd(AdCallback callback) = 0;
    virtual bool BannerReady() { return false; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
};

}  // namespace gr
