#pragma once

// CoreController: runs every match, one after the other, on a seven-state machine.
//
//   controller->def = definitions;  controller->cam = ...;  (see MatchScene.h, which wires it all)
//   controller->Setup();            // once: states' services, currencies, seeds, listeners
//   controller->Warmup(levelIdx);   // GS_WARMUP: the level is generated and put on the globe
//   controller->PreStart();         // GS_PRE_START, then GS_STARTED by itself
//   ... the player validates (ValidatePlayerPos), rounds end by themselves ...
//   // GS_WON or GS_GAME_OVER: the caller warms the next match up (or Revive() after a game over)
//
// Events, in the order a match raises them: onWarmup, onGameStarted, then per round onRoundStart,
// onPlayerValidatePosition, onRoundCompleted, onOpponentEliminated, onSectionChanged; on the last round
// onFinalBattleStart; at the end onGameWon or onGameOver, and onRevive after a revive. The other events
// below (validations, confirmations, flags, eliminations, battle deaths, pickups) report the match's inner
// steps for the event log and the tests.
//
// Multi-step behaviours (end of round, final battle, the full-screen ad wait) are routines of this
// component; a warm-up stops them all, so nothing of a match runs on into the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/CoreBehaviour.h"
#include "core/CoreDef.h"
#include "core/LevelGenerator.h"
#include "match/CoreCurrenciesController.h"
#include "match/MatchRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "toolkit/audio/VibrationTypes.h"
#include "toolkit/fsm/FiniteStateMachine.h"
#include "toolkit/fsm/GameStateType.h"

namespace gr {

class AI;
class ArmyCharac;
class CamController;
class Earth;
class Flag;
class GameObject;
class GeoTargetMarker;
class IInputsListener;
class Opponent;
class Pickup;
class Player;
class PowerUpController;
class RankingController;
class TapGameController;
class Transform;
struct PlayerSkinDef;
enum class PickupType;
namespace testing {
struct CoreControllerTestKit;
}

// Services outside the match that it calls at fixed moments. Each is optional; an unset one is skipped,
// except the interstitial, which then completes at once (as the publisher does when no ad is available).
struct MatchHooks {
    // Show an interstitial; onDone must be called exactly once, whatever happens.
    std::function<void(std::function<void()> onDone)> showInterstitial;
    // The player validated a position (a game played, for the ads' pacing).
    std::function<void()> onGamePlayed;
    // The ambiance of a level (index truncated to 32 bits).
    std::function<void(int levelIdx, bool onFire, bool forceReload)> setAmbianceLevel;
};

// A match named by its seed, level and category alone (a challenge code, the day's match): every player who
// plays it meets the same targets and rivals with the same guesses, whatever their history or A/B cohort.
// An empty category is drawn from the level's pool.
struct SealedMatch {
    std::uint32_t seed = 0;
    std::int64_t level = 0;
    std::string category;

    friend bool operator==(const SealedMatch&, const SealedMatch&) = default;
};

class CoreController : public CoreBehaviour {
public:
    CoreController();
    ~CoreController() override;

    // ---- Scene references (set before Setup) ------------------------------------------------------------
    std::vector<const CategoryDef*> unlockedCategories;
    std::shared_ptr<const gr::CoreDef> def;
    Ref<TapGameController> finalBattleTapGame;
    Ref<CamController> cam;
    Ref<RankingController> rankingController;
    Ref<PowerUpController> powerUpController;
    Ref<Transform> dynamicCont;
    MatchHooks hooks;

    // ---- Events -------------------------------------------------------------------------------------------
    Event<> onWarmup;
    Event<> onGameStarted;
    Event<> onGameWon;
    Event<> onGameOver;
    Event<> onRevive;
    Event<> onRoundCompleted;
    Event<> onSectionChanged;
    Event<> onRoundStart;
    Event<> onPlayerValidatePosition;
    Event<> onFinalBattleStart;
    Event<const std::vector<Opponent*>&> onOpponentEliminated;

