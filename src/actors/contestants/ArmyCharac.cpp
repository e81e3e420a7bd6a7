/*
 * Places a soldier around its leader by adding an angular offset to the Euler angles of the
 * leader's marker. Setup or a formation call turns the soldier's index into that offset, deltaRot;
 * each Update then rotates it by the leader's heading, widens its yaw and eases the marker there.
 * The heading and latitude terms are cached on the leader and shared by its soldiers. The tap
 * scaling runs apart from this, as a routine on the pivot.
 */
#include "actors/contestants/ArmyCharac.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "toolkit/pooling/FX.h"

namespace gr {

namespace {
// Keeps the yaw spacing finite for a leader standing on a pole.
constexpr float kMinLatitudeCos = 0.01f;
}  // namespace

void ArmyCharac::Awake() {
    if (!marker) marker = GetComponentInChildren<GeoTargetMarker>(true);
}

void ArmyCharac::Setup(Opponent* newLeader, Earth* globe, const OpponentDef& def, int idx) {
    leader = newLeader;
    earth = globe;
    index = idx;
    FolllowFormation();
    if (!marker) marker = GetComponentInChildren<GeoTargetMarker>(true);
    if (marker && marker->character) marker->character->Setup(marker.Get(), globe, def, true);
    Follow = true;
    // Needs the marker resolved above. The scale read next is the one every tap pulse returns to,
    // so it has to be taken while no pulse is running.
    if (!pivot && marker && marker->visual) pivot = marker->visual->transform();
    pivotBaseScale = pivot ? pivot->localScale() : glm::vec3(1.0f);
}

// Tries the rings first and falls back to the lines when they are off or too small for the index.
// If neither has room, deltaRot keeps its former value. The number found is a place within the
// ring or, from the lines, a line number; either one sets the easing time.
void ArmyCharac::FolllowFormation() {
    glm::vec2 slot(0.0f);
    int found = -1;
    bool ok = false;
    if (useCircle) ok = circlePositions.GetPositionForIndex(index, slot, found);
    if (!ok) ok = trianglePosition.GetPositionForIndex(index, slot, found);
    if (ok) deltaRot = glm::vec3(slot.x, slot.y, 0.0f);
    ComputeSmoothTime(found);
}

void ArmyCharac::BattleFormation() {
    glm::vec2 slot(0.0f);
    int found = 0;
    if (trianglePositionBattle.GetPositionForIndex(index, slot, found))
        deltaRot = glm::vec3(slot.x, slot.y, 0.0f);
    ComputeSmoothTime(found);
}

// A lower number gives a longer easing time. With the defaults index 3 is number 2 on its ring, so
// t = 2 / 5 = 0.4 and smoothMult = 0.22 seconds, between 0.3 for number 0 and 0.1 for number 5.
void ArmyCharac::ComputeSmoothTime(int idx) {
    // An index cap of 0 or less would divide by zero: every slot past the first then counts as the last.
    const float t =
        smoothMultIdxMax > 0.0f ? static_cast<float>(idx) / smoothMultIdxMax : (idx > 0 ? 1.0f : 0.0f);
    smoothMult = math::Lerp(smoothMultMax, smoothMultMin, t);
}

// At 60 degrees the cosine is 0.5, which doubles the yaw spacing. Near a pole the size is held at
// 0.01, so the spacing grows at most a hundredfold, and the sign is kept.
float ArmyCharac::LatitudeScale(float rotX) {
    float c = std::cos(rotX * math::kDeg2Rad);
    if (std::fabs(c) < kMinLatitudeCos) c = c < 0.0f ? -kMinLatitudeCos : kMinLatitudeCos;
    return c;
}

glm::vec3 ArmyCharac::CompensateLatitude(glm::vec3 delta, float rotX) {
    const float c = LatitudeScale(rotX);
    return glm::vec3(delta.x, delta.y / c, delta.z);
}

glm::quat ArmyCharac::SmoothDamp(glm::quat rot, glm::quat target, float& vel, float time, float dt) {
    const float a = math::Angle(rot, target);
    // Written as a negation so that a NaN angle also returns here; an angle of 0 would divide by
    // zero below.
    if (!(a > 0.0f)) return rot;
    const float d = math::SmoothDamp(a, 0.0f, vel, time, math::kInfinity, dt);
    // The spring gives the angle that should remain. From 10 degrees down to 8, the slerp covers 1
    // - 8 / 10 = 0.2 of the way.
    return math::Slerp(rot, target, 1.0f - d / a);
}

void ArmyCharac::FollowStep(float dt) {
    if (!Follow || !marker) return;
    Opponent* chief = leader.Get();
    GeoTargetMarker* leaderMarker = chief != nullptr ? chief->marker.Get() : nullptr;
    if (leaderMarker == nullptr) return;

    const Earth* globe = earth.Get();
    ArmyLeaderPose pose;
    // A floating leader marker does not supply the latitude itself; the inverse of the globe's
    // rotation does.
    pose.reference = leaderMarker->Floating() && globe != nullptr
                         ? glm::inverse(globe->transform()->rotation())
                         : leaderMarker->transform()->localRotation();
    pose.markerRotation = leaderMarker->transform()->localRotation();
    if (const Character* leaderCharacter = leaderMarker->character.Get()) {
        if (const Transform* parent = leaderCharacter->transform()->parent()) {
            pose.heading = true;
            pose.forward = leaderCharacter->transform()->forward();
            pose.right = parent->right();
            pose.outward = -parent->forward();
        }
    }
    ArmyLeaderPose& shared = chief->armyLeaderPose;
    // The first soldier to see a changed pose works out the derived values and stores them on the
    // leader; the others find a match and skip the trigonometry. Any new input to these values
    // must also be compared in Matches, or soldiers would use stale results.
    if (!shared.Matches(pose)) {
        float h = 0.0f;
        if (pose.heading) {
            const glm::vec3 f = pose.forward;
            const glm::vec3 r = pose.right;
            h = math::Angle(f, r);
            // Angle gives no direction, so the side is read from whether the cross product points
            // away from the globe.
            if (glm::dot(pose.outward, glm::cross(f, r)) < 0.0f) h = -h;
        }
        const float hr = h * math::kDeg2Rad;
        pose.headingCos = std::cos(hr);
        pose.headingSin = std::sin(hr);
        pose.latitudeScale = LatitudeScale(math::EulerAngles(pose.reference).x);
        pose.markerEuler = math::EulerAngles(pose.markerRotation);
        pose.known = true;
        shared = pose;
    }
    const float ch = shared.headingCos;
    const float sh = shared.headingSin;
    // Turns the slot by the heading: at 90 degrees a slot of (0, 3) becomes (-3, 0), so depth in
    // yaw becomes pitch.
    glm::vec3 delta(deltaRot.x * ch - deltaRot.y * sh, deltaRot.x * sh + deltaRot.y * ch, 0.0f);
    // After the turn, because only the final yaw component shrinks with latitude.
    delta.y /= shared.latitudeScale;

    const glm::quat target = math::Euler(shared.markerEuler + delta);
    if (!marker->Floating()) {
        Transform* t = marker->transform();
        t->SetLocalRotation(SmoothDamp(t->localRotation(), target, smoothVelocity, smoothMult, dt));
    }
}

void ArmyCharac::Update() {
    FollowStep(Time::deltaTime());
}

void ArmyCharac::Die() {
    if (deathFx.empty()) return;
    Transform* at = marker && marker->visual ? marker->visual->transform() : transform();
    FX::TryPlayInstance(deathFx, at, transform()->parent());
}

void ArmyCharac::ScaleUp() {
    // Stops a pulse still running, so two routines never write the same scale.
    StopAllRoutines();
    StartRoutine(ScaleUpRoutine());
}

Routine ArmyCharac::ScaleUpRoutine() {
    if (!pivot) co_return;
    // Starts from the current scale to avoid a jump when tapped in mid-pulse, while the peak comes
    // from the base scale so that quick taps don't add up.
    const glm::vec3 from = pivot->localScale();
    const glm::vec3 peak = pivotBaseScale * kScaleUpFactor;
    for (float t = 0.0f; t < kScaleUpDuration;) {
        co_await Wait::NextFrame();
        t += Time::deltaTime();
        // Checked again after each wait, as the pivot can be destroyed between frames.
        if (!pivot) co_return;
        pivot->SetLocalScale(math::Lerp(from, peak, t / kScaleUpDuration));
    }
    for (float t = 0.0f; t < kScaleDownDuration;) {
        co_await Wait::NextFrame();
        t += Time::deltaTime();
        if (!pivot) co_return;
        pivot->SetLocalScale(math::Lerp(peak, pivotBaseScale, t / kScaleDownDuration));
    }
    // The last step can overshoot the duration, so the exact base scale is written at the end.
    pivot->SetLocalScale(pivotBaseScale);
}

}  // namespace gr
