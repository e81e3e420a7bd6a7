#pragma once

// Billboard: keeps a marker's sign (the "you" arrow, the auto-validation gauge) flat to the screen and
// above its anchor as the viewer sees it, so it reads whatever way the figure stands or the camera looks.
// Visual only: it moves its own object, which nothing in the game reads.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Transform;

class Billboard : public Component {
public:
    Ref<Transform> anchor;  // the figure it hangs over
    float lift = 0.06f;     // distance above the anchor on screen, in the anchor's scale

protected:
    void LateUpdate() override;
};

}  // namespace gr
