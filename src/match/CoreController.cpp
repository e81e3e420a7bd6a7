/*
 * Runs a match from the drawing of its level to victory or game over, through a state machine
 * whose enter and update actions are bound in the constructor. A warmup builds the earth,
 * contestants, target and first round; PreStart and Go then open play, and GameUpdate ends the
 * round once everybody in Opponents is validated. EndRound picks who goes out and starts a
 * coroutine, and NextRound leads through a short transition back into play. Opponents and Ais hold
 * those still in the match, while PlayerOpponent stays set after the player's removal, which is
 * what makes a revive possible. Level content is drawn from one seeded generator, so the order of
 * draws matters; a sealed match also fixes its seed, level and category and leaves the ordinary
 * run to be resumed later.
 */
#include "match/CoreController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>

#include "actors/ai/AI.h"
#include "actors/battle/TapGameController.h"
#include "actors/camera/CamController.h"
#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/ContestantPalette.h"
#include "actors/contestants/Opponent.h"
#include "actors/contestants/Player.h"
#include "actors/globe/Earth.h"
#include "actors/globe/Flag.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "actors/pickups/MatchPickups.h"
#include "actors/pickups/Pickup.h"
#include "actors/pickups/PickupCatcher.h"
#include "actors/pickups/PowerUpController.h"
#include "actors/ranking/RankingController.h"
#include "match/FinalBattleSequence.h"
#include "match/RoundEndSequence.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

namespace {

// Stands in for the current feature source when a sealed match adds its pickups, so that the
// features active on this device do not change them.
const NoABFeatures kNoFeatures;

GameObject* Make(const std::string& templateName, Transform* parent) {
    return PoolsManager::InstantiatePrefab(templateName, parent, glm::vec3(0.0f), math::Identity(), true);
}

// Returns null in two cases: the template gave no object, or the object has no T. In the second
// case the object is not released here; under dynamicCont it stays until Cleanup empties that
// container.
template <class T>
T* MakeWith(const std::string& templateName, Transform* parent) {
    GameObject* go = Make(templateName, parent);
    if (go == nullptr) return nullptr;
    T* found = go->GetComponentInChildren<T>(true);
    if (found == nullptr)
        Log::Error(go, "Template {0} has no {1}", templateName, detail::ReadableTypeName(typeid(T)));
    return found;
}

}  // namespace

CoreController::CoreController() {
    BuildStates();
}

CoreController::~CoreController() = default;

// The actions capture this, so the controller has to stay at one address. GS_ROUND_ENDING gets no
// action here: the coroutine started by EndRound carries the match through that state.
void CoreController::BuildStates() {
    // Looks the earth up at each call instead of capturing it, because every warmup replaces
    // CurrentEarth.
    auto earthListener = [this]() -> IInputsListener* { return CurrentEarth.Get(); };
    GS_WARMUP.startAction = [this] { EnterWarmup(); };
    GS_PRE_START.updateAction = [this] { UpdatePreStart(); };
    GS_PRE_START.getInputsListenerFunc = earthListener;
    GS_STARTED.startAction = [this] { EnterGame(); };
    GS_STARTED.updateAction = [this] { GameUpdate(); };
    GS_STARTED.getInputsListenerFunc = earthListener;
    GS_SECTION_TRANSTION.startAction = [this] { EnterSectionTransition(); };
    GS_SECTION_TRANSTION.updateAction = [this] { UpdateSectionTransition(); };
    GS_WON.startAction = [this] { EnterWon(); };
    GS_WON.getInputsListenerFunc = earthListener;
    GS_GAME_OVER.startAction = [this] { EnterGameOver(); };
}

// Both warmups call this first, so the guard keeps the event subscriptions from being made twice.
void CoreController::Setup() {
    if (setupDone) return;
    setupDone = true;
    // A def already set on this controller is stored in coreDef; without one, coreDef supplies it.
    // If neither exists def stays null, and the warmups log an error and stop before entering any
    // state.
    if (def)
        coreDef = def;
    else if (CoreDef() != nullptr)
        def = coreDef;
    if (def) currenciesController.Setup(def->currencies);
    // Gives currentSeed a drawn value before the first warmup, which may keep it when
    // replaySameLevels is on.
    currentSeed = random.Next();
    if (PowerUpController* powers = powerUpController.Get()) {
        powerStartSub = powers->onPowerUpStart.Subscribe([this](PickupType type) { OnPowerStart(type); });
        powerEndSub = powers->onPowerUpEnd.Subscribe([this](PickupType type) { OnPowerEnd(type); });
    }
    if (TapGameController* tap = finalBattleTapGame.Get())
        tapSub = tap->OnTap.Subscribe([this](glm::vec2 pos) { OnFinalBattleTap(pos); });
}

void CoreController::Update() {
    GameStateMachine.Update();
}

bool CoreController::FeatureActive(std::string_view id) const {
    return CurrentABFeatures().IsFeatureActive(id);
}

void CoreController::Vibrate(VibrationType type) {
    Vibration::Vibrate(type);
}

// ---- Properties
// --------------------------------------------------------------------------------------------

bool CoreController::LastRound() const {
    // True on the final index, such as index 2 when RoundsCount() is 3, and also as soon as two
    // contestants are left. The answer therefore changes when someone is removed from Opponents,
    // so read it before a removal if the round is still being resolved.
    return RoundsCount() == CurrentRoundIndex + 1 || Opponents.size() == 2;
}

const EndRoundDef& CoreController::GetEndRoundDef() const {
    // The faster timings need both the feature and a level at or past endRoundFasterLevelIdx.
    // Callers keep a reference into def, which has to be set by then.
    if (FeatureActive(ABFeatures::FASTER_END_ROUND) && CurrentLevelIdx >= def->endRoundFasterLevelIdx)
        return def->endRoundFaster;
    return def->endRound;
}

bool CoreController::PlayerInMatch() const {
    // Searches the list because PlayerOpponent alone proves nothing: it still points to a player
    // who has been eliminated.
    return PlayerOpponent && std::any_of(Opponents.begin(), Opponents.end(),
                                         [this](const Ref<Opponent>& op) { return op == PlayerOpponent; });
}

// ---- Entry points
// ------------------------------------------------------------------------------------------

