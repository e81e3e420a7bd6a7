#pragma once

#include "platform/engine/Component.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace gr {

// Gives its object back (to its pool, or destroys it) `delay` seconds after its first frame, and again after
// each time the object is taken from its pool.
class DelayedDestroy : public Component, public PooledObjectListener {
public:
    DelayedDestroy() = default;
    explicit DelayedDestroy(float delay, bool unscaledTime = false)
        : delay(delay), unscaledTime(unscaledTime) {}

    float delay = 0.0f;
    bool unscaledTime = false;  // count real time, not game time

    float Remaining() const { return remaining; }

    void OnReset() override { remaining = delay; }
    void OnRelease() override {}

protected:
    void Start() override { remaining = delay; }
    void Update() override;

private:
    float remaining = 0.0f;
};

}  // namespace gr
