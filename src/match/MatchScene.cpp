/*
 * Assembles the object tree of one match under a single root and connects its components. The
 * ranking, power-up and tap-game controllers share an object with the CoreController, which is
 * added last because its fields point to pieces built earlier. Those fields are filled before
 * Setup runs, so the order of the blocks matters. The joystick is tied back to the controller at
 * the very end through a callback. The returned record holds plain pointers into the scene for the
 * caller's convenience.
 */
#include "match/MatchScene.h"

#include <utility>

#include "actors/battle/TapGameController.h"
#include "actors/camera/CamController.h"
#include "actors/camera/CamMoves.h"
#include "actors/globe/InputController.h"
#include "actors/pickups/PowerUpController.h"
#include "actors/ranking/RankingController.h"
#include "core/CoreDefProvider.h"
#include "match/CoreController.h"
#include "match/MatchTemplates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "toolkit/pooling/PoolsManager.h"

namespace gr {

MatchScene BuildMatchScene(Scene& scene, std::shared_ptr<const CoreDef> def,
                           std::shared_ptr<const ITouchInput> touches) {
    RegisterMatchTemplates(scene.templates());

    MatchScene match;
    match.root = scene.CreateObject("Match");
    auto* provider = match.root->AddComponent<CoreDefProvider>();
    provider->coreDef = def;

    // Pools are made only if no manager exists yet, so a match built while one is alive reuses it.
    // A manager made here hangs from this match's root and shares its life.
    if (PoolsManager::Instance() == nullptr) {
        GameObject* pools = scene.CreateObject("Pools", match.root->transform());
        pools->AddComponent<PoolsManager>(pools->transform());
    }

    // The joystick first: the globe has turned before the match measures the player's distance.
    GameObject* input = scene.CreateObject("Input", match.root->transform());
    match.input = input->AddComponent<InputController>();
    // Copied here, because the tap meter takes the same pointer by move further down. With the
    // move done first, the joystick would be left with an empty source.
    match.input->touches = touches;

    GameObject* core = scene.CreateObject("CoreController", match.root->transform());
    match.ranking = core->AddComponent<RankingController>();
    match.powerUps = core->AddComponent<PowerUpController>();
    match.tapGame = core->AddComponent<TapGameController>();
    match.tapGame->touches = std::move(touches);

    // The rig eases toward the player; the camera behind it looks along +Z at the globe's front.
    GameObject* rig = scene.CreateObject("CameraRig", match.root->transform());
    match.cam = rig->AddComponent<CamController>();
    match.cam->anim = AddCameraAnimator(*rig);
    GameObject* cameraObject = scene.CreateObject("MainCamera", rig->transform());
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -2.6f));
    auto* camera = cameraObject->AddComponent<Camera>();
    // Read from the rig's controller so that the camera starts at the field of view the controller
    // holds as final, rather than at a second constant.
    camera->fieldOfView = match.cam->finalFov;
    match.cam->cam = camera;
    // Finds the rig's animator as it wakes: subscribed before the controller's set-up sends "Reset".
    auto* moves = rig->AddComponent<CamMoves>();
    moves->camera = cameraObject->transform();

    GameObject* dynamic = scene.CreateObject("DynamicCont", match.root->transform());
    match.dynamicCont = dynamic->transform();

    CoreController* controller = core->AddComponent<CoreController>();
    controller->def = std::move(def);
    controller->finalBattleTapGame = match.tapGame;
    controller->cam = match.cam;
    controller->rankingController = match.ranking;
    controller->powerUpController = match.powerUps;
    controller->dynamicCont = match.dynamicCont;
    controller->Setup();
    match.controller = controller;

    Ref<CoreController> controllerRef = controller;
    // The listener is asked for at each call instead of being stored once, so the joystick follows
    // the controller when its current listener changes. The Ref is tested first, and an empty one
    // yields no listener.
    match.input->listenerProvider = [controllerRef]() -> IInputsListener* {
        return controllerRef ? controllerRef->GetCurrentInputsListener() : nullptr;
    };
    return match;
}

Animator* AddCameraAnimator(GameObject& rig) {
    auto* anim = rig.AddComponent<Animator>();
    for (const char* trigger : {"Reset", "RoundStart", "Battle", "End", "Shop", "ShowProp"})
        anim->AddParameter(trigger, AnimatorParameterType::Trigger);
    return anim;
}

}  // namespace gr
