#pragma once

// CharacterPose: the figure's body language, read from its Animator each late frame and put on the body
// (a child of the character, so the character's own facing and scale stay the game's):
//   "SpeedRatio" walk: a bob, a forward lean and a side sway that grow with the pace
//   "Validated"  planted: a squat that eases in and out
//   "Win"        a hop with a full turn        "Eject"  a tumble head over heels with a hop
//   "IsAttacking" swinging from side to side
// and fills the auto-validation gauge toward the character's ratio.
// Visual only: it reads parameters, never sets them, and touches no game state.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;
class Character;
class Transform;

struct BodyPose {
    glm::vec3 position{0.0f};  // in the character's frame, in figure heights
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Where the body is after the given clocks; a negative age means the move is not playing.
struct PoseClock {
    float walkRatio = 0.0f;     // 0 standing .. 1 full pace (clamped)
    float walkPhase = 0.0f;     // radians, runs faster with the pace
    float planted = 0.0f;       // 0 .. 1, eased toward "Validated"
    float attackPhase = -1.0f;  // seconds of swinging
    float winAge = -1.0f;       // seconds since "Win"
    float ejectAge = -1.0f;     // seconds since "Eject"
};

BodyPose ComputeBodyPose(const PoseClock& clock);

class CharacterPose : public Component {
public:
    static constexpr float kWinDuration = 0.7f;
    static constexpr float kEjectDuration = 0.9f;

    Ref<Animator> animator;      // its own object's animator when not set
    Ref<Transform> body;         // the posed child
    float figureHeight = 0.05f;  // body units per figure height (the mesh's size)
    float bodyScale = 1.0f;      // the drawn figure's size: bigger than its touch radius reads better
    Ref<Character> character;    // its auto-validation ratio fills the gauge; its own object's when not set
    Ref<Transform> gaugeFill;    // scaled along X from 0 (empty) to 1 (full)

    const PoseClock& clock() const { return state; }

    // Advances the clocks by dt from the animator's parameters and poses the body.
    void Step(float dt);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Subscribe();

    PoseClock state;
    PoseClock posedClock;  // what `pose` was worked out from
    BodyPose pose;
    bool posed = false;
    float gaugeShown = 0.0f;
    Subscription triggers;
    const Animator* subscribedTo = nullptr;
};

}  // namespace gr
