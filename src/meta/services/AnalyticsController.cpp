/*
 * Turns match events into analytics and publisher calls. Attach sends the build version and
 * subscribes to four events of the match controller; the listeners read the controller's current
 * state and pass plain values to the Report methods, which do the sending. The subscriptions
 * vector both holds the listeners and serves as the attached flag, so clearing it in Detach allows
 * a later Attach.
 */
#include "meta/services/AnalyticsController.h"

#include <cmath>
#include <limits>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "match/CoreController.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/util/VersionUtils.h"

namespace gr {

// Indices count from 0 and names from 1: index 0 gives "level_1", index 41 gives "level_42".
std::string AnalyticsController::LevelName(std::int64_t levelIdx) {
    // In unsigned arithmetic: the last level index plus one is past the signed range.
    if (levelIdx >= 0) return "level_" + std::to_string(static_cast<std::uint64_t>(levelIdx) + 1);
    // Adding one to a negative index cannot overflow, so signed arithmetic is enough here and
    // keeps the sign: -3 gives "level_-2".
    return "level_" + std::to_string(levelIdx + 1);
}

// Casting NaN or a value outside the int range to int is undefined, so those cases are settled
// before the cast: 41.9 gives 41, -2.7 gives -2, 3e9 gives 2147483647.
int AnalyticsController::TrackedScore(float rankingValue) {
    if (std::isnan(rankingValue)) return 0;
    // Compared as double because a float cannot hold the largest int: 2147483647 would round up to
    // 2147483648.
    const double t = std::trunc(static_cast<double>(rankingValue));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

void AnalyticsController::Start() {
    Attach();
}

void AnalyticsController::OnDestroy() {
    Detach();
}

void AnalyticsController::Attach() {
    // Without this a second call would subscribe again and each event would be reported twice.
    if (Attached()) return;
    if (analytics) {
        const VersionData v = version ? *version : VersionUtils::GetVersionData();
        analytics->SetBuildVersion(v.GetVersionName());
    }
    CoreController* core = coreGame.Get();
    if (!core) {
        Log::Warning(this, "AnalyticsController has no match controller to listen to");
        // The component stays unattached, so a later Attach, once coreGame is set, tries again and
        // sends the build version a second time.
        return;
    }
    // The listeners capture this, so they must be dropped before the component goes; OnDestroy
    // does it through Detach.
    subscriptions.push_back(core->onGameStarted.Subscribe([this] { OnGameStarted(); }));
    subscriptions.push_back(core->onGameWon.Subscribe([this] { OnGameWon(); }));
    subscriptions.push_back(core->onGameOver.Subscribe([this] { OnGameOver(); }));
    subscriptions.push_back(core->onPlayerValidatePosition.Subscribe([this] { OnPlayerValidatePosition(); }));
}

void AnalyticsController::Detach() {
    subscriptions.clear();
}

float AnalyticsController::PlayerRankingValue() const {
    CoreController* core = coreGame.Get();
    Opponent* player = core ? core->PlayerOpponent.Get() : nullptr;
    // A missing controller, player or rank counts as a ranking value of 0, so the end of a match
    // is still reported.
    return player && player->Rank ? player->Rank->RankingValue() : 0.0f;
}

void AnalyticsController::OnGameStarted() {
    if (CoreController* core = coreGame.Get()) ReportGameStarted(core->CurrentLevelIdx);
}

void AnalyticsController::OnGameWon() {
    if (CoreController* core = coreGame.Get()) ReportGameWon(core->CurrentLevelIdx, PlayerRankingValue());
}

void AnalyticsController::OnGameOver() {
    if (CoreController* core = coreGame.Get()) ReportGameOver(core->CurrentLevelIdx, PlayerRankingValue());
}

void AnalyticsController::OnPlayerValidatePosition() {
    CoreController* core = coreGame.Get();
    if (!core) return;
    Opponent* player = core->PlayerOpponent.Get();
    GeoTargetMarker* target = core->CurrentTarget.Get();
    if (!player || !target) return;
    const float distance = player->LastGuessDistance;
    const DistanceStep* band = core->def ? core->def->GetDistanceStep(distance) : nullptr;
    ReportValidation(target->name(), distance, band);
}

void AnalyticsController::ReportGameStarted(std::int64_t levelIdx) {
    if (publisher) publisher->GameStarted(LevelName(levelIdx));
    if (analytics) analytics->ProgressionEvent(ProgressionStatus::Start, kProgression);
}

void AnalyticsController::ReportGameWon(std::int64_t levelIdx, float rankingValue) {
    const int score = TrackedScore(rankingValue);
    if (analytics) analytics->ProgressionEvent(ProgressionStatus::Complete, kProgression, score);
    // The SDK gets the truncated score, not the raw ranking value, so both services agree: 41.9 is
    // sent as 41 to each.
    if (publisher) publisher->GameFinished(true, static_cast<float>(score), LevelName(levelIdx));
}

void AnalyticsController::ReportGameOver(std::int64_t levelIdx, float rankingValue) {
    const int score = TrackedScore(rankingValue);
    if (publisher) publisher->GameFinished(false, static_cast<float>(score), LevelName(levelIdx));
    if (analytics) analytics->ProgressionEvent(ProgressionStatus::Fail, kProgression, score);
}

void AnalyticsController::ReportValidation(std::string_view targetName, float distanceKm,
                                           const DistanceStep* band) {
    if (!analytics) return;
    const std::string base = "target_" + std::string(targetName);
    // A marker named "Target" in a band tracked as "perfect", 120.5 km off, gives
    // "target_Target_perfect" without a value, then "target_Target" with 120.5.
    if (band) analytics->DesignEvent(base + "_" + band->trackingId);
    analytics->DesignEvent(base, distanceKm);
}

}  // namespace gr
