/*
 * Gives drawable components their rect, root canvas and final colour, looked up at each call
 * instead of cached.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace gr {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(gameObject());
}

bool Graphic::HitTest(glm::vec2) const {
    return true;
}

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color * tint;
    // Groups fade only the alpha: 0.8 under a combined group alpha of 0.5 gives 0.4.
    c.w *= CanvasGroup::EffectOn(gameObject()).alpha;
    return c;
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

}  // namespace gr
