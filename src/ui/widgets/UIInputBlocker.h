#pragma once

// Invisible or plain UI parts that only matter to touches.
//   UIInputBlocker       marks an area whose touches never reach the globe (UIUtils::IsInputBlocked); it
//                        needs a graphic on its object to be hit (an Image, or a UITouchable)
//   UITouchable          draws nothing, takes every hit inside its rect
//   UINonDrawingGraphic  draws nothing, ignores redraw requests, hit like any rectangle

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace gr {

class UIInputBlocker : public Component {};

class UITouchable : public Graphic {
public:
    bool HitTest(glm::vec2) const override { return true; }
};

class UINonDrawingGraphic : public Graphic {
public:
    void SetAllDirty() {}
    void SetVerticesDirty() {}
    void SetMaterialDirty() {}
};

}  // namespace gr