void CoreController::Warmup(std::int64_t levelIdx) {
    Setup();
    if (!def) {
        Log::Error(this, "CoreController has no definitions");
        return;
    }
    // Coming back from sealed matches, the ordinary run resumes with the generator, seed, level
    // and category it had before the first of them. This has to come before the replay test below,
    // which compares levelIdx with the restored CurrentLevelIdx.
    if (runBeforeSealed) {
        random = runBeforeSealed->random;
        currentSeed = runBeforeSealed->currentSeed;
        CurrentLevelIdx = runBeforeSealed->levelIdx;
        CurrentCategoryDef = runBeforeSealed->category;
        CurrentCategoryWasForced = runBeforeSealed->categoryWasForced;
        runBeforeSealed.reset();
    }
    sealedMatch.reset();
    int seed = currentSeed;
    // Replaying the same level keeps its seed and so its draws. Otherwise the next seed comes from
    // the current generator, and must be drawn before that generator is restarted below.
    if (!(def->replaySameLevels && levelIdx == CurrentLevelIdx)) {
        seed = random.Next();
        currentSeed = seed;
    }
    random = Random(static_cast<std::uint32_t>(seed));
    CurrentLevelIdx = levelIdx;
    GameStateMachine.SetState(&GS_WARMUP);
}

void CoreController::WarmupSealed(const SealedMatch& match) {
    Setup();
    if (!def) {
        Log::Error(this, "CoreController has no definitions");
        return;
    }
    // Saved by the first sealed match only. A second one, or a restart, would otherwise overwrite
    // the ordinary run with the state of a sealed one.
    if (!runBeforeSealed)
        runBeforeSealed =
            RunState{random, currentSeed, CurrentLevelIdx, CurrentCategoryDef, CurrentCategoryWasForced};
    // Restart passes *sealedMatch itself, so match can refer to this very member. Resetting the
    // member before this assignment would destroy the value being read.
    sealedMatch = match;
    currentSeed = static_cast<int>(match.seed);
    random = Random(match.seed);
    // A separate generator for the order of the AI guesses, so shuffling takes no draws from
    // random. The XOR with a nonzero constant gives it a seed that differs from match.seed.
    sealedShuffle = Random(match.seed ^ 0x9E3779B9u);
    CurrentLevelIdx = match.level;
    GameStateMachine.SetState(&GS_WARMUP);
}

// The order of the steps matters. Cleanup empties the container that the new objects go into; the
// level is drawn before the contestants, whose number depends on RoundsCount(); the earth exists
// before the contestants set up on it; CreatePlayer needs PlayerOpponent to apply the skin; and
// the round needs the target marker and the AIs.
void CoreController::EnterWarmup() {
    ReviveDone = false;
    fsShownThisgame = false;
    Cleanup();
    // A sealed match reads its level without features, so the level def does not depend on which
    // ones are active.
    CurrentLevelDef =
        sealedMatch ? def->GetLevel(CurrentLevelIdx, NoABFeatures()) : def->GetLevel(CurrentLevelIdx);
    CurrentRoundIndex = 0;
    SetupAmbiance();
    GenerateLevel();
    CreateEarth();
    CreateOpponents();
    CreatePlayer();
    CreateTarget();
    CreateCurrentRound();
    if (CamController* camera = cam.Get()) camera->Setup(PlayerOpponent.Get());
    if (RankingController* ranking = rankingController.Get()) {
        std::vector<RankDataPtr> ranks;
        for (const Ref<Opponent>& op : Opponents)
            if (op) ranks.push_back(op->Rank);
        ranking->Setup(std::move(ranks), PlayerOpponent ? PlayerOpponent->Rank : nullptr);
    }
    onWarmup.Invoke();
    if (PowerUpController* powers = powerUpController.Get()) {
        // Powers still running from before are applied again, because the contestants they act on
        // have just been created. Their clock then stands still until EnterGame starts it, so
        // waiting in the menu costs no power time.
        powers->ApplyCurrentPowers([this](PickupType type) { ApplyPowerUp(type); });
        powers->UpdateTime = false;
    }
}

void CoreController::PreStart() {
    onGameStarted.Invoke();
    GameStateMachine.SetState(&GS_PRE_START);
    if (CamController* camera = cam.Get()) camera->RoundStart();
    if (Character* c = PlayerOpponent ? PlayerOpponent->GetCharacter() : nullptr) {
        c->HideArrow();
        c->InMenu = false;
    }
    if (Earth* earth = CurrentEarth.Get()) earth->SetPlayerCanRotate(true);
}

// Reveals the rivals one after another, then opens the round once the state has lasted longer than
// prestartDuration.
void CoreController::UpdatePreStart() {
    const float d = GameStateMachine.GetCurrentStateDuration();
    const float D = def->prestartDef.prestartDuration;
    const float S = def->prestartDef.showAiDelay;
    if (d > D) {
        Go();
        return;
    }
    const size_t n = Ais.size();
    for (size_t i = 0; i < n; ++i) {
        AI* ai = Ais[i].Get();
        Opponent* op = ai ? ai->Opponent() : nullptr;
        if (op == nullptr || !op->marker) continue;
        // Spreads the appearances evenly from S up to, but not including, D. With S = 1, D = 3 and
        // 4 AIs they come at 1, 1.5, 2 and 2.5. The division is reached only inside the loop, so n
        // is at least 1.
        const float appearAt = S + static_cast<float>(i) * (D - S) / static_cast<float>(n);
        op->marker->SetVisible(appearAt < d);
    }
}

void CoreController::Go() {
    GameStateMachine.SetState(&GS_STARTED);
}

