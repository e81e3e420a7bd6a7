#pragma once

#include "actors/pickups/PickupType.h"

namespace gr {

// A running power-up and its clock.
struct PendingPowerUp {
    PickupType type = PickupType::PT_FIRE;
    float initialDuration = 0.0f;  // seconds
    float remainingTime = 0.0f;    // seconds
};

}  // namespace gr
