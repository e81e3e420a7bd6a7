/*
 * Decides whether the quit callback runs at once or is handed to the publisher SDK's interstitial
 * to run afterwards.
 */
#include "meta/services/EndScreenAds.h"

#include "platform/publisher/PublisherSdk.h"

namespace gr {

void EndScreenAds::Leave(PublisherSdk* sdk, const IABFeatureSource& features, std::function<void()> quit) {
    if (sdk && features.IsFeatureActive(ABFeatures::FS_AT_END)) {
        sdk->ShowInterstitial([quit = std::move(quit)] {
            if (quit) quit();
        });
        return;
    }
    if (quit) quit();
}

}  // namespace gr
