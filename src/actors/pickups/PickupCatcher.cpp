/*
 * Turns trigger and collision contacts into catches, both through the checks in TryCatch.
 */
#include "actors/pickups/PickupCatcher.h"

#include "actors/pickups/Pickup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SphereCollider.h"

namespace gr {

void PickupCatcher::TryCatch(GameObject* obj) {
    if (obj == nullptr) return;
    Pickup* pickup = obj->GetComponentInParent<Pickup>();
    if (pickup == nullptr || !pickup->canBeCatched || pickup->Catched) return;
    Catch(*pickup);
}

void PickupCatcher::Catch(Pickup& pickup) {
    // Catched is set before listeners run, so another contact with the same pickup, even during
    // the event, stops in TryCatch.
    pickup.Catch();
    onCatchPickup.Invoke(&pickup);
}

void PickupCatcher::OnTriggerEnter(Collider& other) {
    TryCatch(other.gameObject());
}

void PickupCatcher::OnCollisionEnter(Collider& other) {
    TryCatch(other.gameObject());
}

}  // namespace gr
