/*
 * Reports neither kind of ad as ready and answers a direct show request with Failed before
 * returning, so no caller waits.
 */
#include "toolkit/ads/MonetV3AdsProvider.h"

namespace gr {

bool MonetV3AdsProvider::InterstitialReady() {
    return false;
}

void MonetV3AdsProvider::ShowInterstitialAd(AdCallback callback) {
    if (callback) callback(AdResult::Failed);
}

bool MonetV3AdsProvider::RewardedReady() {
    return false;
}

void MonetV3AdsProvider::ShowRewardedAd(AdCallback callback) {
    if (callback) callback(AdResult::Failed);
}

}  // namespace gr
