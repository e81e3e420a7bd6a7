/*
 * Plays the end of a round as one coroutine. Run keeps a RoundEndSequence in its own frame and
 * awaits the steps in a fixed order, because each step reads what an earlier one set:
 * PlaceDeathCircle decides deathZone and the flag state, GrowDeathCircle drives deathDist and
 * circleSpeed from them, and RemoveEliminees runs once the circle has stopped. The player's own
 * elimination can finish later than that, when an arrow lands, so deathArrowArrived is shared with
 * the arrow's callback and MoveOn waits for it before the game over.
 */
#include "match/RoundEndSequence.h"

#include <algorithm>
#include <utility>

#include "actors/ai/AI.h"
#include "actors/camera/CamController.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/ranking/RankingController.h"
#include "match/CoreController.h"
#include "match/MatchRecords.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace gr {

// The list is taken by value so that the coroutine owns it across every suspension; core is only
// referenced and has to outlive the routine.
Routine RoundEndSequence::Run(CoreController& core, std::vector<Ref<Opponent>> toEliminates,
                              float eliminationDist, bool lastRound) {
    RoundEndSequence round(core, std::move(toEliminates), eliminationDist, lastRound);
    co_await core.WaitFSRountine();
    co_await round.ShowArrowsToTarget();
    round.PlaceDeathCircle();
    if (round.EliminatesAtOnce())
        round.EliminateAll();
    else
        co_await round.GrowDeathCircle();
    round.RemoveEliminees();
    if (!lastRound) co_await round.MoveOn();
}

RoundEndSequence::RoundEndSequence(CoreController& core, std::vector<Ref<Opponent>> toEliminates,
                                   float eliminationDist, bool lastRound)
    : core(core),
      toEliminates(std::move(toEliminates)),
      eliminationDist(eliminationDist),
      lastRound(lastRound) {}

// Compares object identity, not any id or name, so op must be the very object the list refers to.
bool RoundEndSequence::ToEliminate(const Opponent* op) const {
    return std::any_of(toEliminates.begin(), toEliminates.end(),
                       [op](const Ref<Opponent>& e) { return e.Get() == op; });
}

Routine RoundEndSequence::ShowArrowsToTarget() {
    const CoreDef& def = *core.def;
    // Held through a shared pointer because both the arrival callback and the wait below use it,
    // and the callback may outlast this coroutine's frame.
    auto playerTargetShown = std::make_shared<bool>(false);
    std::vector<FinalArrowState> arrows;
    if (Opponent* player = core.PlayerOpponent.Get(); player && player->marker && player->CurrentTarget) {
        GeoTargetMarker* arrow = core.ShowArrowToTarget(
            def.arrowToTarget, player->marker.Get(), player, player->CurrentTarget->coordinates,
            [playerTargetShown](GeoTargetMarker*) { *playerTargetShown = true; });
        arrows.push_back({arrow, player});
        if (arrow && core.CurrentEarth) core.CurrentEarth->Follow(arrow);
        // Without an arrow there is nothing to wait for.
        if (arrow == nullptr) *playerTargetShown = true;
    } else {
        *playerTargetShown = true;
    }
    // Walks a copy, so a change to core.Ais while arrows are being created cannot invalidate the
    // loop.
    for (const Ref<AI>& ai : std::vector<Ref<AI>>(core.Ais)) {
        Opponent* op = ai ? ai->Opponent() : nullptr;
        if (op == nullptr || !op->marker || !op->CurrentTarget) continue;
        // Rivals' arrows get no arrival callback: the player's arrow alone decides when the wait
        // ends.
        GeoTargetMarker* arrow = core.ShowArrowToTarget(def.arrowToTargetAi, op->marker.Get(), op,
                                                        op->CurrentTarget->coordinates, nullptr);
        arrows.push_back({arrow, op});
    }
    const auto targetShown = [playerTargetShown] { return *playerTargetShown; };
    co_await Wait::Until(targetShown);
    co_await Wait::Seconds(core.GetEndRoundDef().showTargetDuration);
    for (const FinalArrowState& a : arrows)
        if (a.arrow) Object::Destroy(a.arrow->gameObject());
}

