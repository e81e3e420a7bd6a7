/*
 * Drives a contestant's or soldier's figure: its look, its facing, its animation speed and its
 * collisions with other figures. The figure does not choose its path; Step measures how far it was
 * carried since the last frame and derives the smoothed speed and heading from that. Positions and
 * headings are remembered in the globe's frame, so the globe's own turning does not count as
 * walking. Setup must come first, because it supplies the globe and the starting references;
 * ResetDir renews those references after a relocation.
 */
#include "actors/contestants/Character.h"

#include <glm/geometric.hpp>

#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/pickups/PickupCatcher.h"
#include "actors/pickups/Radar.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

namespace {
constexpr float kSpeedSmoothTime = 0.1f;
// Share of the remaining turn made in each Step, whatever the frame time.
constexpr float kTurnSlerp = 0.1f;
// Shortest move in one step, in globe units, that changes the heading.
constexpr float kMinMove = 0.001f;
constexpr int kSpeedId = Animator::StringToHash("Speed");
constexpr int kSpeedRatioId = Animator::StringToHash("SpeedRatio");
}  // namespace

void Character::Awake() {
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    if (!pickupCatcher) pickupCatcher = GetComponentInChildren<PickupCatcher>(true);
    if (!radar) radar = GetComponentInChildren<Radar>(true);
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponentInChildren<SkinnedMeshRenderer>(true);
}

void Character::SetCatchesPickups(bool catches) {
    if (PickupCatcher* catcher = pickupCatcher.Get()) catcher->SetEnabled(catches);
}

void Character::SetOnFire(bool value) {
    onFire = value;
    if (fireParticles) fireParticles->SetPlaying(value);
}

// The parent's forward axis points into the globe, so its opposite serves as the figure's up
// direction. Without a parent, world -z stands in.
glm::vec3 Character::OutwardDirection() const {
    const Transform* parent = transform()->parent();
    return parent != nullptr ? -parent->forward() : glm::vec3(0.0f, 0.0f, -1.0f);
}

glm::vec3 Character::PositionInGlobeFrame() const {
    const glm::vec3 world = transform()->position();
    return earth ? earth->transform()->InverseTransformPoint(world) : world;
}

void Character::Setup(GeoTargetMarker* marker, Earth* globe, const OpponentDef& def, bool follower) {
    GeoMarker = marker;
    earth = globe;
    const glm::vec3 n = OutwardDirection();
    const glm::quat facing = math::LookRotation(math::kUp, n);
    transform()->SetRotation(facing);
    targetRot = facing;
    lastRelativePos = PositionInGlobeFrame();
    // Also the speed reference: without it the first frame would measure a jump from the origin.
    lastPos = lastRelativePos;
    lastRelativeDir = earth ? earth->transform()->InverseTransformDirection(math::kUp) : math::kUp;
    // Each figure gets its own copy, so setting the colour here does not tint others that share
    // the reference material.
    material =
        referenceMaterial ? std::make_shared<Material>(*referenceMaterial) : std::make_shared<Material>();
    material->color = def.color;
    for (Ref<Renderer>& renderer : renderers)
        if (renderer) renderer->material = material;
    if (SkinnedMeshRenderer* body = skinnedMeshRenderer.Get()) {
        body->material = material;
        const std::string& mesh = follower ? def.followerMesh : def.mesh;
        // A definition without a mesh keeps the template's.
        if (!mesh.empty()) body->mesh = mesh;
    }
    SetOnFire(false);
    HideArrow();
}

// Faces the figure along the parent's left, turned by angle degrees about the outward axis, at
// once and without easing. The position references and the smoothed speed are reset too, so a
// figure that was just moved does not show a burst of running.
void Character::ResetDir(float angle) {
    lastRelativePos = lastPos = PositionInGlobeFrame();
    const glm::vec3 n = OutwardDirection();
    const Transform* parent = transform()->parent();
    const glm::vec3 left = parent != nullptr ? -parent->right() : -math::kRight;
    const glm::vec3 heading = math::AngleAxis(angle, n) * left;
    lastRelativeDir = earth ? earth->transform()->InverseTransformDirection(heading) : heading;
    targetRot = math::LookRotation(heading, n);
    transform()->SetRotation(targetRot);
    SmoothedSpeed = 0.0f;
    smoothedSpeedVelocity = 0.0f;
}

void Character::ShowArrow() {
    if (youArrow) youArrow->SetActive(true);
}