// Runs on every entry into GS_STARTED, so after each section transition as well as at the first
// start. It has to undo what the last round's end left behind: the stopped power clock, the locked
// earth and the player's disabled ejectOther.
void CoreController::EnterGame() {
    if (PowerUpController* powers = powerUpController.Get()) powers->UpdateTime = true;
    Log::Info("Enter Game");
    onRoundStart.Invoke();
    if (Character* c = PlayerOpponent ? PlayerOpponent->GetCharacter() : nullptr) c->ejectOther = true;
    if (Earth* earth = CurrentEarth.Get()) earth->SetPlayerCanRotate(true);
    // Walks a copy, so a call that changes Opponents cannot invalidate the loop; the AI loop below
    // does the same.
    for (const Ref<Opponent>& op : std::vector<Ref<Opponent>>(Opponents))
        if (op) op->Go();
    for (const Ref<AI>& ai : std::vector<Ref<AI>>(Ais)) {
        if (!ai) continue;
        // Shows rivals whose turn had not yet come when the pre-start ended.
        if (Opponent* op = ai->Opponent(); op && op->marker) op->marker->SetVisible(true);
        ai->Go();
    }
    if (CamController* camera = cam.Get()) camera->RoundStart();
}

// Each frame, refreshes the player's distance and radar, and ends the round when nobody is left to
// validate. A null entry counts as not validated.
void CoreController::GameUpdate() {
    if (Opponent* player = PlayerOpponent.Get()) {
        player->ComputeDistanceToTarget(CurrentTarget.Get());
        player->UpdateRadar(CurrentTarget.Get());
    }
    // The empty test is needed because all_of is true for an empty range, which would end a round
    // that has no contestants.
    const bool allValidated =
        !Opponents.empty() && std::all_of(Opponents.begin(), Opponents.end(), [](const Ref<Opponent>& op) {
            return op && op->PositionValidated;
        });
    if (allValidated) EndRound();
    if (RankingController* ranking = rankingController.Get()) ranking->UpdateRanking();
}

// A sealed match starts over from its own seed. An ordinary one repeats the same level index, but
// keeps the seed only if replaySameLevels is on.
void CoreController::Restart() {
    if (sealedMatch)
        WarmupSealed(*sealedMatch);
    else
        Warmup(CurrentLevelIdx);
    PreStart();
}

// The choice outlives the match: CreatePlayer applies it again to the next player, and
// CreateOpponents leaves it out of the skins first offered to rivals.
void CoreController::SetPlayerSkin(const PlayerSkinDef* skin) {
    playerSkinDef = skin;
    if (Opponent* player = PlayerOpponent.Get()) player->SetSkin(skin);
}

// A forced and a randomized category exclude each other, so each setter clears the other. The
// request serves the next ordinary level and is then dropped by GenerateLevel; a sealed level
// leaves it waiting.
void CoreController::ForceCategory(const CategoryDef* cat) {
    ForcedCategory = cat;
    RandomizedCategory = false;
}

void CoreController::RandomizeCategory() {
    ForcedCategory = nullptr;
    RandomizedCategory = true;
}

// The distance is measured first because the step is looked up from it. When no step matches, the
// contestant is still pinned and the listeners receive a null step.
void CoreController::ValidatePosition(Opponent& op) {
    op.ComputeDistanceToTarget(CurrentTarget.Get());
    const DistanceStep* step = def->GetDistanceStep(op.LastGuessDistance);
    op.PinToEarth();
    if (step != nullptr) op.ValidatePosition(*step);
    onOpponentValidated.Invoke(op, step);
}

void CoreController::ValidatePlayerPos() {
    Opponent* player = PlayerOpponent.Get();
    if (player == nullptr) return;
    ValidatePosition(*player);
    // A pinned player no longer shoves: a rival whose guess lies under the player's figure would otherwise be
    // knocked away each time it came back to it, and the round would never end.
    if (Character* c = player->GetCharacter()) c->ejectOther = false;
    // The guess is final, so the earth stops turning under the player's hand until the next
    // EnterGame or EnterWon.
    if (Earth* earth = CurrentEarth.Get()) earth->SetPlayerCanRotate(false);
    for (const Ref<AI>& ai : std::vector<Ref<AI>>(Ais))
        if (ai) ai->OnPlayerValidate();
    onPlayerValidatePosition.Invoke();
    // Unless the feature is on, each validated round counts as a game played, not each match.
    if (!FeatureActive(ABFeatures::FS_ROUND_IS_NOT_GAME) && hooks.onGamePlayed) hooks.onGamePlayed();
}

void CoreController::NextRound() {
    GameStateMachine.SetState(&GS_SECTION_TRANSTION);
}

// The index goes up before CreateCurrentRound, which uses it to pick the target and to tell the
// first round from later ones.
void CoreController::EnterSectionTransition() {
    CurrentRoundIndex += 1;
    onSectionChanged.Invoke();
    CreateCurrentRound();
    if (Earth* earth = CurrentEarth.Get()) {
        earth->StopFollow();
        // Brings back the view that EndRound saved, after the follow has been stopped so that the
        // two do not compete for the rotation.
        earth->LoadRotation();
    }
}

void CoreController::UpdateSectionTransition() {
    if (GameStateMachine.GetCurrentStateDuration() > GetEndRoundDef().sectionTransitionDuration)
        GameStateMachine.SetState(&GS_STARTED);
}

void CoreController::Win() {
    GameStateMachine.SetState(&GS_WON);
}

void CoreController::EnterWon() {
    if (PowerUpController* powers = powerUpController.Get()) powers->UpdateTime = false;
    Log::Info("VICTORY");
    for (const Ref<Opponent>& op : Opponents)
        if (op) op->Stop();
    for (const Ref<AI>& ai : Ais)
        if (ai) ai->Stop();
    if (Opponent* player = PlayerOpponent.Get()) {
        // The player leaves the pinned guess and goes to the marker's unrotated position for the
        // victory.
        player->UnPin();
        if (player->marker) player->marker->transform()->SetRotation(math::Identity());
        if (Character* c = player->GetCharacter()) c->Win();
    }
    if (Earth* earth = CurrentEarth.Get()) {
        earth->StopFollow();
        // ValidatePlayerPos locked the earth; GS_WON passes input to it again, so it has to be
        // free to turn.
        earth->SetPlayerCanRotate(true);
    }
    onGameWon.Invoke();
    if (CamController* camera = cam.Get()) camera->GameEnd();
}

void CoreController::GameOver() {
    if (PowerUpController* powers = powerUpController.Get()) powers->UpdateTime = false;
    GameStateMachine.SetState(&GS_GAME_OVER);
}

void CoreController::EnterGameOver() {
    Log::Info("GAME OVER");
    onGameOver.Invoke();
}

