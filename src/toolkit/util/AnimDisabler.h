#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace gr {

// Called by the end of a hide animation to switch its object off.
class AnimDisabler : public Component {
public:
    void Disable() { gameObject()->SetActive(false); }
};

}  // namespace gr
