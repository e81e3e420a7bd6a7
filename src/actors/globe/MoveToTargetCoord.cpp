/*
 * Steps a marker's local rotation toward a stored target each frame. Setting a target halts
 * motion, so the order is target, then listeners and speed, then MoveToTarget.
 */
#include "actors/globe/MoveToTargetCoord.h"

#include "actors/globe/GeoMath.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

void MoveToTargetCoord::SetTarget(glm::vec2 coord, float reachDegrees) {
    currentTarget = GeoMath::MarkerRotation(coord);
    moving = false;
    onTarget = false;
    OnReachTarget.Clear();
    degreesToReach = reachDegrees;
}

void MoveToTargetCoord::SetTargetAbs(glm::vec2 pitchYaw) {
    currentTarget = GeoMath::EulerRotation(pitchYaw);
    moving = false;
}

void MoveToTargetCoord::SetSpeedFromDuration(float duration) {
    // Measured from the present orientation, so set the target first: 90 degrees over 3 seconds
    // gives 30 per second.
    const float angle = AngleToTarget();
    moveSpeed = duration > 0.0f ? angle / duration : math::kInfinity;
}

float MoveToTargetCoord::AngleToTarget() const {
    return math::Angle(transform()->localRotation(), currentTarget);
}

void MoveToTargetCoord::Update() {
    if (!moving) return;
    Transform* t = transform();
    t->SetLocalRotation(
        math::RotateTowards(t->localRotation(), currentTarget, moveSpeed * Time::deltaTime()));
    if (math::Angle(t->localRotation(), currentTarget) < degreesToReach) {
        // State settles before the event, so a listener calling MoveToTarget is not overruled.
        moving = false;
        onTarget = true;
        OnReachTarget.Invoke();
    }
}

}  // namespace gr
