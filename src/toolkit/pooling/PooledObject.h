#pragma once

#include "platform/engine/Component.h"

namespace gr {

// The marker of a pooled template, on the root of the template and of each of its instances. An instance
// belongs to the pool PoolId (-1: none) and is Used from its creation until it is parked.
class PooledObject : public Component {
public:
    int PoolId() const { return poolId; }
    bool Used() const { return used; }

    // Taken out: Used again, then OnReset() on every PooledObjectListener of the object and its children.
    void Use();
    // Parked: not Used, then OnRelease() on them.
    void Release();
    void AddToPool(int id) { poolId = id; }
    void RemoveFromPool() { poolId = -1; }

protected:
    void OnDestroy() override;

private:
    int poolId = -1;
    bool used = true;
};

}  // namespace gr
