/*
 * Switches an instance between used and parked and tells the listeners in its hierarchy. The flag
 * changes before they are called, so a listener that releases the same object again is turned away
 * by PoolsManager's check.
 */
#include "toolkit/pooling/PooledObject.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace gr {

void PooledObject::Use() {
    used = true;
    // Parked instances are inactive: the listeners are reached whatever their object's state.
    for (PooledObjectListener* listener : gameObject()->GetComponentsInChildren<PooledObjectListener>(true)) {
        listener->OnReset();
    }
}

void PooledObject::Release() {
    used = false;
    for (PooledObjectListener* listener : gameObject()->GetComponentsInChildren<PooledObjectListener>(true)) {
        listener->OnRelease();
    }
}

void PooledObject::OnDestroy() {
    // PoolsManager::Clear removes the id before destroying, so its own cleanup does not trigger
    // this warning.
    if (poolId != -1) {
        Log::Warning(
            this,
            "Pooled object {0}destroyed whereas not ready. You should not destroy a pooled , but use the "
            "PoolsManager",
            name());
    }
}

}  // namespace gr
