#pragma once

// The end of a round, once every contestant has validated: the full-screen ad, the arrows from every guess
// to the target, the death circle that grows from the target and confirms or eliminates each contestant it
// reaches, the eliminees leaving the match, and the move on to the next round or the game over. On the last
// round it runs without an eliminee, as the opening of the final battle, and ends after the removal.
//
//   co_await RoundEndSequence::Run(core, toEliminates, eliminationDist, lastRound);
//
// CoreController::EndRoundRoutine is the game's name for it. The sequence is a routine of the controller,
// so a warm-up stops it with the rest of the match.

#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class CoreController;
class GeoTargetMarker;
class Opponent;

class RoundEndSequence {
public:
    static Routine Run(CoreController& core, std::vector<Ref<Opponent>> toEliminates, float eliminationDist,
                       bool lastRound);

private:
    RoundEndSequence(CoreController& core, std::vector<Ref<Opponent>> toEliminates, float eliminationDist,
                     bool lastRound);

    // Arrows fly from every guess to the target; the globe follows the player's. Ends a while after the
    // player's has arrived, with every arrow gone.
    Routine ShowArrowsToTarget();
    // The circle and the flag's state for the elimination phase.
    void PlaceDeathCircle();
    // Without arrows and circle there is nothing to watch: the eliminees go at once, nobody is confirmed.
    bool EliminatesAtOnce() const;
    void EliminateAll();
    // Frame after frame the circle grows to the eliminee's distance; each contestant it reaches is dealt
    // with in the list's order, with a pause after each.
    Routine GrowDeathCircle();
    void GrowOneFrame();
    Routine Reach(Ref<Opponent> op);
    // The eliminee: a rival at once; the player when the arrow from the target reaches it.
    void EliminateReached(const Ref<Opponent>& op);
    void LaunchDeathArrow(const Ref<Opponent>& player);
    // Everybody else reached scores, may plant the round's flag, and buzzes the phone.
    void Confirm(Opponent& op);
    bool PlantsFlag(const Opponent& op) const;
    // The eliminees leave the lists; the ranking and the listeners learn of it.
    void RemoveEliminees();
    // After a pause: the game over when the player went out, else the next round.
    Routine MoveOn();

    bool ToEliminate(const Opponent* op) const;

    CoreController& core;
    const std::vector<Ref<Opponent>> toEliminates;
    const float eliminationDist;
    const bool lastRound;
    Ref<GeoTargetMarker> deathZone;
    float deathDist = 0.0f;    // km
    float circleSpeed = 0.0f;  // degrees of arc per second
    bool flagPlanted = false;
    bool playerPlantFlag = false;
    // Shared with the death arrow's arrival, which may come after the sequence has moved on.
    std::shared_ptr<bool> deathArrowArrived = std::make_shared<bool>(true);
};

}  // namespace gr
