#pragma once

// AnalyticsController: reports the match's progress to the analytics service and to the publisher SDK.
//
//   auto* a = go->AddComponent<AnalyticsController>();
//   a->coreGame = core;  a->publisher = sdk;  a->analytics = &localAnalytics;   // before the scene runs
//
// From Start on (the scene running): the analytics build version = the version record's GetVersionName(),
// then it listens to the match's onGameStarted, onGameWon, onGameOver and onPlayerValidatePosition. The level
// is tracked as "level_" + (CurrentLevelIdx + 1); the score is the player's ranking value truncated toward
// zero.
//   game started  SDK game started "level_N"; progression start "game"
//   game won      progression complete "game" with the score; SDK game finished (won, score, "level_N")
//   game over     SDK game finished (lost, score, "level_N"); progression fail "game" with the score
//   validation    design "target_" + <current target marker's object name> + "_" + <band's trackingId>,
//                 then design "target_" + <that name> with the player's distance in km as its value
// Either service may be left unset; its calls are then skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "toolkit/util/VersionData.h"

namespace gr {

class AnalyticsService;
class CoreController;
class PublisherSdk;
struct DistanceStep;

class AnalyticsController : public Component {
public:
    static constexpr std::string_view kProgression = "game";

    Ref<CoreController> coreGame;
    PublisherSdk* publisher = nullptr;      // outlives this component
    AnalyticsService* analytics = nullptr;  // outlives this component
    std::optional<VersionData> version;     // unset: the shipped record (VersionUtils::GetVersionData)

    // Sends the build version and subscribes (once; Start calls it).
    void Attach();
    void Detach();
    bool Attached() const { return !subscriptions.empty(); }

    // The listeners, reading the match controller.
    void OnGameStarted();
    void OnGameWon();
    void OnGameOver();
    void OnPlayerValidatePosition();

    // The reports, from plain values.
    void ReportGameStarted(std::int64_t levelIdx);
    void ReportGameWon(std::int64_t levelIdx, float rankingValue);
    void ReportGameOver(std::int64_t levelIdx, float rankingValue);
    // band null: only the distance event (the match always finds a band; a table without any is refused
    // when the definitions load).
    void ReportValidation(std::string_view targetName, float distanceKm, const DistanceStep* band);

    // "level_" + (levelIdx + 1).
    static std::string LevelName(std::int64_t levelIdx);
    // Truncated toward zero; NaN gives 0, values beyond the int range the nearest int.
    static int TrackedScore(float rankingValue);

    void Start() override;
    void OnDestroy() override;

private:
    float PlayerRankingValue() const;

    std::vector<Subscription> subscriptions;
};

}  // namespace gr
