/*
 * Checks the match camera: which field of view each state asks for, which state and animator
 * trigger each entry point leaves behind, and how the rig eases toward the player. The fixture
 * builds a rig with an animator, a child camera and round-numbered limits, and records each
 * trigger fired. The first tests need no player, because TargetFov takes speed and guess distance
 * as arguments. The last one calls Setup with a hand-built player and lets scene ticks move the
 * rig and the view.
 */
#include <string>
#include <vector>

#include "GlobeTestKit.h"
#include "actors/camera/CamController.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"

namespace gr::testing {
namespace {

using State = CamController::State;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rig = scene.CreateObject("CamRig");
        anim = rig->AddComponent<Animator>();
        for (const char* trigger : {"Reset", "RoundStart", "Battle", "End", "Shop", "ShowProp"})
            anim->AddParameter(trigger, AnimatorParameterType::Trigger);
        // Triggers are recorded by name in firing order, so a test can also prove that a call
        // fired none.
        anim->onTrigger += [this](const std::string& name) { triggers.push_back(name); };
        controller = rig->AddComponent<CamController>();
        controller->anim = anim;
        controller->cam = scene.CreateObject("Camera", rig->transform())->AddComponent<Camera>();
        controller->minFov = 40.0f;
        controller->maxFov = 80.0f;
        controller->battleFov = 62.0f;
        controller->finalFov = 50.0f;
        // With a range of 40 to 80 degrees, a quarter of this distance is worth 10 degrees: 250
        // gives 50, 500 gives 60.
        controller->maxEndDist = 1000.0f;
        controller->maxPlayerSpeed = 2.0f;
    }

    Scene scene;
    Animator* anim = nullptr;
    CamController* controller = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(CameraTest, TargetFieldOfViewPerState) {
    struct Case {
        State state;
        float speed, lastGuess, deathDist;
        float fov;
    };
    // While playing, the view grows with speed: 40 + 40 * 1 / 2 = 60. SHOW_TARGET does the same
    // with the last guess over maxEndDist, and SHOW_DEATH with deathDist. The large values in the
    // other rows show that those states ignore speed and distances.
    const Case cases[] = {
        {State::WARMUP, 5, 5000, 5000, 50},
        {State::PLAYING, 0, 0, 0, 40},  // standing still: minFov
        {State::PLAYING, 1, 0, 0, 60},
        {State::PLAYING, 2, 0, 0, 80},  // at maxPlayerSpeed
        {State::PLAYING, 7, 0, 0, 80},  // faster still: capped
        {State::SHOW_TARGET, 9, 250, 0, 50},
        {State::SHOW_TARGET, 0, 3.4028235e38f, 0, 80},   // never validated: the farthest view
        {State::SHOW_DEATH, 0, 3.4028235e38f, 500, 60},  // the circle's radius, not the guess
        {State::BATTLE, 2, 900, 900, 62},
        {State::GAME_END, 2, 900, 900, 50},
        {static_cast<State>(9), 2, 900, 900, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << static_cast<int>(k.state));
        controller->currentState = k.state;
        controller->deathDist = k.deathDist;
        EXPECT_FLOAT_EQ(controller->TargetFov(k.speed, k.lastGuess), k.fov);
    }
}

TEST_F(CameraTest, EntryPointsSetTheStateAndFireTheirTriggers) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*call)(CamController&);
        State state;
        const char* trigger;  // null: none
    };
    // The rows share one controller and their order matters: ShopCam expects GAME_END because
    // GameEnd ran just before it. Likewise the radius given to DeathCam must outlast the five
    // calls after it, which the final check confirms.
    const Case cases[] = {
        {[](CamController& c) { c.RoundStart(); }, State::PLAYING, "RoundStart"},
        {[](CamController& c) { c.RoundEnd(); }, State::SHOW_TARGET, nullptr},
        {[](CamController& c) { c.DeathCam(321.0f); }, State::SHOW_DEATH, nullptr},
        {[](CamController& c) { c.BattleCam(); }, State::BATTLE, "Battle"},
        {[](CamController& c) { c.GameEnd(); }, State::GAME_END, "End"},
        {[](CamController& c) { c.ShopCam(); }, State::GAME_END, "Shop"},  // keeps the state
        {[](CamController& c) { c.ShowPropCam(); }, State::PLAYING, "ShowProp"},
        {[](CamController& c) { c.Reset(); }, State::WARMUP, "Reset"},
    };
    for (const Case& k : cases) {
        triggers.clear();
        k.call(*controller);
        EXPECT_EQ(controller->currentState, k.state);
        EXPECT_EQ(triggers, k.trigger ? std::vector<std::string>{k.trigger} : std::vector<std::string>{});
    }
    EXPECT_FLOAT_EQ(controller->deathDist, 321.0f);
}

