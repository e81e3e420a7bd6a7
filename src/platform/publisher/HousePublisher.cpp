/*
 * Plays timed house videos on an unscaled clock and answers each ad request through one queue or
 * one running video. A show request either fills the single video slot with its callback, or is
 * queued with the outcome that refused it. Update delivers the queue first, then ends a video
 * whose time has run; CloseVideo can end one earlier. Both endings meet in EndVideo, which stamps
 * the times that later interstitial pacing reads. Awake has to run before pacing means anything,
 * since it sets the session start and makes sure a configuration is in place.
 */
#include "platform/publisher/HousePublisher.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Time.h"

namespace gr {

const char* HouseVideoKindName(HouseVideoKind kind) {
    return kind == HouseVideoKind::Rewarded ? "rewarded" : "interstitial";
}

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Watched:
            return "watched";
        case AdOutcome::Shown:
            return "shown";
        case AdOutcome::Closed:
            return "closed";
        case AdOutcome::Unavailable:
            return "unavailable";
        case AdOutcome::Paced:
            return "paced";
        case AdOutcome::Busy:
            return "busy";
    }
    // Reached only by a value outside the enumerators, since each of the six returns above.
    return "unknown";
}

HousePublisher::HousePublisher() = default;
HousePublisher::HousePublisher(PublisherConfig config) : given(std::move(config)) {}
HousePublisher::~HousePublisher() = default;

double HousePublisher::Now() const {
    return Time::unscaledTimeAsDouble();
}

double HousePublisher::SessionTime() const {
    return Now() - sessionStart;
}

void HousePublisher::Awake() {
    sessionStart = Now();
    // A Configure call made before Awake wins, then the configuration handed to the constructor,
    // and only without either is the file read.
    if (!configured) Configure(given ? std::move(*given) : PublisherConfigLoader::Load());
    given.reset();
}

void HousePublisher::Configure(PublisherConfig newConfig) {
    config = std::move(newConfig);
    configured = true;
    runningTests.clear();
    // Passes a copy, so the filtering moves strings out of that copy and config.runningTests stays
    // as loaded.
    SetRunningAbTests(config.runningTests);
    LoadCohort();
}

void HousePublisher::LoadCohort() {
    // Presence of the key decides, not its content: a stored cohort is taken as it is and the
    // configured one is then ignored.
    if (Preferences::HasKey(kCohortKey)) {
        cohort = Preferences::GetString(kCohortKey);
        return;
    }
    cohort = config.newPlayerCohort;
    // A new player keeps the cohort given at the first run even if the shipped default changes later.
    if (!cohort.empty()) Preferences::SetString(kCohortKey, cohort);
}

void HousePublisher::SetPlayerCohort(std::string_view value) {
    cohort = std::string(value);
    Preferences::SetString(kCohortKey, cohort);
}

void HousePublisher::SetRunningAbTests(std::vector<std::string> tests) {
    std::vector<std::string> kept;
    for (std::string& test : tests) {
        // Keeps the first occurrence of each name in the given order: {"A", "", "A", "B"} becomes
        // {"A", "B"}.
        if (test.empty() || std::find(kept.begin(), kept.end(), test) != kept.end()) continue;
        kept.push_back(std::move(test));
    }
    runningTests = std::move(kept);
}

// ---- Rewarded videos

bool HousePublisher::IsRewardedVideoAvailable() const {
    return config.rewardedVideo.available && !video.showing;
}

void HousePublisher::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view placement) {
    const std::string name(placement);
    // Listeners hear of every request, including one about to be refused, and the video state is
    // tested only after they have run.
    onAdRequested.Invoke(HouseVideoKind::Rewarded, name);
    if (video.showing || !config.rewardedVideo.available) {
        // Busy takes precedence over Unavailable when both hold. The callback waits in the queue
        // because the interface promises it is never called from inside this function.
        Pending p{HouseVideoKind::Rewarded, name,    video.showing ? AdOutcome::Busy : AdOutcome::Unavailable,
                  std::move(onComplete),    nullptr, nullptr};
        queue.push_back(std::move(p));
        return;
    }
    video = HouseVideo{true, HouseVideoKind::Rewarded, name, config.rewardedVideo.duration,
                       config.rewardedVideo.duration};
    videoStart = Now();
    videoRewardedDone = std::move(onComplete);
    // Only the callback matching the kind on screen may be set; the other slot is emptied.
    videoInterstitialDone = nullptr;
    ++rewardedShown;
}

