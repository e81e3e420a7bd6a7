#pragma once

// The interstitial pacing the game asks for: 60 s before the first, 60 s between two, 999 games, 5 s after
// a rewarded video with "FS_60s" on; 45, 45, 1, 5 otherwise. Sent at start-up and after a cohort change.

#include "core/ABFeatures.h"
#include "platform/publisher/PublisherSdk.h"

namespace gr {

class AdsPacing {
public:
    static InterstitialConditions ConditionsFor(const IABFeatureSource& features);
    static void SetInterstitialAdsDisplayConditions(PublisherSdk& sdk, const IABFeatureSource& features);
};

}  // namespace gr
