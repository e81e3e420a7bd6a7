#include "ui/framework/UISafeArea.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gr {

void UISafeArea::Layout() {
    RectTransform* rect = RectTransform::Of(gameObject());
    const glm::vec2 parent = rect->parentRect().size();
    const float availableHeight = std::max(parent.y - topInset, 1.0f);
    const float scale = std::min(1.0f, availableHeight / minHeight);
    const float height = availableHeight / scale;
    const float width = std::min(parent.x / scale, height * maxAspect);
    // Centred horizontally, hanging from the notch band. Each change re-places the whole tree below, so
    // a frame where nothing moved changes nothing.
    if (rect->anchorMin() == glm::vec2(0.5f, 1.0f) && rect->anchorMax() == glm::vec2(0.5f, 1.0f) &&
        rect->pivot() == glm::vec2(0.5f, 1.0f) && rect->sizeDelta() == glm::vec2(width, height) &&
        rect->anchoredPosition() == glm::vec2(0.0f, -topInset) &&
        transform()->localScale() == glm::vec3(scale, scale, 1.0f))
        return;
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({0.0f, -topInset});
    transform()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace gr