// ---- Interstitials ---------------------------------------------------------------------------------------

void HousePublisher::SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween,
                                                         int gamesBetween, int delayAfterRewarded) {
    conditions = InterstitialConditions{std::max(0, delayBeforeFirst), std::max(0, delayBetween),
                                        std::max(0, gamesBetween), std::max(0, delayAfterRewarded)};
}

bool HousePublisher::InterstitialAllowedNow() const {
    if (video.showing || !config.interstitial.available) return false;
    const double now = Now();
    // Closing a rewarded video early starts this delay too. With conditions 45, 45, 1, 5 and a
    // rewarded video ended at second 58, a request at 60 is refused (2 < 5), while one at 63
    // passes and, if it is the first interstitial, is allowed because 63 >= 45.
    if (anyRewarded && now - lastRewardedEnd < conditions.delayAfterRewarded) return false;
    if (!anyInterstitial) return now - sessionStart >= conditions.delayBeforeFirst;
    return now - lastInterstitialEnd >= conditions.delayBetween;
}

void HousePublisher::ShowInterstitial(std::function<void()> onClosed, bool ignorePacing) {
    onAdRequested.Invoke(HouseVideoKind::Interstitial, std::string());
    // Paced is the starting assumption; the first two branches replace it, so the reported reason
    // is Busy before Unavailable before Paced.
    AdOutcome refused = AdOutcome::Paced;
    bool show = true;
    if (video.showing) {
        refused = AdOutcome::Busy;
        show = false;
    } else if (!config.interstitial.available) {
        refused = AdOutcome::Unavailable;
        show = false;
    } else if (!ignorePacing && !InterstitialAllowedNow()) {
        show = false;
    }
    if (!show) {
        queue.push_back(Pending{HouseVideoKind::Interstitial, std::string(), refused, nullptr,
                                std::move(onClosed), nullptr});
        return;
    }
    video = HouseVideo{true, HouseVideoKind::Interstitial, std::string(), config.interstitial.duration,
                       config.interstitial.duration};
    videoStart = Now();
    videoInterstitialDone = std::move(onClosed);
    videoRewardedDone = nullptr;
    // Counted from the moment the interstitial appears, whereas delayBetween runs from its end.
    gamesSinceInterstitial = 0;
    ++interstitialsShown;
}

void HousePublisher::GamePlayed() {
    ++gamesPlayed;
    ++gamesSinceInterstitial;
}

// ---- The video panel

HouseVideo HousePublisher::Video() const {
    // Works on a copy: the stored remaining keeps the full duration, and the time left is derived
    // on each call. Two seconds into a 5 second video gives 3 left and a Progress() of 0.4.
    HouseVideo state = video;
    if (state.showing) {
        const float elapsed = static_cast<float>(Now() - videoStart);
        state.remaining = std::max(0.0f, state.duration - elapsed);
    }
    return state;
}

void HousePublisher::CloseVideo() {
    if (!video.showing) return;
    // With automatic completion off, a video can stay up past its duration, and closing it then
    // still counts as run to the end.
    EndVideo(Now() - videoStart >= video.duration);
}

