#pragma once

// Puts the special material `id` (its flipped copy when the controller flips and allowFlip) into slot
// matIdx of the object's renderer, once. Later ambiances recolour that shared material in place.
// Missing material: error "AmbianceSpecialColor failed to find special material id {0}", renderer kept.

#include <string>

#include "meta/ambiances/AmbianceSpecialBase.h"

namespace gr {

class AmbianceSpecialColor : public AmbianceSpecialBase {
public:
    AmbianceSpecialColor() = default;
    explicit AmbianceSpecialColor(std::string id, int matIdx = 0, bool allowFlip = false)
        : id(std::move(id)), matIdx(matIdx), allowFlip(allowFlip) {}

    std::string id;
    int matIdx = 0;
    bool allowFlip = false;

    void Apply() override;
};

}  // namespace gr