// No revive in the last round, because Revive goes on to NextRound.
bool CoreController::CanRevive() const {
    return !ReviveDone && !LastRound();
}

void CoreController::Revive() {
    // Only a pending player can come back, and only once.
    if (ReviveDone || !PlayerOpponent || PlayerInMatch()) {
        Log::Warning(this, "Revive ignored: no revive available");
        return;
    }
    ReviveDone = true;
    PlayerOpponent->Revive();
    // The player is not in Opponents yet, so the choice falls on a rival. With 5 contestants, the
    // player's exit leaves 4, this removal 3, and the player's return makes 4 again. Inserting the
    // player first could pick the player, who was the farthest.
    for (Opponent* op : GetEliminatedFarest()) {
        // The revive costs the next farthest its place: the round it happened in names it too.
        if (!roundReports.empty()) roundReports.back().eliminated.push_back(op->Name);
        // Comes before the removal because EliminateOpponent asks LastRound, which counts
        // Opponents.
        EliminateOpponent(*op);
        RemoveFromMatch(*op);
    }
    // Back to the front, where CreateOpponents put the player. GetEliminatedFarest relies on that
    // place to settle ties.
    Opponents.insert(Opponents.begin(), PlayerOpponent);
    onRevive.Invoke();
    NextRound();
}

void CoreController::WinCurrencies() {
    Opponent* player = PlayerOpponent.Get();
    if (player == nullptr) return;
    // Pays the player's ranking value as a whole number; the cast drops any fraction.
    WinCurrenciesRaw(static_cast<std::int32_t>(player->Rank->RankingValue()));
}

// The player's marker serves as the starting point of the gain; without a player or marker, null
// is passed.
void CoreController::WinCurrenciesRaw(std::int32_t value) {
    Opponent* player = PlayerOpponent.Get();
    Transform* from = player && player->marker ? player->marker->transform() : nullptr;
    currenciesController.WinCurrency(value, from);
}

// Null in every state that has no listener function, such as warmup, round ending and transition,
// so input has no receiver there.
IInputsListener* CoreController::GetCurrentInputsListener() const {
    const GameStateType* state = GameStateMachine.CurrentState();
    if (state == nullptr || !state->getInputsListenerFunc) return nullptr;
    return state->getInputsListenerFunc();
}

// Validates everybody where they stand, including those already validated, then ends the round
// without waiting for GameUpdate.
void CoreController::DebugEndRound() {
    for (const Ref<Opponent>& op : std::vector<Ref<Opponent>>(Opponents))
        if (op) ValidatePosition(*op);
    EndRound();
}

void CoreController::DebugWinRound() {
    Opponent* player = PlayerOpponent.Get();
    if (player == nullptr || !player->marker || !CurrentTarget) return;
    player->UnPin();
    // Taking over the target's rotation puts the marker on the target, so the ordinary validation
    // below measures a distance of about zero.
    player->marker->transform()->SetRotation(CurrentTarget->transform()->rotation());
    ValidatePlayerPos();
}

// Leaves the player and one rival in the last round. The player's validation goes the ordinary
// way, and the round ends once GameUpdate finds the remaining rival validated too.
void CoreController::DebugEndGame() {
    // Makes LastRound true whatever the number of contestants, so EndRound takes the final battle
    // path.
    CurrentRoundIndex = RoundsCount() - 1;
    AI* kept = nullptr;
    size_t keptArmy = 0;
    for (const Ref<AI>& ai : Ais) {
        Opponent* op = ai ? ai->Opponent() : nullptr;
        if (op == nullptr) continue;
        // Keeps the rival with the largest army. The comparison is strict, so the first of several
        // equals stays, and the null test lets a rival with no army be chosen.
        if (kept == nullptr || op->army.size() > keptArmy) {
            kept = ai.Get();
            keptArmy = op->army.size();
        }
    }
    for (size_t i = Ais.size(); i-- > 0;) {
        AI* ai = Ais[i].Get();
        if (ai == nullptr) continue;
        ai->OnPlayerValidate();
        if (ai == kept) continue;
        if (Opponent* op = ai->Opponent()) {
            op->Eliminate();
            RemoveFromMatch(*op);
        }
    }
    ValidatePlayerPos();
}

// Takes the contestant and its AI off the lists but destroys nothing, and leaves PlayerOpponent
// alone so that the player can be revived. It erases from both vectors, so a caller must not be
// iterating over either with a range-for.
void CoreController::RemoveFromMatch(Opponent& op) {
    std::erase_if(Opponents, [&op](const Ref<Opponent>& o) { return o.Get() == &op; });
    std::erase_if(Ais, [&op](const Ref<AI>& ai) { return !ai || ai->Opponent() == &op; });
}

// ---- Level generation
// --------------------------------------------------------------------------------------

void CoreController::GenerateLevel() {
    // A sealed level depends on the match's seed, level and category. The last category, unlocks,
    // seen targets and pending requests are neither used nor cleared.
    if (sealedMatch) {
        const CategoryDef* category = nullptr;
        LevelGenerator::GenerateSealedLevel(*def, CurrentLevelIdx, random,
                                            def->GetCategory(sealedMatch->category), currentLevelTargets,
                                            category);
        if (currentLevelTargets.empty()) Log::Error(this, "Level {0} has no target", CurrentLevelIdx);
        CurrentCategoryDef = category;
        CurrentCategoryWasForced = false;
        randomAfterLevelDraw = random;
        return;
    }
    const std::string lastCat = CurrentCategoryDef ? CurrentCategoryDef->id : std::string();
    const CategoryDef* forced = ForcedCategory;
    // An explicit category wins over a random one. The random pick draws from random before the
    // level does, so it shifts the level's own draws.
    if (forced == nullptr && RandomizedCategory) forced = GetRandomCategory();
    const CategoryDef* category = nullptr;
    LevelGenerator::GenerateLevel(*def, CurrentLevelIdx, random, lastCat, forced, unlockedCategories,
                                  debugForceTargets, seenTargets, currentLevelTargets, category);
    // Keeps the generator's state as it was right after the draw, before pickups, names and
    // guesses advance it.
    randomAfterLevelDraw = random;
    // The cap comes after the full draw, so it keeps the first targets and does not change what
    // the generator gives later. With 4 targets drawn, one cap leaves 1 and the other 2; if both
    // are on, the smaller one applies.
    if (FeatureActive(ABFeatures::MAX_1_ROUNDS)) {
        if (currentLevelTargets.size() > 1) currentLevelTargets.resize(1);
    } else if (FeatureActive(ABFeatures::MAX_2_ROUNDS)) {
        if (currentLevelTargets.size() > 2) currentLevelTargets.resize(2);
    }
    if (currentLevelTargets.empty()) Log::Error(this, "Level {0} has no target", CurrentLevelIdx);
    CurrentCategoryDef = category;
    // Read before ForcedCategory is cleared below. A category picked at random does not count as
    // forced.
    CurrentCategoryWasForced = ForcedCategory != nullptr;
    debugForceTargets.clear();
    ForcedCategory = nullptr;
    RandomizedCategory = false;
}

