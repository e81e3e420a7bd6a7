#pragma once

// HousePublisher: the publisher SDK of this build. Its ads are "house" videos: a video has a length, is
// on screen while it plays (the fake video panel draws Video()), and ends by itself once its time has run
// (headless runs and, unless SetAutoComplete(false), the app), or when the panel's close button calls
// CloseVideo(). Nothing is downloaded, nothing leaves the machine.
//
//   GameObject* go = scene.CreateObject("Publisher");
//   auto* sdk = go->AddComponent<HousePublisher>();   // reads data/publisher.json and the stored cohort
//   sdk->ShowRewardedVideo([](bool watched) { ... }, "Revive");
//   scene.Tick(dt);                                    // Update ends videos and delivers the callbacks
//
// Time is the engine's unscaled clock: videos and pacing run in real time, whatever the game's time scale.
//
// Pacing of interstitials (the four integers of SetInterstitialAdsDisplayConditions, negative values taken
// as 0; all zero until set). The three delays are minimums: a request is shown only when
//   - no video is on screen and interstitials are available, and
//   - at least delayAfterRewarded seconds have passed since the last rewarded video ended, and
//   - for the first one of the session: at least delayBeforeFirst seconds since the session started;
//     for the next ones: at least delayBetween seconds since the last one ended.
// gamesBetween is the most games that should go by without one: it can make an interstitial due, never
// early, and a request that the delays allow is shown anyway, so the count of GamePlayed() notices never
// decides a request here (it is kept for the tests). Games played in quick rounds thus cannot bring
// interstitials closer together than delayBetween.
// Otherwise the request is answered "not shown" at once (on the next Update), and the caller's flow goes on.
//
// Callbacks: exactly once each. Results that need no video (unavailable, paced, busy, the consent answer)
// are delivered at the next Update; a video's result when it ends. A component destroyed while a video is
// on screen drops its callbacks: the app is closing.
//
// Cohort: read from the preferences ("publisher.cohort"); a player with none stored gets the config's
// newPlayerCohort (stored when not empty). SetPlayerCohort stores it. The running tests start as the
// config's list; SetRunningAbTests replaces them for this session.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/publisher/PublisherConfig.h"
#include "platform/publisher/PublisherSdk.h"

namespace gr {

enum class HouseVideoKind { Interstitial, Rewarded };
const char* HouseVideoKindName(HouseVideoKind kind);  // "interstitial", "rewarded"

// How an ad request ended.
enum class AdOutcome {
    Watched,      // rewarded video seen to the end: reward due
    Shown,        // interstitial seen to the end
    Closed,       // a video closed before its end
    Unavailable,  // no video of that kind to show
    Paced,        // interstitial refused by the pacing
    Busy,         // another video was on screen
};
const char* AdOutcomeName(AdOutcome outcome);  // "watched", "shown", "closed", "unavailable", "paced", "busy"

// What the fake video panel shows.
struct HouseVideo {
    bool showing = false;
    HouseVideoKind kind = HouseVideoKind::Interstitial;
    std::string placement;  // empty for interstitials and unnamed rewarded videos
    float duration = 0.0f;
    float remaining = 0.0f;  // seconds left; 0 once it has run its course
    // 0 at the start, 1 at the end.
    float Progress() const { return duration > 0.0f ? 1.0f - remaining / duration : 1.0f; }
};

struct GameNotice {
    enum class Type { Started, Finished };
    Type type = Type::Started;
    std::string levelName;
    bool won = false;    // Finished only
    float score = 0.0f;  // Finished only

    bool operator==(const GameNotice&) const = default;
};

class HousePublisher : public Component, public PublisherSdk {
public:
    static constexpr const char* kCohortKey = "publisher.cohort";
    static constexpr std::size_t kKeptNotices = 256;

    HousePublisher();
    // With a configuration already read (the app refuses to start on a damaged publisher.json).
    explicit HousePublisher(PublisherConfig given);
    ~HousePublisher() override;

    // Replaces the configuration (tests; the app may load its own). Reads the stored cohort again.
    void Configure(PublisherConfig config);
    const PublisherConfig& Config() const { return config; }

