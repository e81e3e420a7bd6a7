/*
 * Marks a pickup as caught with its feedback and can remove its object later, through a routine
 * that waits out the delay.
 */
#include "actors/pickups/Pickup.h"

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

namespace {
Routine DestroyAfter(Ref<GameObject> target, float delay) {
    co_await Wait::Seconds(delay);
    // The object may be destroyed by something else during the wait, so the Ref is tested only
    // now.
    if (target) Object::Destroy(target.Get());
}
}  // namespace

void Pickup::Awake() {
    if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void Pickup::Catch() {
    if (animator) animator->SetTrigger("Catch");
    Catched = true;
    Vibration::Vibrate(VibrationType::MEDIUM);
}

void Pickup::DelayDestroy() {
    if (destroyDelay < 0.0f) return;
    StartRoutine(DestroyAfter(Ref<GameObject>(gameObject()), destroyDelay));
}

}  // namespace gr