// Leaves out the current category, compared by address. With no other category the result is null,
// and nothing is forced on the generator.
const CategoryDef* CoreController::GetRandomCategory() {
    std::vector<const CategoryDef*> pool;
    for (const CategoryDef& c : def->categories)
        if (&c != CurrentCategoryDef) pool.push_back(&c);
    if (pool.empty()) return nullptr;
    return RandomExtensions::ListElem(random, pool);
}

// ---- Match setup
// -------------------------------------------------------------------------------------------

void CoreController::Cleanup() {
    // Outdates the callbacks handed out during the previous match. They hold the old number,
    // compare it and do nothing, even if they arrive after the new match has begun.
    ++matchGeneration;
    Opponents.clear();
    Ais.clear();
    RoundEliminee.Reset();
    roundReports.clear();
    currenciesController.Reset();
    flags.clear();
    matchSubs.clear();
    if (Transform* cont = dynamicCont.Get()) {
        // Pooled children go back first; the loop then releases the direct children that remain.
        // It walks its own copy of the list, since releasing a child can change the container's
        // children.
        PoolsManager::ReleaseAllPooledChildren(cont);
        const std::vector<Transform*> children = cont->Children();
        for (Transform* child : children)
            if (child && !child->gameObject()->IsDestroyPending())
                PoolsManager::ReleaseObject(child->gameObject());
    }
    // A round-end or battle coroutine from the old match would otherwise go on acting on the new
    // one.
    StopAllRoutines();
}

void CoreController::SetupAmbiance() {
    if (hooks.setAmbianceLevel) hooks.setAmbianceLevel(static_cast<int>(CurrentLevelIdx), false, true);
}

void CoreController::CreateEarth() {
    Earth* earth = MakeWith<Earth>(def->earthPrefab, dynamicCont.Get());
    CurrentEarth = earth;
    if (earth) earth->RotateToPos(def->initialCoord);
}

Opponent* CoreController::CreateOpponent(const OpponentDef& opponentDef, const std::string& name) {
    GameObject* go = scene()->CreateObject("Ai_" + name, dynamicCont.Get());
    Opponent* op = go->AddComponent<Opponent>();
    op->Name = name;
    // The player comes first, then the rivals in order: the slot picks the colour-blind colour.
    OpponentDef shown = opponentDef;
    // Read before the append below, the size is this contestant's own slot: 0 for the player, 1
    // for the first rival. Only the copy is recoloured, so the definition keeps its colour.
    if (ContestantPalette::Enabled()) shown.color = ContestantPalette::Contestant(Opponents.size());
    op->Setup(shown, CurrentEarth.Get());
    Opponents.emplace_back(op);
    return op;
}

void CoreController::CreateOpponents() {
    Opponent* player = CreateOpponent(def->player.playerOpponent, "Player");
    PlayerOpponent = player;
    player->IsPlayer = true;
    if (Character* c = player->GetCharacter()) {
        c->ShowArrow();
        c->ResetDir(def->player.playerOpponent.startAngle);
        c->SetCatchesPickups(true);
        if (PickupCatcher* catcher = c->pickupCatcher.Get()) {
            // The subscription lives in matchSubs, which Cleanup empties, so it ends with the
            // match.
            matchSubs.push_back(catcher->onCatchPickup.Subscribe([this](Pickup* pickup) {
                if (pickup != nullptr) OnCatchPickup(*pickup);
            }));
        }
        c->InMenu = true;
        c->UpdateScale(true);
        // The player pushes nobody until EnterGame turns this on.
        c->ejectOther = false;
    }

    std::vector<const PlayerSkinDef*> skinPool;
    for (const PlayerSkinDef* skin : allSkins)
        if (skin != playerSkinDef) skinPool.push_back(skin);
    const std::vector<std::string> names = def->names.GetNames(NameSex::Neutral);

    // Without a revive, each round but the last removes one contestant, so as many rivals as
    // rounds leaves two for the final: 4 rounds and 4 rivals make 5 contestants, and 3
    // eliminations leave 2. The result is raised to at least 1, then limited to the definitions
    // that exist; that limit comes last, so an empty list gives 0.
    int count = std::min(def->maxOpponents, RoundsCount());
    count = std::max(count, 1);
    count = std::min(count, static_cast<int>(def->opponents.size()));
    const int generation = matchGeneration;
    for (int k = 0; k < count; ++k) {
        const OpponentDef& od = def->opponents[static_cast<size_t>(k)];
        // A pool holding nothing but the player's skin starts from every skin.
        if (skinPool.empty()) skinPool = allSkins;
        const PlayerSkinDef* skin = nullptr;
        if (!skinPool.empty()) {
            // Skins come from a generator of their own, so picking them does not disturb the
            // seeded draws. The names below do use random and are part of what a seed reproduces.
            const int index = RandomExtensions::ListIndex(nonDeterministicRandom, skinPool);
            skin = skinPool[static_cast<size_t>(index)];
            skinPool.erase(skinPool.begin() + index);
            // Skins are handed out without repeats until the pool runs dry, then from the full
            // list again, which can include the player's skin.
            if (skinPool.empty()) skinPool = allSkins;
        }
        const std::string name = names.empty() ? std::string() : RandomExtensions::ListElem(random, names);

        Opponent* op = CreateOpponent(od, name);
        AI* ai = op->gameObject()->AddComponent<AI>();
        ai->Setup(op);
        // The callbacks hold a Ref, not the raw pointer, so they can tell when the contestant no
        // longer exists.
        Ref<Opponent> opRef = op;
        // An eliminated rival's brain may still call back; only contestants in the match count.
        ai->OnConfirmTarget += [this, opRef, generation] {
            Opponent* o = opRef.Get();
            if (o == nullptr || generation != matchGeneration) return;
            if (std::none_of(Opponents.begin(), Opponents.end(),
                             [o](const Ref<Opponent>& x) { return x.Get() == o; }))
                return;
            ValidatePosition(*o);
        };
        ai->OnCancelTarget += [this, opRef, generation] {
            Opponent* o = opRef.Get();
            if (o == nullptr || generation != matchGeneration) return;
            o->UnValidatePosition();
            onOpponentUnvalidated.Invoke(*o);
        };
        Ais.emplace_back(ai);

        if (op->marker) op->marker->Setup(def->initialCoord + od.startDelta);
        if (Character* c = op->GetCharacter()) {
            c->ResetDir(od.startAngle);
            c->SetCatchesPickups(false);
        }
        op->SetSkin(skin);
    }
    // Hidden until UpdatePreStart reveals them in turn, or EnterGame shows them all.
    for (const Ref<AI>& ai : Ais)
        if (Opponent* op = ai ? ai->Opponent() : nullptr; op && op->marker) op->marker->SetVisible(false);
}

