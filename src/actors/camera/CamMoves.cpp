/*
 * Listens to the rig animator's triggers, looks each name up in the framing table and keeps the
 * match as the target. Each late pass then eases both the camera's local position and its look
 * point toward that target, and derives the rotation from the two.
 */
#include "actors/camera/CamMoves.h"

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

void CamMoves::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    Subscribe();
}

void CamMoves::Subscribe() {
    Animator* a = anim.Get();
    // Runs every late pass, so an animator assigned or swapped after Awake is still picked up,
    // while the same one is not subscribed twice.
    if (a == nullptr || a == subscribedTo) return;
    subscribedTo = a;
    triggers = a->onTrigger.Subscribe([this](const std::string& name) { MoveTo(name); });
}

bool CamMoves::MoveTo(std::string_view trigger) {
    for (const CamFraming& framing : kFramings) {
        if (framing.trigger != trigger) continue;
        // The pointer stays valid because the table is static.
        target = &framing;
        return true;
    }
    return false;
}

void CamMoves::Step(float dt) {
    Transform* cam = camera.Get();
    if (cam == nullptr || target == nullptr || dt <= 0.0f) return;
    const glm::vec3 position = cam->localPosition();
    if (!lookKnown) {
        // Start from where the camera looks now, a globe radius ahead of it.
        lookAt = position + cam->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f) * glm::length(position);
        lookKnown = true;
    }
    const glm::vec3 next =
        math::SmoothDamp(position, target->position, velocity, smoothTime, math::kInfinity, dt);
    lookAt = math::SmoothDamp(lookAt, target->lookAt, lookVelocity, smoothTime, math::kInfinity, dt);
    cam->SetLocalPosition(next);
    // Aims from the new position, so the look point stays centred while both are moving.
    cam->SetLocalRotation(math::LookRotation(lookAt - next, math::kUp));
}

void CamMoves::LateUpdate() {
    Subscribe();
    Step(Time::unscaledDeltaTime());
}

}  // namespace gr
