#include "actors/contestants/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "actors/contestants/Character.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kPlantTime = 0.15f;  // seconds to squat down or stand up
constexpr float kSwingRate = 14.0f;  // radians per second of the attack swing

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::quat Axis(float degrees, glm::vec3 axis) {
    // Most of a pose holds still on most axes: a turn by +0 needs no sine or cosine to be the quaternion
    // angleAxis would give (cos 0 = 1, axis * sin 0), to the bit.
    if (degrees == 0.0f && !std::signbit(degrees)) return glm::quat(1.0f, axis * 0.0f);
    return glm::angleAxis(degrees * kDeg, axis);
}
}  // namespace

BodyPose ComputeBodyPose(const PoseClock& c) {
    BodyPose pose;
    const float planted = std::clamp(c.planted, 0.0f, 1.0f);
    const float walk = std::clamp(c.walkRatio, 0.0f, 1.0f) * (1.0f - planted);
    float height = 0.0f, yaw = 180.0f, pitch = 0.0f, roll = 0.0f;  // yaw 180: the face looks ahead
    glm::vec3 stretch{1.0f};

    // Walking: a step every half turn of the phase.
    const float phaseSine = std::sin(c.walkPhase);
    const float step = std::abs(phaseSine);
    height += 0.12f * walk * step;
    pitch += 14.0f * walk;
    roll += 6.0f * walk * phaseSine;
    stretch.y *= 1.0f - 0.05f * walk * (1.0f - step);

    // Planted: a squat, wider and lower.
    stretch *= glm::vec3(1.0f + 0.12f * planted, 1.0f - 0.22f * planted, 1.0f + 0.12f * planted);

    if (c.attackPhase >= 0.0f) {
        yaw += 35.0f * std::sin(c.attackPhase * kSwingRate);
        pitch += 8.0f;
    }
    float tumble = 0.0f;
    if (c.winAge >= 0.0f && c.winAge < CharacterPose::kWinDuration) {
        const float t = c.winAge / CharacterPose::kWinDuration;
        height += 3.6f * t * (1.0f - t);
        yaw += 360.0f * SmoothStep(t);
        stretch.y *= 1.0f + 0.15f * std::sin(kPi * t);
    }
    if (c.ejectAge >= 0.0f && c.ejectAge < CharacterPose::kEjectDuration) {
        const float t = c.ejectAge / CharacterPose::kEjectDuration;
        height += 2.4f * t * (1.0f - t);
        tumble = -360.0f * (1.0f - (1.0f - t) * (1.0f - t));
    }

    const glm::quat lean = Axis(roll, {0.0f, 0.0f, 1.0f}) * Axis(pitch, {1.0f, 0.0f, 0.0f});
    const glm::quat tumbleTurn = Axis(tumble, {1.0f, 0.0f, 0.0f});
    pose.rotation = tumbleTurn * lean * Axis(yaw, {0.0f, 1.0f, 0.0f});
    // Leaning and swinging turn about the feet, the tumble about the middle of the figure.
    const glm::vec3 middle{0.0f, 0.5f, 0.0f};
    const glm::vec3 tumbleShift = middle - tumbleTurn * middle;
    pose.position = glm::vec3(0.0f, height, 0.0f) + tumbleShift;
    pose.scale = stretch;
    return pose;
}

void CharacterPose::Awake() {
    if (!animator) animator = GetComponent<Animator>();
    if (!character) character = GetComponent<Character>();
    Subscribe();
}

void CharacterPose::Subscribe() {
    Animator* anim = animator.Get();
    if (anim == nullptr || subscribedTo == anim) return;
    subscribedTo = anim;
    triggers = anim->onTrigger.Subscribe([this](const std::string& name) {
        if (name == "Win") state.winAge = 0.0f;
        if (name == "Eject") state.ejectAge = 0.0f;
    });
}

void CharacterPose::Step(float dt) {
    Subscribe();
    Animator* anim = animator.Get();
    dt = std::max(dt, 0.0f);
    static constexpr int kSpeedRatioId = Animator::StringToHash("SpeedRatio");
    static constexpr int kValidatedId = Animator::StringToHash("Validated");
    static constexpr int kIsAttackingId = Animator::StringToHash("IsAttacking");
    const float ratio = anim ? std::clamp(anim->GetFloat(kSpeedRatioId), 0.0f, 1.0f) : 0.0f;
    const bool validated = anim && anim->GetBool(kValidatedId);
    const bool attacking = anim && anim->GetBool(kIsAttackingId);

    state.walkRatio = ratio;
    if (ratio > 0.01f) {
        state.walkPhase = std::fmod(state.walkPhase + dt * 2.0f * kPi * (1.2f + 1.8f * ratio), 2.0f * kPi);
    } else {
        state.walkPhase = 0.0f;
    }
    state.planted = math::MoveTowards(state.planted, validated ? 1.0f : 0.0f, dt / kPlantTime);
    state.attackPhase = attacking ? std::max(state.attackPhase, 0.0f) + dt : -1.0f;
    if (state.winAge >= 0.0f) state.winAge = state.winAge + dt < kWinDuration ? state.winAge + dt : -1.0f;
    if (state.ejectAge >= 0.0f)
        state.ejectAge = state.ejectAge + dt < kEjectDuration ? state.ejectAge + dt : -1.0f;

    if (Transform* fill = gaugeFill.Get()) {
        const Character* owner = character.Get();
        const float wanted = owner ? std::clamp(owner->autoValidationGaugeTarget, 0.0f, 1.0f) : 0.0f;
        // Quick to follow, never a jump: the gauge empties as soon as the figure moves again.
        gaugeShown += (wanted - gaugeShown) * std::min(1.0f, dt * 12.0f);
        fill->SetLocalScale(glm::vec3(std::max(gaugeShown, 0.001f), 1.0f, 1.0f));
    }

    Transform* target = body.Get();
    if (target == nullptr) return;
    // A figure standing still keeps the same clocks frame after frame, and so the same pose.
    if (!posed || std::memcmp(&posedClock, &state, sizeof state) != 0) {
        pose = ComputeBodyPose(state);
        posedClock = state;
        posed = true;
    }
    target->SetLocalPosition(pose.position * (figureHeight * bodyScale));
    target->SetLocalRotation(pose.rotation);
    target->SetLocalScale(pose.scale * bodyScale);
}

void CharacterPose::LateUpdate() {
    Step(Time::deltaTime());
}

}  // namespace gr
