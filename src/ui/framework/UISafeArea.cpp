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
    // Centred horizontally, hanging from the notch band.
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({0.0f, -topInset});
    transform()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace gr