    // ---- PublisherSdk ------------------------------------------------------------------------------------
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool watched)> onComplete,
                           std::string_view placement = {}) override;
    void ShowInterstitial(std::function<void()> onClosed, bool ignorePacing = false) override;
    void SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween, int gamesBetween,
                                             int delayAfterRewarded) override;
    void GamePlayed() override;
    void GameStarted(std::string_view levelName) override;
    void GameFinished(bool won, float score, std::string_view levelName) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;
    void ShowConsentBanner() override;
    void ShowConsentSettings() override;
    void IsConsentApplicable(std::function<void(bool applies)> onAnswer) override;
    std::string GetPlayerCohort() const override { return cohort; }
    std::vector<std::string> GetRunningAbTests() const override { return runningTests; }
    void SetPlayerCohort(std::string_view cohort) override;
    void SetRunningAbTests(std::vector<std::string> tests) override;

    // ---- The fake video panel
    HouseVideo Video() const;
    bool IsShowingVideo() const { return video.showing; }
    // The panel's close button. A rewarded video counts as watched (and an interstitial as shown) only when
    // it has run its course. Nothing happens without a video on screen.
    void CloseVideo();
    // Off: a video that has run its course waits on screen for CloseVideo().
    void SetAutoComplete(bool value) { autoComplete = value; }
    bool AutoComplete() const { return autoComplete; }
    void SetRewardedAvailable(bool value) { config.rewardedVideo.available = value; }
    void SetInterstitialAvailable(bool value) { config.interstitial.available = value; }

    // ---- What the game asked (tests, event log)
    const InterstitialConditions& Conditions() const { return conditions; }
    // Whether an interstitial asked for now would be shown.
    bool InterstitialAllowedNow() const;
    int GamesPlayed() const { return gamesPlayed; }
    int GamesSinceInterstitial() const { return gamesSinceInterstitial; }
    int InterstitialsShown() const { return interstitialsShown; }
    int RewardedVideosShown() const { return rewardedShown; }
    // The latest kKeptNotices game started / finished notices, oldest first.
    const std::deque<GameNotice>& GameNotices() const { return notices; }
    int GamesStartedCount() const { return gamesStarted; }
    int GamesFinishedCount() const { return gamesFinished; }
    bool BannerVisible() const { return bannerVisible; }
    bool CrossPromoVisible() const { return crossPromoVisible; }
    int ConsentBannerShows() const { return consentBannerShows; }
    int ConsentSettingsShows() const { return consentSettingsShows; }
    // Seconds of the session (unscaled), from the component's creation.
    double SessionTime() const;

    // Raised when a show request arrives, and when it has ended (shown or not), just before its callback.
    Event<HouseVideoKind, const std::string& /*placement*/> onAdRequested;
    Event<HouseVideoKind, const std::string& /*placement*/, AdOutcome> onAdCompleted;
    Event<const GameNotice&> onGameNotice;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        HouseVideoKind kind;
        std::string placement;
        AdOutcome outcome;
        std::function<void(bool)> rewardedDone;
        std::function<void()> interstitialDone;
        std::function<void(bool)> consentDone;
        bool consentAnswer = false;
        bool isConsent = false;
    };

    void LoadCohort();
    void Deliver(Pending pending);
    void EndVideo(bool ranItsCourse);
    void AddNotice(GameNotice notice);
    double Now() const;

    PublisherConfig config;
    std::optional<PublisherConfig> given;  // applied at Awake instead of reading the file
    bool configured = false;
    std::string cohort;
    std::vector<std::string> runningTests;
    InterstitialConditions conditions;
    bool autoComplete = true;

    HouseVideo video;
    double videoStart = 0.0;
    std::function<void(bool)> videoRewardedDone;
    std::function<void()> videoInterstitialDone;
    std::vector<Pending> queue;

    double sessionStart = 0.0;
    bool anyInterstitial = false;
    double lastInterstitialEnd = 0.0;
    bool anyRewarded = false;
    double lastRewardedEnd = 0.0;
    int gamesPlayed = 0;
    int gamesSinceInterstitial = 0;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    std::deque<GameNotice> notices;
    int gamesStarted = 0;
    int gamesFinished = 0;
    bool bannerVisible = false;
    bool crossPromoVisible = false;
    int consentBannerShows = 0;
    int consentSettingsShows = 0;
};

}  // namespace gr
