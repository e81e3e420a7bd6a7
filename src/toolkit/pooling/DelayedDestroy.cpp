/*
 * Counts down every frame and releases the object at zero; a delay of 0 releases on the first
 * Update.
 */
#include "toolkit/pooling/DelayedDestroy.h"

#include "platform/engine/Time.h"
#include "toolkit/pooling/PoolsManager.h"

namespace gr {

void DelayedDestroy::Update() {
    remaining -= unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (remaining <= 0.0f) PoolsManager::ReleaseObject(gameObject());
}

}  // namespace gr