// Has to follow CreateOpponents: the skin goes to PlayerOpponent, not to the object made here.
void CoreController::CreatePlayer() {
    GameObject* go = Make(def->player.prefab, dynamicCont.Get());
    CurrentPlayer = go ? go->GetComponentInChildren<Player>(true) : nullptr;
    if (go) go->transform()->SetPosition(glm::vec3(0.0f));
    SetPlayerSkin(playerSkinDef);
}

void CoreController::CreateTarget() {
    CurrentTarget = MakeWith<GeoTargetMarker>(def->targetPrefab, dynamicCont.Get());
}

GeoTargetDefPtr CoreController::GetNextTarget() const {
    if (currentLevelTargets.empty()) return nullptr;
    // The modulo makes an index past the last round wrap around: with 3 rounds, index 4 gives
    // target 1. The empty test above returns before it.
    return currentLevelTargets[static_cast<size_t>(CurrentRoundIndex % RoundsCount())];
}

// Prepares the round numbered CurrentRoundIndex, for the first round as for later ones. Pickups
// come before the guesses, and both draw from random, so swapping them would change what a given
// seed produces.
void CoreController::CreateCurrentRound() {
    AddPickups(CurrentRoundIndex == 0);
    if (Opponent* player = PlayerOpponent.Get()) player->UnPin();
    const GeoTargetDefPtr t = GetNextTarget();
    if (!t) return;
    if (GeoTargetMarker* target = CurrentTarget.Get()) {
        target->PinToEarth(CurrentEarth.Get());
        target->Setup(t);
        // The answer stays hidden until EndRound shows it.
        target->SetVisible(false);
    }

    // Which AI guesses tightest changes every round; the order is not level content.
    std::vector<Ref<AI>> order = Ais;
    // A sealed match uses its own seeded generator so that the order repeats; ordinary play takes
    // the shared one. Neither touches random.
    Random& shuffle = sealedMatch ? sealedShuffle : Random::Shared();
    // A Fisher-Yates shuffle from the back. An entry may be swapped with itself, without which
    // some orders could never come up. Lists of 0 or 1 entries skip the loop.
    for (size_t k = order.size(); k-- > 1;) {
        const int j = shuffle.Next(0, static_cast<int>(k) + 1);
        std::swap(order[k], order[static_cast<size_t>(j)]);
    }
    // The first AI in the shuffled order gets the smallest error and each later one a larger
    // error, up to the maximum. With a nearest error of 5, an increment of 10 and a maximum of 20,
    // the limits run 5, 15, 20, 20.
    float e = def->ai.nearestMaxErrorAngle;
    for (const Ref<AI>& ai : order) {
        if (!ai) continue;
        if (Opponent* op = ai->Opponent()) {
            op->ResetRound();
            if (op->marker) op->marker->Reset();
        }
        ai->RandomGuess(random, *t, e);
        e = std::min(def->ai.maxErrorAngle, e + def->ai.maxErrorAngleInc);
    }
    for (const Ref<Opponent>& op : Opponents) {
        if (!op) continue;
        op->SetCurrentTarget(t);
        op->ResetRound();
    }
    // Seen targets feed the next ordinary draw, so a sealed match does not add to them.
    if (!sealedMatch) seenTargets.insert(t.get());
}

// ---- Pickups and power-ups
// ---------------------------------------------------------------------------------

void CoreController::AddPickups(bool levelStart) {
    const std::vector<SpawnedPickup> made = MatchPickups::AddPickups(
        *def, random, levelStart, dynamicCont.Get(), CurrentEarth.Get(),
        sealedMatch ? static_cast<const IABFeatureSource&>(kNoFeatures) : CurrentABFeatures());
    // Announced once the whole batch exists, so a listener never hears of a pickup while others
    // are still being made.
    for (const SpawnedPickup& spawned : made)
        if (spawned.pickup != nullptr) onPickupAdded.Invoke(*spawned.pickup, spawned.coord);
}

void CoreController::OnCatchPickup(Pickup& pickup) {
    // Listeners are told even when there is no PowerUpController; the pickup's effect, coins
    // included, needs one.
    onPickupCaught.Invoke(pickup, PlayerOpponent.Get());
    PowerUpController* powers = powerUpController.Get();
    if (powers == nullptr) return;
    MatchPickups::OnCatchPickup(pickup, *powers, [this](int count, Transform* from) {
        currenciesController.WinCurrency(static_cast<std::int32_t>(count), from);
    });
}

void CoreController::OnPowerStart(PickupType type) {
    ApplyPowerUp(type);
}

void CoreController::OnPowerEnd(PickupType type) {
    MatchPickups::OnPowerEnd(type, PlayerOpponent.Get());
}

