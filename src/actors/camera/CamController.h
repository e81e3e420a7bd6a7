#pragma once

// The match camera rig. In the late pass, while it follows the player's contestant, the rig eases toward
// the contestant's position and the field of view eases toward the value of the current state:
//   WARMUP, GAME_END: finalFov    BATTLE: battleFov
//   PLAYING:     L(maxPlayerSpeed, player character's SmoothedSpeed)
//   SHOW_TARGET: L(maxEndDist, player's LastGuessDistance)
//   SHOW_DEATH:  L(maxEndDist, deathDist)
// with L(m, v) = lerp(minFov, maxFov, clamp(v / m, 0, 1)). Framing moves are the rig animator's triggers
// "Reset", "RoundStart", "Battle", "End", "Shop", "ShowProp".

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;
class Camera;
class Opponent;

class CamController : public Component {
public:
    enum class State { WARMUP = 0, PLAYING = 1, SHOW_TARGET = 2, SHOW_DEATH = 3, BATTLE = 4, GAME_END = 5 };

    Ref<Camera> cam;
    Ref<Animator> anim;
    float smoothTime = 0.2f;
    float minFov = 50.0f;
    float maxFov = 65.0f;
    float battleFov = 60.0f;
    float finalFov = 55.0f;
    float maxEndDist = 5000.0f;   // kilometres
    float maxPlayerSpeed = 1.0f;  // globe units per second
    float fovSmoothTime = 0.5f;

    Ref<Opponent> followTarget;
    glm::vec3 velocity{0.0f};
    float fovVelocity = 0.0f;
    State currentState = State::WARMUP;
    float deathDist = 0.0f;  // kilometres

    void Setup(Opponent* player);
    void Reset();
    void RoundStart();
    void RoundEnd() { currentState = State::SHOW_TARGET; }
    void DeathCam(float dist);
    void BattleCam();
    void GameEnd();
    void ShopCam();
    void ShowPropCam();

    // The field of view the current state asks for, given the player's smoothed speed and last distance.
    float TargetFov(float playerSpeed, float lastGuessDistance) const;

protected:
    void LateUpdate() override;

private:
    void Trigger(const char* name);
};

}  // namespace gr
