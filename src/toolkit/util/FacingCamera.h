#pragma once

#include "platform/engine/Component.h"

namespace gr {

// A billboard: takes the main camera's world rotation every frame.
class FacingCamera : public Component {
protected:
    void Update() override;
};

}  // namespace gr
