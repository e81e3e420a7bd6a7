#pragma once

// The toolkit's ad facade: one place that asks a provider for interstitials, rewarded videos and the banner,
// and that always answers a show request, even without a provider or when nothing is ready.
//
//   AdsController ads;
//   ads.provider = &fakeProvider;                 // not owned; nullptr: every show fails at once
//   ads.ShowRewardedAd([](AdResult r) { if (r == AdResult::Finished) GiveReward(); });
//
// Log texts (information unless marked):
//   ShowVideoAd / ShowRewardedAd / ShowBanner / HideBanner   on every call
//   "No video provider defined" (error)                      any call without a provider
//   "Interstitial ad provider not ready", "Rewarded ad provider not ready", "Banner ad provider not ready"
// A show request that the provider does not take is answered AdResult::Failed before the call returns.
// (This game asks the publisher SDK directly; the facade serves the studio's other titles and tests.)

#include "toolkit/ads/AdResult.h"
#include "toolkit/ads/IAdsProvider.h"

namespace gr {

class AdsController {
public:
    IAdsProvider* provider = nullptr;

    void ShowVideoAd(AdCallback callback);
    void ShowRewardedAd(AdCallback callback);
    bool RewardedVideoReady() const;
    bool BannerReady() const;
    void ShowBanner();
    void HideBanner();
};

}  // namespace gr
