#pragma once

// A small state machine driven once per frame by its owner. It holds only a pointer to the current state;
// the owner keeps the states alive for as long as the machine. Durations are measured on the game clock
// (gr::Time::time(), scaled).

#include "platform/engine/Time.h"

namespace gr {

template <typename StateType>
class FiniteStateMachine {
public:
    StateType* CurrentState() const { return currentState; }

    // Leaves the current state (if any) and enters `state`; setting the current state again re-enters it and
    // restarts its duration. nullptr is ignored: the current state and its start time stay.
    void SetState(StateType* state) {
        if (state == nullptr) return;
        if (currentState != nullptr) currentState->Leave();
        currentStateStartTime = Time::time();
        currentState = state;
        state->Enter();
    }

    // The current state's update action, then its automatic transition. The update action may itself have
    // changed state: the transition test is made on the state current after it.
    void Update() {
        if (currentState == nullptr) return;
        currentState->Update();
        StateType* state = currentState;
        if (state != nullptr && state->NextState() != nullptr &&
            GetCurrentStateDuration() >= state->MaxDuration()) {
            SetState(state->NextState());
        }
    }

    float GetCurrentStateDuration() const { return Time::time() - currentStateStartTime; }

    float currentStateStartTime = 0.0f;

private:
    StateType* currentState = nullptr;
};

}  // namespace gr
