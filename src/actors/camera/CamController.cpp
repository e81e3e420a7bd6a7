/*
 * Keeps a camera state that the match calls change, and turns it into a field of view every late
 * pass. Most calls also fire an animator trigger for the framing, so state and framing are set
 * side by side but act separately. Setup must give the rig a contestant first, since LateUpdate
 * does nothing without one.
 */
#include "actors/camera/CamController.h"

#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

void CamController::Trigger(const char* name) {
    if (Animator* a = anim.Get()) a->SetTrigger(name);
}

void CamController::Setup(Opponent* player) {
    followTarget = player;
    // Jumps straight to the contestant, so the rig does not glide in from its old place.
    if (player) transform()->SetPosition(player->transform()->position());
    Reset();
}

void CamController::Reset() {
    currentState = State::WARMUP;
    Trigger("Reset");
}

void CamController::RoundStart() {
    Trigger("RoundStart");
    currentState = State::PLAYING;
}

// Fires no trigger: only the field of view reacts, through deathDist.
void CamController::DeathCam(float dist) {
    currentState = State::SHOW_DEATH;
    deathDist = dist;
}

void CamController::BattleCam() {
    currentState = State::BATTLE;
    Trigger("Battle");
}

void CamController::GameEnd() {
    currentState = State::GAME_END;
    Trigger("End");
}

// Leaves currentState alone, so the field of view keeps following the state from before the shop.
void CamController::ShopCam() {
    Trigger("Shop");
}

void CamController::ShowPropCam() {
    currentState = State::PLAYING;
    Trigger("ShowProp");
}

float CamController::TargetFov(float playerSpeed, float lastGuessDistance) const {
    // Half the maximum gives the middle: speed 0.5 of 1.0 yields 57.5 between 50 and 65. A maximum
    // of 0 or less avoids the division and gives maxFov for a positive value, otherwise minFov.
    const auto lerpFov = [this](float max, float value) {
        return math::Lerp(minFov, maxFov,
                          math::Clamp01(max > 0.0f ? value / max : (value > 0.0f ? 1.0f : 0.0f)));
    };
    switch (currentState) {
        case State::WARMUP:
        case State::GAME_END:
            return finalFov;
        case State::PLAYING:
            return lerpFov(maxPlayerSpeed, playerSpeed);
        case State::SHOW_TARGET:
            return lerpFov(maxEndDist, lastGuessDistance);
        case State::SHOW_DEATH:
            return lerpFov(maxEndDist, deathDist);
        case State::BATTLE:
            return battleFov;
    }
    return 60.0f;
}

void CamController::LateUpdate() {
    Opponent* player = followTarget.Get();
    if (!player) return;
    const float dt = Time::deltaTime();
    Transform* rig = transform();
    rig->SetPosition(math::SmoothDamp(rig->position(), player->transform()->position(), velocity, smoothTime,
                                      math::kInfinity, dt));

    const Character* character = player->GetCharacter();
    const float target = TargetFov(character ? character->SmoothedSpeed : 0.0f, player->LastGuessDistance);
    if (Camera* c = cam.Get())
        c->fieldOfView =
            math::SmoothDamp(c->fieldOfView, target, fovVelocity, fovSmoothTime, math::kInfinity, dt);
}

}  // namespace gr
