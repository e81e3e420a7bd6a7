#pragma once

namespace gr {

// Implemented by components of a pooled object (children included) that must tidy up when their object goes
// back to its pool (OnRelease) and refill when it is taken out again (OnReset).
class PooledObjectListener {
public:
    virtual ~PooledObjectListener() = default;

    virtual void OnRelease() = 0;
    virtual void OnReset() = 0;
};

}  // namespace gr