void HousePublisher::EndVideo(bool ranItsCourse) {
    // Everything needed later is taken into locals before the slot is reset, because a callback
    // may start another video and overwrite these members.
    const HouseVideo ended = video;
    auto rewardedDone = std::move(videoRewardedDone);
    auto interstitialDone = std::move(videoInterstitialDone);
    // A moved-from std::function has an unspecified state, so both are emptied explicitly.
    videoRewardedDone = nullptr;
    videoInterstitialDone = nullptr;
    video = HouseVideo{};
    const double now = Now();
    AdOutcome outcome;
    if (ended.kind == HouseVideoKind::Rewarded) {
        anyRewarded = true;
        // Stamped before any callback runs, so an interstitial requested from the reward callback
        // already meets delayAfterRewarded.
        lastRewardedEnd = now;
        outcome = ranItsCourse ? AdOutcome::Watched : AdOutcome::Closed;
    } else {
        anyInterstitial = true;
        lastInterstitialEnd = now;
        outcome = ranItsCourse ? AdOutcome::Shown : AdOutcome::Closed;
    }
    // The panel is gone before the game hears of it, so a callback may ask for the next video at once. The
    // listeners hear of the result before the game acts on it (a reward's coins come after it in the log).
    onAdCompleted.Invoke(ended.kind, ended.placement, outcome);
    if (ended.kind == HouseVideoKind::Rewarded) {
        if (rewardedDone) rewardedDone(outcome == AdOutcome::Watched);
    } else if (interstitialDone) {
        interstitialDone();
    }
}

void HousePublisher::Deliver(Pending p) {
    // A consent answer raises no ad event; its kind and outcome are mere fillers that are not
    // read.
    if (p.isConsent) {
        if (p.consentDone) p.consentDone(p.consentAnswer);
        return;
    }
    onAdCompleted.Invoke(p.kind, p.placement, p.outcome);
    if (p.kind == HouseVideoKind::Rewarded) {
        // A queued rewarded request never played, so its answer is always false.
        if (p.rewardedDone) p.rewardedDone(false);
    } else if (p.interstitialDone) {
        p.interstitialDone();
    }
}

void HousePublisher::Update() {
    // Requests made by these callbacks wait for the next frame.
    std::vector<Pending> due;
    // Swapping leaves the member queue empty, so callbacks can append to it without disturbing the
    // loop over due.
    due.swap(queue);
    for (Pending& p : due) Deliver(std::move(p));
    // Tested after the deliveries, so a video started by one of those callbacks is measured from
    // its own start time.
    if (video.showing && autoComplete && Now() - videoStart >= video.duration) EndVideo(true);
}

void HousePublisher::OnDestroy() {
    // Drops waiting answers and the running video without calling back or raising onAdCompleted.
    queue.clear();
    videoRewardedDone = nullptr;
    videoInterstitialDone = nullptr;
    video = HouseVideo{};
}

// ---- Game notices

void HousePublisher::AddNotice(GameNotice notice) {
    // Once 256 are held, the next notice pushes out the oldest, while the started and finished
    // counters keep the full totals.
    notices.push_back(notice);
    while (notices.size() > kKeptNotices) notices.pop_front();
    onGameNotice.Invoke(notices.back());
}

void HousePublisher::GameStarted(std::string_view levelName) {
    ++gamesStarted;
    AddNotice(GameNotice{GameNotice::Type::Started, std::string(levelName), false, 0.0f});
}

void HousePublisher::GameFinished(bool won, float score, std::string_view levelName) {
    ++gamesFinished;
    AddNotice(GameNotice{GameNotice::Type::Finished, std::string(levelName), won, score});
}

// ---- Banner, cross-promotion, consent

void HousePublisher::ShowBanner() {
    bannerVisible = true;
}
void HousePublisher::HideBanner() {
    bannerVisible = false;
}
void HousePublisher::ShowCrossPromo() {
    crossPromoVisible = true;
}
void HousePublisher::HideCrossPromo() {
    crossPromoVisible = false;
}
void HousePublisher::ShowConsentBanner() {
    ++consentBannerShows;
}
void HousePublisher::ShowConsentSettings() {
    ++consentSettingsShows;
}

void HousePublisher::IsConsentApplicable(std::function<void(bool)> onAnswer) {
    // Answered through the queue like a refused ad, so the caller gets it from Update. The answer
    // is fixed here, and a later Configure does not alter it.
    Pending p{HouseVideoKind::Interstitial, std::string(), AdOutcome::Shown, nullptr, nullptr,
              std::move(onAnswer)};
    p.isConsent = true;
    p.consentAnswer = config.consentApplies;
    queue.push_back(std::move(p));
}

}  // namespace gr
