#pragma once

// The slot for an engine vendor's ad service. Its SDK is not part of this build, so the provider is never
// ready and answers every show request AdResult::Failed before returning; the placements and game ids are
// kept so that a build with the SDK can be configured the same way.

#include <string>

#include "toolkit/ads/IAdsProvider.h"

namespace gr {

class MonetV3AdsProvider : public IAdsProvider {
public:
    std::string rewardedPlacementId = "rewardedVideo";
    std::string simplePlacementId = "video";
    std::string bannerPlacementId = "banner";
    std::string androidGameId;
    std::string iosGameId;
    bool debugMode = false;

    bool InterstitialReady() override;
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override;
    void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace gr