void Character::HideArrow() {
    if (youArrow) youArrow->SetActive(false);
}

void Character::SetValidated(bool validated) {
    if (animator) animator->SetBool("Validated", validated);
}

void Character::Win() {
    if (animator) animator->SetTrigger("Win");
}

void Character::SetAttacking(bool attacking) {
    if (animator) animator->SetBool("IsAttacking", attacking);
}

void Character::UpdateValidationGauge(float ratio) {
    autoValidationGaugeTarget = ratio;
    if (autoValidationCont) autoValidationCont->SetActive(ratio > 0.0f);
}

// The menu size wins over the fire size, which wins over the default. Only x is read, as the scale
// is written uniformly. The exact comparison works because MoveTowards lands on the target itself.
void Character::UpdateScale(bool instant) {
    const float target = InMenu ? giantScale : (onFire ? fireScale : defaultScale);
    const float current = transform()->localScale().x;
    if (current == target) return;
    const float next = instant ? target : math::MoveTowards(current, target, scaleSpeed * Time::deltaTime());
    transform()->SetLocalScale(glm::vec3(next));
}

void Character::SetSkin(const PlayerSkinDef& skin) {
    SkinnedMeshRenderer* body = skinnedMeshRenderer.Get();
    if (body == nullptr) return;
    body->mesh = skin.mesh;
    // A fresh copy without the definition's colour that Setup applies. Only the body changes; the
    // entries in renderers keep the material they have.
    body->material =
        referenceMaterial ? std::make_shared<Material>(*referenceMaterial) : std::make_shared<Material>();
}

void Character::Eject(Character* hitter) {
    if (animator) animator->SetTrigger("Eject");
    onEject.Invoke(hitter);
    // Judged by this figure's own fire state, not the hitter's.
    Vibration::Vibrate(onFire ? VibrationType::MEDIUM : VibrationType::SMALL);
}

// One frame of the figure: speed first, then heading, then scale. It has to run after the figure
// was moved for the frame to count that move.
void Character::Step(float dt) {
    const glm::vec3 p = PositionInGlobeFrame();
    // A move of 0.02 units in 0.02 seconds gives speed 1. A zero frame time gives 0 instead of a
    // division by zero.
    const float speed = dt > 0.0f ? glm::length(lastPos - p) / dt : 0.0f;
    lastPos = p;
    SmoothedSpeed =
        math::SmoothDamp(SmoothedSpeed, speed, smoothedSpeedVelocity, kSpeedSmoothTime, math::kInfinity, dt);
    if (animator) {
        animator->SetFloat(kSpeedId, SmoothedSpeed);
        animator->SetFloat(kSpeedRatioId, maxSpeedForAnim != 0.0f ? SmoothedSpeed / maxSpeedForAnim : 0.0f);
    }

    const glm::vec3 n = OutwardDirection();
    const glm::vec3 m = p - lastRelativePos;
    // Below the threshold the old heading stays, so a standing figure does not spin on tiny jitter
    // and LookRotation does not get a zero vector from it.
    if (glm::length(m) > kMinMove) lastRelativeDir = m;
    // Back to world space on every step, so a resting figure keeps its heading relative to the
    // globe while the globe turns.
    const glm::vec3 along = earth ? earth->transform()->TransformDirection(lastRelativeDir) : lastRelativeDir;
    targetRot = math::LookRotation(along, n);
    // Updated even when the move was too short, so the threshold applies to single steps and slow
    // drift does not add up to a turn.
    lastRelativePos = p;

    transform()->SetRotation(math::Slerp(transform()->rotation(), targetRot, kTurnSlerp));
    UpdateScale(false);
}

void Character::Update() {
    Step(Time::deltaTime());
}

void Character::OnDestroy() {
    if (fireParticles) Object::Destroy(fireParticles->gameObject());
}

// Shared by trigger and collision contacts. The other collider may sit on a child, hence the
// search through its parents; that search can also find this very figure, which is skipped.
// Ejection goes one way per call: this figure needs ejectOther and the touched one canBeEjected.
void Character::Touch(Collider& other) {
    if (!ejectOther) return;
    Character* touched = other.GetComponentInParent<Character>();
    if (touched == nullptr || touched == this || !touched->canBeEjected) return;
    touched->Eject(this);
}

void Character::OnTriggerEnter(Collider& other) {
    Touch(other);
}

void Character::OnCollisionEnter(Collider& other) {
    Touch(other);
}

}  // namespace gr
