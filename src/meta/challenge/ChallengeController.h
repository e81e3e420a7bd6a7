#pragma once

// ChallengeController: the matches every player can share. The day's match (one per UTC day and data
// version, its first attempt scored in the daily statistics, the others practice) and the match of a
// challenge code. Both are sealed matches of the match controller (CoreController::WarmupSealed): drawn from
// their seed, level and category alone, so everyone who plays them meets the same targets and rivals.
//
//   auto* challenges = go->AddComponent<ChallengeController>();
//   challenges->coreGame = core;  challenges->app = app;  challenges->stats = &stats;
//   challenges->dataVersion = VersionUtils::GetVersionData().GetVersionLongName();
//   challenges->Setup();
//   challenges->WarmupDaily();  app->Go();                   // the main menu's daily entry
//   if (challenges->WarmupCode(typed) == ChallengeCode::Problem::None) app->Go();
//   challenges->CurrentCode();                                // every match's code, for the end screens
//
// The day comes from utcNow (the system clock) unless `day` is set (the headless runner's --date).
// A sealed match does not move the player's level (AppController leaves it alone): it is not their level.
// A match played with Guide me on at any moment of it (GuideMe::Enabled, looked at from its start to its end)
// is assisted: a daily one is practice and counted apart in the statistics
// (DailyStatsController::MarkAssisted).

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/CoreController.h"
#include "meta/challenge/ChallengeCode.h"
#include "meta/challenge/DailyStats.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "toolkit/util/UtcDay.h"

namespace gr {

class AppController;
class LocalizationManager;

class ChallengeController : public Component {
public:
    // The levels the day's match is drawn among: past the first lessons, before the hardest.
    static constexpr int kDailyFirstLevel = 2;
    static constexpr int kDailyLevelCount = 8;

    // ---- References (set before Setup) --------------------------------------------------------------
    Ref<CoreController> coreGame;
    AppController* app = nullptr;           // its onGameExited ends an attempt lost at the game over
    DailyStatsController* stats = nullptr;  // outlives the controller
    std::string dataVersion;                // the data's version name ("0.1.1")
    std::function<std::time_t()> utcNow = [] { return std::time(nullptr); };
    std::optional<UtcDay> day;  // set: the day, whatever the clock says

    void Setup();

    UtcDay Today() const;
    // The day's sealed match: seed and level from the day's name and the data version alone.
    static SealedMatch DailyMatch(UtcDay day, std::string_view dataVersion);

    // Warms the day's match up. Scored when the day's attempt has not started yet, practice otherwise.
    void WarmupDaily();
    // What is wrong with a code for this data (None: it can be played). Warms nothing up.
    ChallengeCode::Problem Check(std::string_view code) const;
    // Warms the code's match up; anything else than None leaves the match as it was.
    ChallengeCode::Problem WarmupCode(std::string_view code);
    // The code of the match now warmed up or in play.
    std::string CurrentCode() const;
    // The code of the match a controller has warmed up: its seed, level and category.
    static std::string CodeOf(const CoreController& core, std::string_view dataVersion);
    // Whether that code plays the match warmed up: its level drawn again from the code alone (the default
    // level list, nothing seen before) gives the same category and targets and leaves the level's generator
    // where the match left it, so the same rivals follow. A level match steered by the player's history (a
    // category or target seen lately, a category chosen, a cohort's own levels) does not replay.
    static bool CodeReplays(const CoreController& core, std::string_view dataVersion);
    // CodeReplays for the match now warmed up or in play (worked out once, at its warm-up).
    bool CurrentCodeReplays() const { return codeReplays; }

    // ---- The match in play --------------------------------------------------------------------------
    enum class Kind { Level, Daily, Code };
    Kind CurrentKind() const { return kind; }
    bool CurrentIsScoredDaily() const { return kind == Kind::Daily && scored; }
    bool CurrentIsPractice() const { return kind == Kind::Daily && !scored; }
    // Guide me was on at some moment of the match in play.
    bool CurrentIsAssisted() const { return assisted; }

    // The last scored daily result, shared without spoiling the places: the date, the rank and one coloured
    // square per round by distance band. Empty before any result.
    std::string ShareText(const LocalizationManager* texts) const;
    // The share button: ShareText on the system clipboard. False, with the reason in *error, when there is
    // nothing to share yet or no clipboard takes it.
    bool CopyShareText(const LocalizationManager* texts, std::string* error = nullptr) const;
    // The squares of a result, best band first: green, blue, yellow, orange, red, then black.
    static std::string BandSquares(const std::vector<int>& bands);

    Event<> onStatsChanged;

    void Update() override;
    void OnDestroy() override;

private:
    void OnWarmup();
    void EndAttempt(bool won);
    // Guide me is on now: the match becomes assisted, once.
    void CheckAssisted();

    Kind kind = Kind::Level;
    bool scored = false;
    bool pendingLoss = false;
    bool assisted = false;
    bool inPlay = false;  // from the match's start (or a revive) to its win or game over
    bool setupDone = false;
    bool codeReplays = false;
    UtcDay attemptDay;
    std::vector<float> distances;
    std::vector<int> bands;
    std::vector<Subscription> subscriptions;
    // What the next warm-up is (set just before it runs), so that onWarmup can tell.
    std::optional<Kind> warming;
};

}  // namespace gr
