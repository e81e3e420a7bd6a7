/*
 * Defines the kinds of pickup and gives each a printable name, with PT_UNKNOWN for values outside
 * the enum.
 */
#pragma once

namespace gr {

enum class PickupType { PT_COIN = 0, PT_FIRE = 1, PT_RADAR = 2 };

inline const char* PickupTypeName(PickupType type) {
    switch (type) {
        case PickupType::PT_COIN:
            return "PT_COIN";
        case PickupType::PT_FIRE:
            return "PT_FIRE";
        case PickupType::PT_RADAR:
            return "PT_RADAR";
    }
    return "PT_UNKNOWN";
}

}  // namespace gr