    // Inner steps.
    Event<Opponent&, const DistanceStep*> onOpponentValidated;  // after Opponent::ValidatePosition
    Event<Opponent&> onOpponentUnvalidated;                     // an AI knocked away withdrew
    Event<Opponent&> onOpponentConfirmed;                       // after Opponent::ConfirmPosition
    Event<Opponent&> onFlagPlanted;
    Event<Opponent&, bool> onOpponentEliminating;  // the contestant, pending (the player kept on the globe)
    Event<int, int> onBattleKill;                  // army (0 = the player's, 1 = the rival's), soldiers left
    Event<Pickup&, glm::vec2> onPickupAdded;       // the pickup and its coordinate
    Event<Pickup&, Opponent*> onPickupCaught;      // the pickup and who caught it: the player's contestant

    // ---- Match state, read by the screens, the services and the headless runner -------------------------
    int CurrentRoundIndex = 0;
    std::int64_t CurrentLevelIdx = 0;
    Ref<Player> CurrentPlayer;
    Ref<Earth> CurrentEarth;
    Ref<GeoTargetMarker> CurrentTarget;
    const LevelDef* CurrentLevelDef = nullptr;
    const CategoryDef* CurrentCategoryDef = nullptr;
    bool CurrentCategoryWasForced = false;
    // Still in the match, the player first (while alive).
    std::vector<Ref<Opponent>> Opponents;
    std::vector<Ref<AI>> Ais;
    Ref<Opponent> PlayerOpponent;
    CoreCurrenciesController currenciesController;
    int currentSeed = 0;
    TargetList currentLevelTargets;

    FiniteStateMachine<GameStateType> GameStateMachine;
    GameStateType GS_WARMUP;
    GameStateType GS_PRE_START;
    GameStateType GS_STARTED;
    GameStateType GS_ROUND_ENDING;
    GameStateType GS_SECTION_TRANSTION;
    GameStateType GS_WON;
    GameStateType GS_GAME_OVER;

    // Every skin, from which the rivals are dressed (set by the application).
    std::vector<const PlayerSkinDef*> allSkins;
    bool ReviveDone = false;
    // The contestant the current round eliminates, chosen when it ends; empty on the last round.
    Ref<Opponent> RoundEliminee;
    // One report per round ranked so far in this match (emptied at warm-up), for the match's review.
    const std::vector<RoundReport>& RoundReports() const { return roundReports; }

    // ---- Set-up -------------------------------------------------------------------------------------------
    // Once, after the references are set: currencies, the first seed, power-up and tap listeners.
    void Setup();

    // ---- Entry points -------------------------------------------------------------------------------------
    void Warmup(std::int64_t levelIdx);
    // Warms the sealed match up. It draws nothing from the player's run: no seen targets added, the pending
    // category choice kept, and the next Warmup carries on as if it had never been played.
    void WarmupSealed(const SealedMatch& match);
    // The sealed match being played, or nothing for a level of the player's run.
    const std::optional<SealedMatch>& CurrentSealedMatch() const { return sealedMatch; }
    // The level generator as the level's category and targets left it, before the rivals' names: a draw
    // made again from the same seed that ends in the same state drew the same things.
    const Random& RandomAfterLevelDraw() const { return randomAfterLevelDraw; }
    // Whether an A/B feature of the player's cohort is on (a sealed match ignores them all).
    bool FeatureActive(std::string_view id) const;
    void PreStart();
    void Go();
    void Restart();
    void SetPlayerSkin(const PlayerSkinDef* skin);
    void ForceCategory(const CategoryDef* cat);
    void RandomizeCategory();
    void ValidatePlayerPos();
    void NextRound();
    bool CanRevive() const;
    void Revive();
    void WinCurrencies();
    void WinCurrenciesRaw(std::int32_t value);
    IInputsListener* GetCurrentInputsListener() const;
    void DebugEndRound();
    void DebugEndGame();
    void DebugWinRound();

    void Win();
    void GameOver();

    // ---- Properties ---------------------------------------------------------------------------------------
    int RoundsCount() const { return static_cast<int>(currentLevelTargets.size()); }
    bool LastRound() const;
    const EndRoundDef& GetEndRoundDef() const;
    bool IsState(const GameStateType& state) const { return GameStateMachine.CurrentState() == &state; }
    // The player's contestant when it is still in Opponents.
    bool PlayerInMatch() const;

    // ---- Level generation ---------------------------------------------------------------------------------
    void GenerateLevel();
    const CategoryDef* GetRandomCategory();

