/*
 * Turns the globe by player drag, by an idle swing in Update, or by easing toward a followed
 * marker in LateUpdate. Locked-axis drags and the idle swing change xRotation and yRotation, in
 * degrees, and rebuild the transform from them. Free drags and following turn the transform
 * directly and leave those angles alone, which is why saving keeps both the angles and the
 * rotation.
 */
#include "actors/globe/Earth.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/PlanetProp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace gr {

// Gathers on first use, so it also works before Start. Props added later are missing until
// GatherProps runs again.
const std::vector<Ref<PlanetProp>>& Earth::AllProps() {
    if (!propsGathered) GatherProps();
    return allProps;
}

void Earth::GatherProps() {
    propsGathered = true;
    allProps.clear();
    for (PlanetProp* prop : gameObject()->GetComponentsInChildren<PlanetProp>(true))
        allProps.emplace_back(prop);
}

// The yaw applies first and the pitch then tilts about the parent's X axis, whatever the yaw. The
// locks name drag directions: lockX drops the yaw, lockY the pitch.
glm::quat Earth::GlobeRotation(float x, float y, bool lockX, bool lockY) {
    const glm::quat px = lockY ? math::Identity() : math::Rx(x);
    const glm::quat py = lockX ? math::Identity() : math::Ry(y);
    return px * py;
}

void Earth::ApplyRotation() {
    const gr::CoreDef* def = CoreDef();
    transform()->SetLocalRotation(GlobeRotation(xRotation, yRotation, def && def->lockX, def && def->lockY));
}

// Ignores the axis locks. A pos of (48, 2) gives xRotation -48 and yRotation 2, and later drags
// continue from there.
void Earth::RotateToPos(glm::vec2 pos) {
    xRotation = -pos.x;
    yRotation = pos.y;
    transform()->SetLocalRotation(math::Rx(-pos.x) * math::Ry(pos.y));
}

void Earth::SaveRotation() {
    savedRot = transform()->localRotation();
    savedXRot = xRotation;
    savedYRot = yRotation;
}

void Earth::LoadRotation() {
    xRotation = savedXRot;
    yRotation = savedYRot;
    transform()->SetLocalRotation(savedRot);
}

void Earth::Follow(GeoTargetMarker* marker) {
    following = marker;
}

void Earth::StopFollow() {
    following.Reset();
}

void Earth::InputDown() {
    playerControlling = true;
}

void Earth::InputMove(glm::vec3 moveDir, float ratio) {
    if (!playerCanRotate) return;
    const gr::CoreDef* def = CoreDef();
    if (!def) return;
    const float s = def->rotationSpeed;
    const float dt = Time::deltaTime();

    if (def->freeControls) {
        // About moveDir x +Z in world space: the front of the globe follows the drag.
        const glm::vec3 axis(moveDir.y, -moveDir.x, 0.0f);
        const float degrees = glm::length(moveDir) * s * dt;
        transform()->SetRotation(math::AngleAxis(degrees, axis) * transform()->rotation());
        return;
    }

    xRotation = math::Clamp(xRotation - moveDir.y * ratio * s * dt, -def->xRotationMax, def->xRotationMax);
    float delta = moveDir.x * ratio * s * dt;
    if (def->compensateLatitudeSpeed) {
        // Near the poles a degree of yaw moves the marker over less ground.
        const float c = std::cos(xRotation * math::kDeg2Rad);
        // At 60 degrees of pitch the cosine is 0.5, so 2 degrees of yaw become 4. Near 90 it
        // approaches zero, and the division is skipped to keep the yaw from exploding.
        if (c > 1e-6f) delta /= c;
    }
    yRotation += delta;
    ApplyRotation();
}

void Earth::InputUp() {
    playerControlling = false;
    autoRotateYDir = NextAutoRotateYDir();
}

void Earth::InputCancel() {
    playerControlling = false;
}

// The result carries the sign of autoRotateXDir, so flip the direction before asking for the next
// limit.
float Earth::NextAutoRotateMaxX() {
    return Random::Shared().Range(15.0f, autoRotateMaxX) * autoRotateXDir;
}

float Earth::NextAutoRotateYDir() {
    return Random::Shared().Value() < 0.5f ? 1.0f : -1.0f;
}

void Earth::Start() {
    nextAutoMaxX = NextAutoRotateMaxX();
    autoRotateYDir = NextAutoRotateYDir();
    if (!propsGathered) GatherProps();
}

void Earth::Update() {
    if (!autoRotate || playerControlling) return;
    const float step = rotationSpeed * Time::deltaTime();
    yRotation += autoRotateYDir * step;
    // Slower near the end of each swing.
    const float k = math::Lerp(0.2f, 1.0f, math::Clamp01(std::fabs(nextAutoMaxX - xRotation) / 90.0f));
    const float dir = autoRotateXDir;
    xRotation += step * dir * k;
    // Multiplying by dir lets one test serve both directions: with dir -1, limit -20 and pitch
    // -21, 21 > 20 ends the swing.
    if (xRotation * dir > dir * nextAutoMaxX) {
        autoRotateXDir = -dir;
        nextAutoMaxX = NextAutoRotateMaxX();
    }
    ApplyRotation();
}

// The target is the inverse of the marker's local rotation, which cancels it out. Each call closes
// a tenth of the remaining gap: 90 degrees, then 81, then 72.9.
void Earth::LateUpdate() {
    GeoTargetMarker* marker = following.Get();
    if (!marker) return;
    Transform* t = transform();
    t->SetLocalRotation(
        math::Slerp(t->localRotation(), glm::inverse(marker->transform()->localRotation()), 0.1f));
}

}  // namespace gr
