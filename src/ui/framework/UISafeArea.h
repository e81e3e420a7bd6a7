#pragma once

// UISafeArea: the rectangle screens put their content in. It fills its parent below the notch band, but
// never gets wider than maxAspect (width / height) nor, in its own units, shorter than minHeight: on a
// landscape window or a short tablet it becomes a centred portrait column, scaled down as a whole so that a
// layout made for the reference portrait screen is neither cut off nor overlapping. Laid out at creation and
// again every frame (the screen may turn or be resized).

#include "platform/engine/Component.h"

namespace gr {

class UISafeArea : public Component {
public:
    float topInset = 110.0f;    // reference pixels kept free at the top
    float maxAspect = 0.75f;    // widest content, as width / height
    float minHeight = 1500.0f;  // shortest content, in its own units

    void Layout();

protected:
    void Awake() override { Layout(); }
    void LateUpdate() override { Layout(); }
};

}  // namespace gr
