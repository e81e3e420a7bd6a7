#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Transform;

// Puts its object halfway between two others.
class PlaceBetween : public Component {
public:
    Ref<Transform> obj1;
    Ref<Transform> obj2;

    // Nothing unless both are set.
    void Place();
};

}  // namespace gr
