#pragma once

// Base of the scene components that take their look from the ambiance: at start, Apply() when autoApply.

#include "platform/engine/Component.h"

namespace gr {

class AmbianceSpecialBase : public Component {
public:
    bool autoApply = true;

    virtual void OnStart() {
        if (autoApply) Apply();
    }
    virtual void Apply() {}

protected:
    void Start() override { OnStart(); }
};

}  // namespace gr
