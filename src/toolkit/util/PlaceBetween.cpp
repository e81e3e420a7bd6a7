/*
 * Sets its own transform's position to the average of two other positions.
 */
#include "toolkit/util/PlaceBetween.h"

#include "platform/engine/Transform.h"

namespace gr {

void PlaceBetween::Place() {
    if (!obj1 || !obj2) return;
    transform()->SetPosition((obj1->position() + obj2->position()) * 0.5f);
}

}  // namespace gr
