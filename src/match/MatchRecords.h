#pragma once

// Plain records of the match controller's timed sequences.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/CoreDef.h"
#include "platform/engine/Ref.h"

namespace gr {

class ArmyCharac;
class GeoTargetMarker;
class Opponent;

// One soldier of the final battle: where it charges (x, y = latitude, longitude; z = 0) and whom it fights.
struct CharacterAttacker {
    glm::vec3 attackerPosition{0.0f};
    Ref<ArmyCharac> attacker;
    Ref<ArmyCharac> victim;
};

// One arrow of the round's end and the contestant it comes from.
struct FinalArrowState {
    Ref<GeoTargetMarker> arrow;
    Ref<Opponent> op;
};

// What a round was decided on, written down when it is ranked (the end of the round), so the match's review
// shows the very figures that chose the eliminee, not a second measure of them.
struct RoundReport {
    int roundIndex = 0;  // from 0
    GeoTargetDefPtr target;
    glm::vec2 targetCoord{0.0f};  // latitude, longitude in degrees
    glm::vec2 playerGuess{0.0f};  // where the player's marker stood when the round was ranked
    bool playerGuessed = false;   // false: the player was no longer in the match that round
    float playerDistance = 0.0f;  // km, the player's LastGuessDistance the round was ranked on
    int bandIndex = -1;           // into CoreDef::distancesSteps; -1 without bands
    // Names of the contestants this round put out: the farthest, and the next one when the player revives.
    std::vector<std::string> eliminated;
    bool playerEliminated = false;
    bool lastRound = false;  // decided by the final battle rather than by an elimination
};

}  // namespace gr
