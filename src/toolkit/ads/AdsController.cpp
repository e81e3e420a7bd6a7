/*
 * Passes show requests to the provider when it exists and reports itself ready, and otherwise logs
 * why not. Readiness is asked afresh on each request, so nothing is cached here and the provider
 * can be swapped between calls. The readiness queries themselves log nothing.
 */
#include "toolkit/ads/AdsController.h"

#include <utility>

#include "platform/engine/Log.h"

namespace gr {

namespace {

constexpr const char* kNoProvider = "No video provider defined";

void Answer(const AdCallback& callback, AdResult result) {
    // Calling an empty std::function throws, hence the test.
    if (callback) callback(result);
}

}  // namespace

void AdsController::ShowVideoAd(AdCallback callback) {
    Log::Info("ShowVideoAd");
    if (provider == nullptr) {
        Log::Error(kNoProvider);
        Answer(callback, AdResult::Failed);
    } else if (provider->InterstitialReady()) {
        // The callback is moved to the provider, which from here on has to answer it; this method
        // must not use it again.
        provider->ShowInterstitialAd(std::move(callback));
    } else {
        Log::Info("Interstitial ad provider not ready");
        Answer(callback, AdResult::Failed);
    }
}

void AdsController::ShowRewardedAd(AdCallback callback) {
    Log::Info("ShowRewardedAd");
    if (provider == nullptr) {
        Log::Error(kNoProvider);
        Answer(callback, AdResult::Failed);
    } else if (provider->RewardedReady()) {
        provider->ShowRewardedAd(std::move(callback));
    } else {
        Log::Info("Rewarded ad provider not ready");
        Answer(callback, AdResult::Failed);
    }
}

bool AdsController::RewardedVideoReady() const {
    return provider != nullptr && provider->RewardedReady();
}

bool AdsController::BannerReady() const {
    return provider != nullptr && provider->BannerReady();
}

void AdsController::ShowBanner() {
    Log::Info("ShowBanner");
    if (provider == nullptr) {
        Log::Error(kNoProvider);
    } else if (provider->BannerReady()) {
        // Banners have no callback, so a refusal shows only in the log.
        provider->ShowBanner();
    } else {
        Log::Info("Banner ad provider not ready");
    }
}

void AdsController::HideBanner() {
    Log::Info("HideBanner");
    if (provider == nullptr) {
        Log::Error(kNoProvider);
    } else {
        // Asks no readiness, so hiding still reaches a provider that has no banner ready to show.
        provider->HideBanner();
    }
}

}  // namespace gr