// Must run before GrowDeathCircle. Without eliminationCircle, deathZone stays null, which the
// growth takes as its sign to run unseen. Whether the player may plant the flag is read once here,
// before anyone is confirmed.
void RoundEndSequence::PlaceDeathCircle() {
    const CoreDef& def = *core.def;
    if (def.eliminationCircle) deathZone = core.PlaceTargetZone(def.eliminationZone, eliminationDist);
    flagPlanted = false;
    playerPlantFlag = core.PlayerOpponent && core.PlayerOpponent->CurrentPositionStep.canPlantFlag;
}

bool RoundEndSequence::EliminatesAtOnce() const {
    return !core.def->eliminationArrows && !core.def->eliminationCircle;
}

void RoundEndSequence::EliminateAll() {
    for (const Ref<Opponent>& op : toEliminates)
        if (op) core.EliminateOpponent(*op);
}

Routine RoundEndSequence::GrowDeathCircle() {
    // With the arrows but no circle the same sequence runs unseen, so that contestants are still confirmed
    // and the eliminee still leaves the match properly.
    const bool circleless = !deathZone;
    // The test on circleless was made before the loop, so a deathZone that turns null during the
    // growth ends the loop instead of switching it to the unseen mode.
    deathDist = 0.0f;
    circleSpeed = 0.0f;
    // The frame that carries deathDist to eliminationDist or past it still makes its pass over the
    // contestants, so one exactly at eliminationDist is reached before the loop ends.
    while ((deathZone || circleless) && deathDist < eliminationDist) {
        GrowOneFrame();
        // Reach suspends for its pauses, and core.Opponents may change meanwhile; the copy keeps
        // the iteration valid, and each reference is tested again when its turn comes.
        const std::vector<Ref<Opponent>> pass = core.Opponents;
        for (const Ref<Opponent>& ref : pass) {
            const Opponent* op = ref.Get();
            // Confirmed contestants are skipped, so each is scored once although the circle keeps
            // covering them in later frames.
            if (op == nullptr || op->PositionConfirmed || op->LastGuessDistance > deathDist) continue;
            co_await Reach(ref);
        }
        co_await Wait::EndOfFrame();
    }
}

void RoundEndSequence::GrowOneFrame() {
    const float dt = Time::deltaTime();
    // The speed is raised first and the distance uses the new value. With a speed of 80,
    // circleAccel 500 and dt 0.02, the speed becomes 90 and the circle grows by 90 * 0.02 / 360 =
    // 0.005 of EarthCirc.
    circleSpeed += core.GetEndRoundDef().circleAccel * dt;
    deathDist += GeoMath::EarthCirc * (dt * circleSpeed / 360.0f);
    if (CamController* camera = core.cam.Get()) camera->DeathCam(deathDist);
    if (deathZone) CoreController::SetDeathCircle(deathDist, *deathZone);
}

// Takes the reference by value because the routine suspends. IsPlayer is read first, so choosing
// the pause does not touch the contestant after its elimination.
Routine RoundEndSequence::Reach(Ref<Opponent> op) {
    const bool isPlayer = op->IsPlayer;
    if (op->Alive && ToEliminate(op.Get()))
        EliminateReached(op);
    else
        Confirm(*op);
    // The slowdown compounds per contestant: with circleDecel 0.5, two reached in the same frame
    // leave a quarter of the speed.
    circleSpeed *= core.GetEndRoundDef().circleDecel;
    const EndRoundDef& timings = core.GetEndRoundDef();
    co_await Wait::Seconds(isPlayer ? timings.scorePlayerPauseDuration : timings.scorePauseDuration);
}