// Serves both a power that starts during play and one carried into a new match by EnterWarmup.
void CoreController::ApplyPowerUp(PickupType type) {
    MatchPickups::ApplyPowerUp(type, PlayerOpponent.Get());
}

// ---- Round resolution
// --------------------------------------------------------------------------------------

void CoreController::EndRound() {
    if (PowerUpController* powers = powerUpController.Get()) powers->UpdateTime = false;
    GameStateMachine.SetState(&GS_ROUND_ENDING);
    // Kept for EnterSectionTransition, which returns to this view after the round-end sequence has
    // moved the earth.
    if (Earth* earth = CurrentEarth.Get()) earth->SaveRotation();
    for (const Ref<Opponent>& op : Opponents)
        if (op && op->marker) op->marker->Reset();
    if (GeoTargetMarker* target = CurrentTarget.Get()) target->SetVisible(true);
    const std::vector<Opponent*> toEliminates = GetEliminatedFarest();
    // The distance of whoever goes out, later used as the radius of the death circle; 0 when there
    // is nobody.
    const float eliminationDist = toEliminates.empty() ? 0.0f : toEliminates.front()->LastGuessDistance;
    // Read once, before anybody is removed. With 3 contestants this is not yet the last round, but
    // after the elimination 2 remain and LastRound would say otherwise.
    const bool lastRound = LastRound();
    RoundEliminee = lastRound || toEliminates.empty() ? nullptr : toEliminates.front();
    // Comes before onRoundCompleted, so listeners find this round's report already at the back of
    // the list.
    ReportRound(toEliminates, lastRound);
    onRoundCompleted.Invoke();
    if (CamController* camera = cam.Get()) camera->RoundEnd();
    if (lastRound) {
        StartRoutine(FinalBattleRoutine(eliminationDist));
    } else {
        // The coroutine outlives this call, so it gets Refs that it can test, not raw pointers.
        std::vector<Ref<Opponent>> refs(toEliminates.begin(), toEliminates.end());
        StartRoutine(EndRoundRoutine(std::move(refs), eliminationDist, false));
    }
}

void CoreController::ReportRound(const std::vector<Opponent*>& toEliminates, bool lastRound) {
    RoundReport report;
    report.roundIndex = CurrentRoundIndex;
    report.lastRound = lastRound;
    if (const GeoTargetMarker* target = CurrentTarget.Get(); target && target->Def()) {
        report.target = target->Def();
        report.targetCoord = target->Def()->coordinates;
    }
    const Opponent* player = PlayerOpponent.Get();
    // An eliminated player still has a marker and an old distance; the PlayerInMatch test keeps
    // those out of the report.
    if (player && player->marker && PlayerInMatch()) {
        report.playerGuessed = true;
        report.playerGuess = player->marker->GetCoord();
        report.playerDistance = player->LastGuessDistance;
        // The step points into distancesSteps, so the pointer difference is its index: the third
        // step gives 2. Without a step, bandIndex keeps its default.
        if (const DistanceStep* step = def->GetDistanceStep(player->LastGuessDistance))
            report.bandIndex = static_cast<int>(step - def->distancesSteps.data());
    }
    // In the last round the battle decides, so nobody is listed as eliminated by distance.
    if (!lastRound)
        for (const Opponent* op : toEliminates) {
            report.eliminated.push_back(op->Name);
            report.playerEliminated = report.playerEliminated || op->IsPlayer;
        }
    roundReports.push_back(std::move(report));
}

// Returns the one contestant to eliminate, or nothing if the list is empty. The distances have to
// be up to date, which validation sees to.
std::vector<Opponent*> CoreController::GetEliminatedFarest() const {
    std::vector<Opponent*> sorted;
    for (const Ref<Opponent>& op : Opponents)
        if (op) sorted.push_back(op.Get());
    if (sorted.empty()) return {};
    // Equal distances keep their order in Opponents, and the last one goes out. The player stands
    // first there, so a tie for farthest always goes against the rival.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Opponent* a, const Opponent* b) {
        return a->LastGuessDistance < b->LastGuessDistance;
    });
    Opponent* candidate = sorted.back();
    // A farthest player whose step does not allow elimination is spared, and the next farthest
    // goes instead: with the player at 300 and rivals at 200 and 100, the one at 200. A player
    // standing alone has nobody to take the place.
    if (candidate->IsPlayer && sorted.size() >= 2) {
        const DistanceStep* step = def->GetDistanceStep(candidate->LastGuessDistance);
        if (step != nullptr && !step->canEliminate) candidate = sorted[sorted.size() - 2];
    }
    return {candidate};
}

// Holds the sequence until the interstitial reports that it is done. Returns at once on level 0,
// when interstitials belong at the end, or when this match has already had the one it is allowed.
Routine CoreController::WaitFSRountine() {
    if (CurrentLevelIdx == 0 || FeatureActive(ABFeatures::FS_AT_END) ||
        (fsShownThisgame && FeatureActive(ABFeatures::MAX_1_FS_PER_LEVEL)))
        co_return;
    // Shared, because the callback can arrive after Cleanup has stopped this coroutine and its
    // locals are gone.
    auto done = std::make_shared<bool>(false);
    const int generation = matchGeneration;
    auto onDone = [this, done, generation] {
        *done = true;
        // A callback from an earlier match must not use up the new match's interstitial.
        if (generation == matchGeneration) fsShownThisgame = true;
    };
    if (hooks.showInterstitial)
        hooks.showInterstitial(onDone);
    else
        onDone();
    const auto isDone = [done] { return *done; };
    co_await Wait::Until(isDone);
}

Routine CoreController::EndRoundRoutine(std::vector<Ref<Opponent>> toEliminates, float eliminationDist,
                                        bool lastRound) {
    return RoundEndSequence::Run(*this, std::move(toEliminates), eliminationDist, lastRound);
}

// Takes a Ref because the object may be released or destroyed during the wait.
Routine CoreController::DestroyAfter(Ref<GameObject> object, float seconds) {
    co_await Wait::Seconds(seconds);
    if (GameObject* go = object.Get()) Object::Destroy(go);
}

