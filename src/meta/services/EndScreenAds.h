#pragma once

// Leaving the victory or the game-over screen: with "Fs_At_End" on, an interstitial first and the quit in
// its callback; otherwise the quit at once.

#include <functional>

#include "core/ABFeatures.h"

namespace gr {

class PublisherSdk;

class EndScreenAds {
public:
    // Without an SDK the quit happens at once.
    static void Leave(PublisherSdk* sdk, const IABFeatureSource& features, std::function<void()> quit);
};

}  // namespace gr