TEST_F(CameraTest, ShopKeepsTheFieldOfViewRuleOfTheState) {
    // The shop leaves SHOW_DEATH in force, so the radius still decides: 40 + 40 * 750 / 1000 = 70.
    controller->DeathCam(750.0f);
    controller->ShopCam();
    EXPECT_FLOAT_EQ(controller->TargetFov(0.0f, 0.0f), 70.0f);
}

TEST_F(CameraTest, NothingMovesWithoutAPlayerToFollow) {
    controller->cam->fieldOfView = 33.0f;
    // RoundStart moves the state to PLAYING, where a standing player would call for 40 degrees.
    // Setup was never called, so the view must stay at the 33 set by hand.
    controller->RoundStart();
    for (int i = 0; i < 10; ++i) scene.Tick(kFrame);
    EXPECT_FLOAT_EQ(controller->cam->fieldOfView, 33.0f);
}

TEST_F(CameraTest, TheRigAndFieldOfViewEaseTowardThePlayer) {
    // The player is wired by hand, without Opponent::Setup, so each component is given the
    // definition directly.
    auto def = std::make_shared<CoreDef>();
    GameObject* playerObject = scene.CreateObject("Ai_Player");
    playerObject->transform()->SetPosition({0, 0, -3});
    Opponent* player = playerObject->AddComponent<Opponent>();
    player->coreDef = def;
    GeoTargetMarker* marker = scene.CreateObject("Marker")->AddComponent<GeoTargetMarker>();
    marker->coreDef = def;
    Character* character = scene.CreateObject("Figure", marker->transform())->AddComponent<Character>();
    character->coreDef = def;
    character->SetEnabled(false);  // its walk would measure the speed itself
    marker->character = character;
    player->marker = marker;
    controller->cam->fieldOfView = 60.0f;
    controller->fovSmoothTime = 0.3f;
    controller->smoothTime = 0.2f;

    controller->Setup(player);
    EXPECT_TRUE(Near(controller->transform()->position(), {0, 0, -3}));  // jumps there at once
    EXPECT_EQ(controller->currentState, State::WARMUP);
    EXPECT_EQ(triggers, std::vector<std::string>{"Reset"});

    controller->RoundStart();
    // Nothing overwrites this value, as the character is disabled; it holds the target at 80
    // through the following ticks.
    character->SmoothedSpeed = 2.0f;  // maxPlayerSpeed: maxFov
    scene.Tick(kFrame);
    float velocity = 0.0f;
    // The expected value is one damping step from 60 toward 80, starting at rest. Comparing with
    // it pins the easing itself, smoothing time included, where the two bounds below would accept
    // any partial move.
    const float oneStep = math::SmoothDamp(60.0f, 80.0f, velocity, 0.3f, math::kInfinity, kFrame);
    EXPECT_FLOAT_EQ(controller->cam->fieldOfView, oneStep);
    EXPECT_GT(oneStep, 60.0f);
    EXPECT_LT(oneStep, 80.0f);

    playerObject->transform()->SetPosition({1, 2, -4});
    // Enough frames for both eases to settle within the tolerances; the position is allowed a
    // looser one than the default.
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);
    EXPECT_NEAR(controller->cam->fieldOfView, 80.0f, 0.05f);
    EXPECT_TRUE(Near(controller->transform()->position(), {1, 2, -4}, 1e-2f));

    controller->RoundEnd();
    // The target is now 40 + 40 * 0.25 = 50, so the view has to narrow again from 80.
    player->LastGuessDistance = 250.0f;  // a quarter of maxEndDist
    for (int i = 0; i < 180; ++i) scene.Tick(kFrame);
    EXPECT_NEAR(controller->cam->fieldOfView, 50.0f, 0.05f);
}

}  // namespace
}  // namespace gr::testing