// Sends an arrow from one marker to a coordinate. Returns null when the template cannot be made,
// and onReach is then never called, so a caller that waits for it has to check the result.
GeoTargetMarker* CoreController::ShowArrowToTarget(const std::string& arrowTemplate, GeoTargetMarker* from,
                                                   Opponent* fromCharac, glm::vec2 coord,
                                                   std::function<void(GeoTargetMarker*)> onReach) {
    GeoTargetMarker* arrow = MakeWith<GeoTargetMarker>(arrowTemplate, dynamicCont.Get());
    if (arrow == nullptr) return nullptr;
    if (from != nullptr) arrow->transform()->SetRotation(from->transform()->rotation());
    arrow->PinToEarth(CurrentEarth.Get());
    auto* mover = arrow->gameObject()->AddComponent<MoveToTargetCoord>(GetEndRoundDef().arrowsToTargetSpeed);
    mover->SetTarget(coord, 0.1f);
    Ref<GeoTargetMarker> arrowRef = arrow;
    // Makes onReach run at most once, even if the mover reports its arrival again.
    auto reached = std::make_shared<bool>(false);
    mover->OnReachTarget += [arrowRef, reached, onReach = std::move(onReach)] {
        if (*reached) return;
        *reached = true;
        if (onReach) onReach(arrowRef.Get());
    };
    // Started after the handler is attached, so an immediate arrival is not missed.
    mover->MoveToTarget();
    if (fromCharac != nullptr) {
        if (Character* c = arrow->character.Get()) {
            c->Setup(arrow, CurrentEarth.Get(), fromCharac->Def, false);
            c->InMenu = false;
        }
    }
    return arrow;
}

GeoTargetMarker* CoreController::PlaceTargetZone(const std::string& zoneTemplate, float eliminationDist) {
    GeoTargetMarker* zone = MakeWith<GeoTargetMarker>(zoneTemplate, dynamicCont.Get());
    if (zone == nullptr) return nullptr;
    zone->PinToEarth(CurrentEarth.Get());
    // Centres the zone on the target; the circle's size is set separately, from the distance.
    if (CurrentTarget) zone->transform()->SetLocalRotation(CurrentTarget->transform()->localRotation());
    SetDeathCircle(eliminationDist, *zone);
    if (ContestantPalette::Enabled())
        if (GameObject* disc = zone->visual.Get())
            if (auto* mesh = disc->GetComponent<MeshRenderer>(); mesh && mesh->material)
                mesh->material->color = ContestantPalette::DeathCircle();
    return zone;
}

// Turns a distance along the ground into a flat disc cutting a sphere of radius 1. The disc's
// radius is the sine of the angle and its depth below the surface is 1 minus the cosine.
void CoreController::SetDeathCircle(float dist, GeoTargetMarker& zone) {
    GameObject* visual = zone.visual.Get();
    if (visual == nullptr) return;
    // The share of the circumference as an angle. A quarter of EarthCirc gives half of pi, so
    // scale 1 and depth 1; a distance of 0 gives a disc of size 0. Beyond a quarter the disc
    // shrinks again.
    const float a = dist / GeoMath::EarthCirc * 2.0f * math::kPi;
    visual->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f - std::cos(a)));
    visual->transform()->SetLocalScale(glm::vec3(std::sin(a)));
}

// Eliminates for good, except for a player who can still be revived, who is only marked as
// pending. Call it before RemoveFromMatch, because LastRound counts the contestants.
void CoreController::EliminateOpponent(Opponent& toEliminate) {
    bool pending = false;
    if (!toEliminate.IsPlayer || ReviveDone || LastRound()) {
        toEliminate.Eliminate();
        if (!def->lootOnDeath.empty() && toEliminate.marker) {
            Transform* markerTransform = toEliminate.marker->transform();
            // Hung on the marker's parent with the marker's local rotation, so it lies in the same
            // place without depending on the marker itself.
            if (GameObject* loot = Make(def->lootOnDeath, markerTransform->parent()))
                loot->transform()->SetLocalRotation(markerTransform->localRotation());
        }
    } else {
        toEliminate.PendingEliminate();
        pending = true;
    }
    onOpponentEliminating.Invoke(toEliminate, pending);
    Vibrate(VibrationType::BIG);
}

void CoreController::Plantflag(Opponent& op) {
    Flag* flag = MakeWith<Flag>(def->flagZone, dynamicCont.Get());
    if (flag == nullptr) return;
    flag->Setup(op.Def);
    if (GeoTargetMarker* marker = flag->marker.Get()) {
        marker->PinToEarth(CurrentEarth.Get());
        // The flag stands on the round's target, not on the contestant's guess; op supplies only
        // the definition the flag is set up with.
        if (CurrentTarget) marker->Setup(CurrentTarget->Def());
    }
    flags.emplace_back(flag);
    onFlagPlanted.Invoke(op);
}

// Closes the final battle: the player's Alive flag alone decides, and a missing player counts as a
// loss.
void CoreController::CheckWinOrLose() {
    for (const Ref<Flag>& flag : flags)
        if (flag) flag->SetFlagVisible(true);
    if (PlayerOpponent && PlayerOpponent->Alive)
        Win();
    else
        GameOver();
    Vibrate(VibrationType::BIG);
}

// ---- Final battle
// ------------------------------------------------------------------------------------------

Routine CoreController::FinalBattleRoutine(float maxDist) {
    return FinalBattleSequence::Run(*this, maxDist);
}

Routine CoreController::SoldierBattleRoutine(Ref<ArmyCharac> cA, glm::vec3 target,
                                             std::function<void()> onDone, float degreeToReach) {
    return FinalBattleSequence::SoldierMarch(*this, std::move(cA), target, std::move(onDone), degreeToReach);
}

void CoreController::KillInBattle(std::vector<CharacterAttacker>& allyAttackers, Opponent& enemyOpponent,
                                  std::vector<CharacterAttacker>& enemyAttackers) {
    FinalBattleSequence::Kill(*this, allyAttackers, enemyOpponent, enemyAttackers);
}

void CoreController::OnFinalBattleTap(glm::vec2 tapPos) {
    (void)tapPos;
    Opponent* player = PlayerOpponent.Get();
    // Where on the screen the tap fell makes no difference; it counts only while the player has
    // soldiers.
    if (player != nullptr && FinalBattleSequence::HasSoldiers(player)) player->ScaleArmyUp();
}

}  // namespace gr