    // ---- Match setup --------------------------------------------------------------------------------------
    void Cleanup();
    void SetupAmbiance();
    void CreateEarth();
    void CreateOpponents();
    Opponent* CreateOpponent(const OpponentDef& opponentDef, const std::string& name);
    void CreatePlayer();
    void CreateTarget();
    void CreateCurrentRound();
    GeoTargetDefPtr GetNextTarget() const;

    // ---- Validation and round resolution ------------------------------------------------------------------
    void ValidatePosition(Opponent& op);
    void EndRound();
    std::vector<Opponent*> GetEliminatedFarest() const;
    // The round's end, step by step in RoundEndSequence.
    Routine EndRoundRoutine(std::vector<Ref<Opponent>> toEliminates, float eliminationDist, bool lastRound);
    Routine WaitFSRountine();
    GeoTargetMarker* ShowArrowToTarget(const std::string& arrowTemplate, GeoTargetMarker* from,
                                       Opponent* fromCharac, glm::vec2 coord,
                                       std::function<void(GeoTargetMarker*)> onReach);
    GeoTargetMarker* PlaceTargetZone(const std::string& zoneTemplate, float eliminationDist);
    static void SetDeathCircle(float dist, GeoTargetMarker& zone);
    void EliminateOpponent(Opponent& toEliminate);
    void Plantflag(Opponent& op);
    void CheckWinOrLose();

    // ---- Pickups and power-ups ----------------------------------------------------------------------------
    void AddPickups(bool levelStart);
    void OnCatchPickup(Pickup& pickup);
    void OnPowerStart(PickupType type);
    void OnPowerEnd(PickupType type);
    void ApplyPowerUp(PickupType type);

    // ---- Final battle -------------------------------------------------------------------------------------
    // The battle, its soldiers' marches and its deaths, step by step in FinalBattleSequence.
    Routine FinalBattleRoutine(float maxDist);
    Routine SoldierBattleRoutine(Ref<ArmyCharac> cA, glm::vec3 target, std::function<void()> onDone,
                                 float degreeToReach);
    void KillInBattle(std::vector<CharacterAttacker>& allyAttackers, Opponent& enemyOpponent,
                      std::vector<CharacterAttacker>& enemyAttackers);
    void OnFinalBattleTap(glm::vec2 tapPos);

    void Update() override;

private:
    // The two long sequences of a match, step by step in their own files.
    friend class RoundEndSequence;
    friend class FinalBattleSequence;
    friend struct testing::CoreControllerTestKit;

    void BuildStates();
    void EnterWarmup();
    void UpdatePreStart();
    void EnterGame();
    void GameUpdate();
    void EnterSectionTransition();
    void UpdateSectionTransition();
    void EnterWon();
    void EnterGameOver();
    static void Vibrate(VibrationType type);
    void RemoveFromMatch(Opponent& op);
    void ReportRound(const std::vector<Opponent*>& toEliminates, bool lastRound);

    Routine DestroyAfter(Ref<GameObject> object, float seconds);

    const CategoryDef* ForcedCategory = nullptr;
    bool RandomizedCategory = false;
    std::optional<SealedMatch> sealedMatch;
    // The player's run as it stood before a sealed match, given back at the next Warmup.
    struct RunState {
        Random random;
        int currentSeed = 0;
        std::int64_t levelIdx = 0;
        const CategoryDef* category = nullptr;
        bool categoryWasForced = false;
    };
    std::optional<RunState> runBeforeSealed;
    // Which rival guesses tightest in a sealed match: from its seed, not the engine's shared generator.
    Random sealedShuffle{0u};  // seeded (not clock-seeded): it must not take a clock seed from the others
    // The level's seeded draws (targets, rivals' names and guesses, pickups); skins come from the other.
    Random random;
    Random randomAfterLevelDraw{0u};  // seeded, like sealedShuffle, to leave the clock seeds alone
    Random nonDeterministicRandom;
    TargetList debugForceTargets;
    TargetSet seenTargets;
    const PlayerSkinDef* playerSkinDef = nullptr;
    bool fsShownThisgame = false;
    std::vector<Ref<Flag>> flags;
    std::vector<RoundReport> roundReports;

    bool setupDone = false;
    int matchGeneration = 0;  // counts warm-ups: late callbacks of an earlier match are ignored
    Subscription powerStartSub;
    Subscription powerEndSub;
    Subscription tapSub;
    std::vector<Subscription> matchSubs;  // listeners of this match's objects, dropped at cleanup
};

}  // namespace gr
