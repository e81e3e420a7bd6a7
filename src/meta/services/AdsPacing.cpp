/*
 * Picks one of two sets of interstitial conditions by the FS_60S feature and hands it to the
 * publisher SDK.
 */
#include "meta/services/AdsPacing.h"

namespace gr {

InterstitialConditions AdsPacing::ConditionsFor(const IABFeatureSource& features) {
    if (features.IsFeatureActive(ABFeatures::FS_60S)) return InterstitialConditions{60, 60, 999, 5};
    return InterstitialConditions{45, 45, 1, 5};
}

void AdsPacing::SetInterstitialAdsDisplayConditions(PublisherSdk& sdk, const IABFeatureSource& features) {
    // Nothing is cached here, so a feature change reaches the SDK only through another call.
    const InterstitialConditions c = ConditionsFor(features);
    sdk.SetInterstitialAdsDisplayConditions(c.delayBeforeFirst, c.delayBetween, c.gamesBetween,
                                            c.delayAfterRewarded);
}

}  // namespace gr
