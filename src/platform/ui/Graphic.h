#pragma once

// Graphic: something drawn on a canvas, and the thing hit testing finds. Image and Text derive from it; a
// Graphic of another type draws nothing but can still be hit (an invisible touch area).
//
// Drawn colour = color * tint, with its alpha multiplied by the CanvasGroups above (EffectiveColor).
// `tint` belongs to the Selectable (button, toggle) that uses this graphic as its target; leave it alone.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace gr {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f};

    RectTransform* rectTransform() const;
    // The root canvas it is drawn on, or null.
    Canvas* canvas() const;

    // A further say on a point already inside its rect (a round button, an alpha test); the default
    // accepts. Hit testing asks this only of graphics that are raycast targets, enabled, active, not under a
    // CanvasGroup that lets rays through, and whose rect contains the point.
    virtual bool HitTest(glm::vec2 screenPoint) const;

    glm::vec4 EffectiveColor() const;

    void Awake() override;
};

}  // namespace gr
