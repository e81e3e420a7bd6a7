#pragma once

// Plain records of the match controller's timed sequences.

#include <glm/vec3.hpp>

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

}  // namespace gr
