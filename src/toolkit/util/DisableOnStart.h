#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace gr {

// Authored visible for editing, hidden in play: deactivates its object at its first frame.
class DisableOnStart : public Component {
protected:
    void Start() override { gameObject()->SetActive(false); }
};

}  // namespace gr
