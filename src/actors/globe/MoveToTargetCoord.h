#pragma once

// Turns a marker toward a target orientation at a fixed angular speed and reports its arrival.
//
//   auto* mover = marker->gameObject()->AddComponent<MoveToTargetCoord>(def.ai.moveSpeed);
//   mover->SetTarget(guess);                                   // drops earlier arrival listeners
//   mover->OnReachTarget += [this] { OnGuessReached(); };      // so add yours after SetTarget
//   mover->MoveToTarget();
//
// Each frame while Moving: local orientation = RotateTowards(local, currentTarget, moveSpeed * dt); once the
// angle left is below degreesToReach it stops, sets OnTarget and raises OnReachTarget. The marker thus
// travels along the shortest arc at constant angular speed.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class MoveToTargetCoord : public Component {
public:
    MoveToTargetCoord() = default;
    explicit MoveToTargetCoord(float moveSpeed) : moveSpeed(moveSpeed) {}

    Event<> OnReachTarget;
    glm::quat currentTarget{1.0f, 0.0f, 0.0f, 0.0f};
    float moveSpeed = 0.0f;  // degrees per second
    float degreesToReach = 0.1f;

    bool Moving() const { return moving; }
    bool OnTarget() const { return onTarget; }

    // Target = the marker orientation of a geographic coordinate. Stops, and drops every OnReachTarget
    // listener.
    void SetTarget(glm::vec2 coord, float degreesToReach = 0.1f);
    // Target = R(pitch, yaw) of a raw Euler pair (no sign change). Listeners and degreesToReach are kept.
    void SetTargetAbs(glm::vec2 pitchYaw);
    // moveSpeed such that the trip from the current orientation takes `duration` seconds. A duration of 0
    // or less means "arrive at the next frame".
    void SetSpeedFromDuration(float duration);
    void MoveToTarget() { moving = true; }
    void Stop() {
        moving = false;
        onTarget = false;
    }

    // Angle left to turn, degrees.
    float AngleToTarget() const;

protected:
    void Update() override;

private:
    bool moving = false;
    bool onTarget = false;
};

}  // namespace gr
