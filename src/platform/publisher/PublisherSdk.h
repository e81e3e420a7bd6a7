#pragma once

// The publisher SDK as the game sees it: ads (rewarded videos, interstitials and their pacing, banner),
// cross-promotion, privacy consent, game started / played / finished notices, and the player's A/B cohort.
//
//   PublisherSdk& sdk = ...;                                   // chosen by the app (HousePublisher here)
//   if (sdk.IsRewardedVideoAvailable())
//       sdk.ShowRewardedVideo([](bool watched) { if (watched) GiveReward(); }, "shopFreeCoins");
//   sdk.ShowInterstitial([] { ContinueFlow(); });              // called back whether shown or not
//   sdk.SetInterstitialAdsDisplayConditions(45, 45, 1, 5);
//   sdk.GamePlayed();  sdk.GameStarted("level_1");  sdk.GameFinished(true, 41, "level_1");
//   std::string cohort = sdk.GetPlayerCohort();                // empty: no cohort
//
// Every completion function is called exactly once, on the frame thread, never from inside the call that
// handed it over (so a caller's flow is never re-entered mid-way), also when no ad could be shown.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

// The four integers of the interstitial pacing, in the order SetInterstitialAdsDisplayConditions takes them.
// The delays are minimums; a games count never brings an interstitial sooner.
struct InterstitialConditions {
    int delayBeforeFirst = 0;    // seconds of the session at least before the first interstitial
    int delayBetween = 0;        // seconds at least from the end of one interstitial to the next
    int gamesBetween = 0;        // the most games that should go by without an interstitial
    int delayAfterRewarded = 0;  // seconds at least after a rewarded video before an interstitial

    bool operator==(const InterstitialConditions&) const = default;
};

class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;

    // ---- Rewarded videos -------------------------------------------------------------------------------
    virtual bool IsRewardedVideoAvailable() const = 0;
    // onComplete(true) only for a video watched to the end. An empty placement means "no name".
    virtual void ShowRewardedVideo(std::function<void(bool watched)> onComplete,
                                   std::string_view placement = {}) = 0;

    // ---- Interstitials ---------------------------------------------------------------------------------
    // onClosed when the interstitial is closed or was not shown (pacing, no fill, another video on screen).
    // ignorePacing shows it whatever the pacing says; the game always passes false.
    virtual void ShowInterstitial(std::function<void()> onClosed, bool ignorePacing = false) = 0;
    virtual void SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween, int gamesBetween,
                                                     int delayAfterRewarded) = 0;
    // One game played, for the pacing's games count.
    virtual void GamePlayed() = 0;

    // ---- Game notices ----------------------------------------------------------------------------------
    virtual void GameStarted(std::string_view levelName) = 0;
    virtual void GameFinished(bool won, float score, std::string_view levelName) = 0;

    // ---- Banner, cross-promotion, privacy consent -------------------------------------------------------
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowCrossPromo() = 0;
    virtual void HideCrossPromo() = 0;
    virtual void ShowConsentBanner() = 0;
    virtual void ShowConsentSettings() = 0;
    // onAnswer(true) when privacy consent applies to this player.
    virtual void IsConsentApplicable(std::function<void(bool applies)> onAnswer) = 0;

    // ---- A/B cohort --------------------------------------------------------------------------------------
    // Empty: the player has no cohort.
    virtual std::string GetPlayerCohort() const = 0;
    virtual std::vector<std::string> GetRunningAbTests() const = 0;
    // Kept across runs; an empty cohort clears it.
    virtual void SetPlayerCohort(std::string_view cohort) = 0;
    // Replaces the list of running tests (the debug cohort switch adds the cohort it forces). Empty names
    // and repeats are dropped.
    virtual void SetRunningAbTests(std::vector<std::string> tests) = 0;
};

}  // namespace gr
