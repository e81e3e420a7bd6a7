#pragma once

#include <functional>

namespace gr {

// One state of a FiniteStateMachine: up to three actions and an optional automatic transition. T is the
// concrete state type deriving from it, so that a successor has the same type as the state itself.
// States are owned by whoever built them; machines and successors only point at them.
template <typename T>
class StateBase {
public:
    float MaxDuration() const { return maxDuration; }
    T* NextState() const { return nextState; }

    std::function<void()> startAction;
    std::function<void()> updateAction;
    std::function<void()> leaveAction;

    // After `duration` seconds in this state the machine moves to nextState by itself; none disables it.
    void SetAutoTransition(T* nextState_, float duration) {
        maxDuration = duration;
        nextState = nextState_;
    }

    void Enter() {
        if (startAction) startAction();
    }
    void Update() {
        if (updateAction) updateAction();
    }
    void Leave() {
        if (leaveAction) leaveAction();
    }

protected:
    StateBase() = default;

private:
    float maxDuration = 0.0f;
    T* nextState = nullptr;
};

}  // namespace gr
