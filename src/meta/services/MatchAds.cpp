/*
 * Fills the match's two hooks with lambdas that call the publisher SDK, or clears both when there
 * is no SDK.
 */
#include "meta/services/MatchAds.h"

#include "platform/publisher/PublisherSdk.h"

namespace gr {

void MatchAds::Install(MatchHooks& hooks, PublisherSdk* sdk) {
    if (!sdk) {
        hooks.showInterstitial = nullptr;
        hooks.onGamePlayed = nullptr;
        return;
    }
    hooks.showInterstitial = [sdk](std::function<void()> onDone) {
        sdk->ShowInterstitial(std::move(onDone), false);
    };
    hooks.onGamePlayed = [sdk] { sdk->GamePlayed(); };
}

}  // namespace gr
