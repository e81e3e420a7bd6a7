#pragma once

// The brain of one rival contestant. Each round it is handed a guess (a real city near the target), waits
// a random start delay, travels there, and confirms: with the player (validateWithPlayer) or on arrival.
// A knock by the player's character pushes it away, stuns it, withdraws its validation, and sends it back.
//
//   AI* ai = opponentObject->AddComponent<AI>();
//   ai->Setup(op);                                   // right after Opponent::Setup
//   ai->OnConfirmTarget.Add([..] { ValidatePosition(op); });
//   ai->OnCancelTarget.Add([..] { op->UnValidatePosition(); });
//   ai->RandomGuess(levelRandom, *target, window);   // round preparation
//   ai->Go();                                        // round start
//
// Reaching the guess (the reach handler, registered again after every new SetTarget) starts the
// confirmation when the player has validated this round or when validateWithPlayer is off; before the
// player validates with validateWithPlayer on it does nothing, the AI just stands there.

#include <vector>

#include <glm/vec2.hpp>

#include "core/CoreBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "toolkit/fsm/AiStateType.h"
#include "toolkit/fsm/FiniteStateMachine.h"

namespace gr {

class Character;
class CitiesProvider;
class MoveToTargetCoord;
class Opponent;
class Random;
struct GeoTargetDef;

class AI : public CoreBehaviour {
public:
    AI();

    Ref<MoveToTargetCoord> moveToTarget;
    Event<> OnConfirmTarget;
    Event<> OnCancelTarget;

    FiniteStateMachine<AiStateType> AIStateMachine;
    AiStateType AIS_IDLE;
    AiStateType AIS_WAIT_MOVE;
    AiStateType AIS_MOVE;
    AiStateType AIS_WAIT_CONFIRM;
    AiStateType AIS_STUNNED;

    float startMoveDelay = 0.0f;
    bool started = false;
    glm::vec2 currentTargetCoord{0.0f, 0.0f};
    float stunDuration = 0.0f;
    // The player validated during this round (cleared by Go).
    bool playerValidated = false;
    // The window the last RandomGuess was handed (before it widened for want of cities), degrees.
    float guessMaxErrorAngle = 0.0f;

    // The city catalogue guesses come from; the shared one when null.
    CitiesProvider* cities = nullptr;

    gr::Opponent* Opponent() const { return opponent.Get(); }

    void Setup(gr::Opponent* op);
    // Returns the attempt that found the candidates (1..101), 0 when the catalogue is empty (no guess).
    int RandomGuess(Random& random, const GeoTargetDef& currentTarget, float maxErrorAngle);
    void Go();
    void UpdateStartMoveDelay();
    void OnPlayerValidate();
    void Stop();
    void Eject(Character* other);

    // Wraps an angle into (-180, 180].
    static float CenterAngle(float a);

    void Update() override;

private:
    void RegisterReachHandler();
    void OnReachTarget();
    void StunnedUpdate();

    const AIDef& Tuning();

    Ref<gr::Opponent> opponent;
    std::vector<int> candidates;
    Subscription ejectSubscription;
};

}  // namespace gr
