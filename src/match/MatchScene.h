#pragma once

// Builds the scene a match runs in and wires the controller's references: a root carrying the definitions
// (CoreDefProvider), the controller with its ranking, power-up and tap-game controllers, the match camera,
// the joystick, and the container of everything a match creates. The templates are registered too.
//
//   MatchScene match = BuildMatchScene(scene, def, touchSource);
//   match.controller->Warmup(0);
//   match.controller->PreStart();

#include <memory>

#include "core/CoreDef.h"

namespace gr {

class Animator;
class CamController;
class CoreController;
class GameObject;
class InputController;
class ITouchInput;
class PowerUpController;
class RankingController;
class Scene;
class TapGameController;
class Transform;

struct MatchScene {
    GameObject* root = nullptr;
    CoreController* controller = nullptr;
    CamController* cam = nullptr;
    RankingController* ranking = nullptr;
    PowerUpController* powerUps = nullptr;
    TapGameController* tapGame = nullptr;
    InputController* input = nullptr;
    Transform* dynamicCont = nullptr;
};

// touches feeds the joystick and the tap meter (the platform's input, the headless bot, a test). The
// controller is set up (CoreController::Setup) but no level is warmed up.
MatchScene BuildMatchScene(Scene& scene, std::shared_ptr<const CoreDef> def,
                           std::shared_ptr<const ITouchInput> touches);

// The camera rig's animator with its framing triggers: "Reset", "RoundStart", "Battle", "End", "Shop",
// "ShowProp".
Animator* AddCameraAnimator(GameObject& rig);

}  // namespace gr
