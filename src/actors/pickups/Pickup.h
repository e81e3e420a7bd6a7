#pragma once

// A collectible on the globe (coin, fire, radar), on the root of a pickup marker. Caught once by the
// player's PickupCatcher; it then stays on the globe as an object until the level is cleaned up.

#include "actors/pickups/PickupType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;

class Pickup : public Component {
public:
    PickupType type = PickupType::PT_COIN;
    int qty = 1;
    Ref<Animator> animator;  // found on the object or below it when left empty
    bool canBeCatched = true;
    bool Catched = false;
    float destroyDelay = -1.0f;  // seconds; negative: never destroyed by DelayDestroy

    // Trigger "Catch", Catched = true, vibrate MEDIUM.
    void Catch();
    // When destroyDelay >= 0: destroys the pickup's object after that many seconds.
    void DelayDestroy();

    void Awake() override;
};

}  // namespace gr