// The arrow needs a target to start from and a marker to fly to; a player lacking either is
// eliminated at once, like a rival.
void RoundEndSequence::EliminateReached(const Ref<Opponent>& op) {
    if (op->IsPlayer && core.CurrentTarget && op->marker)
        LaunchDeathArrow(op);
    else
        core.EliminateOpponent(*op);
}

// Clears deathArrowArrived until the arrow lands, which holds back MoveOn. The callback holds its
// own share of the flag instead of a pointer to this sequence, which may be gone by then.
void RoundEndSequence::LaunchDeathArrow(const Ref<Opponent>& player) {
    *deathArrowArrived = false;
    CoreController& c = core;
    const int generation = c.matchGeneration;
    GeoTargetMarker* arrow = c.ShowArrowToTarget(
        c.def->arrowToDeath, c.CurrentTarget.Get(), player.Get(), player->marker->GetCoord(),
        [&c, player, arrived = deathArrowArrived, generation](GeoTargetMarker* a) {
            *arrived = true;
            // An arrow from an earlier match still reports its arrival but must not eliminate
            // anyone in the current one.
            if (generation != c.matchGeneration) return;
            if (Opponent* o = player.Get()) c.EliminateOpponent(*o);
            if (a) c.StartRoutine(c.DestroyAfter(a->gameObject(), 0.2f));
        });
    // With no arrow no callback will come, so the flag is set and the elimination done here;
    // otherwise MoveOn would wait forever.
    if (arrow == nullptr) {
        *deathArrowArrived = true;
        c.EliminateOpponent(*player);
    } else if (c.CurrentEarth) {
        c.CurrentEarth->Follow(arrow);
    }
}

// The position is confirmed before the listeners are told, so they see the contestant already
// confirmed. flagPlanted limits the round to one flag, whoever qualifies later.
void RoundEndSequence::Confirm(Opponent& op) {
    op.ConfirmPosition();
    core.onOpponentConfirmed.Invoke(op);
    if (!flagPlanted && PlantsFlag(op)) {
        core.Plantflag(op);
        flagPlanted = true;
        // The flag marks the spot from now on.
        if (core.CurrentTarget) core.CurrentTarget->SetVisible(false);
    }
    CoreController::Vibrate(op.IsPlayer ? VibrationType::BIG : VibrationType::SMALL);
}

// Example: the player may plant and a rival who also may is reached first. With playerFlagPrio the
// rival is refused and the flag waits for the player; without it the rival plants, and flagPlanted
// then stops the player.
bool RoundEndSequence::PlantsFlag(const Opponent& op) const {
    if (playerPlantFlag && op.IsPlayer) return true;
    // A band with the priority keeps the flag for the player, whoever comes first.
    if (playerPlantFlag && core.PlayerOpponent->CurrentPositionStep.playerFlagPrio) return false;
    return op.CurrentPositionStep.canPlantFlag;
}

// The ranking is updated after the removals, so it no longer counts the eliminees, and listeners
// are called last, when both are settled. The event fires even with an empty list.
void RoundEndSequence::RemoveEliminees() {
    if (deathZone) Object::Destroy(deathZone->gameObject());
    std::vector<Opponent*> eliminated;
    for (const Ref<Opponent>& op : toEliminates) {
        if (!op) continue;
        eliminated.push_back(op.Get());
        core.RemoveFromMatch(*op);
    }
    if (RankingController* ranking = core.rankingController.Get()) ranking->UpdateRanking();
    core.onOpponentEliminated.Invoke(eliminated);
}

Routine RoundEndSequence::MoveOn() {
    co_await Wait::Seconds(core.GetEndRoundDef().sectionEndingDuration);
    if (core.PlayerOpponent && ToEliminate(core.PlayerOpponent.Get())) {
        // The game over (and its revive) needs the player's elimination to have happened.
        const auto arrowArrived = [arrived = deathArrowArrived] { return *arrived; };
        // The flag starts out true, so this passes at once when no death arrow was launched.
        co_await Wait::Until(arrowArrived);
        core.GameOver();
    } else {
        core.NextRound();
    }
}

}  // namespace gr
