#pragma once

// On the player's character: catches the pickups its collider touches.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class Pickup;
class GameObject;

class PickupCatcher : public Component {
public:
    Event<Pickup*> onCatchPickup;

    // The Pickup on obj or its parents, if it can be caught and is not yet: Catch it.
    void TryCatch(GameObject* obj);
    void Catch(Pickup& pickup);

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collider& other) override;
};

}  // namespace gr
