#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gr {

namespace {
int Scaled(int size, float scale) {
    return scale == 1.0f ? size : static_cast<int>(std::lround(static_cast<float>(size) * scale));
}
}  // namespace

TextSettings Text::Settings() const {
    return {Scaled(fontSize, sizeScale),      alignment, wrap, lineSpacing, bestFit, bestFitMinSize,
            Scaled(bestFitMaxSize, sizeScale)};
}

void Text::SetSizeScale(float scale) {
    sizeScale = std::clamp(scale, 0.5f, 2.0f);
}

TextLayoutResult Text::Layout(const FontMetrics& metrics) const {
    return LayoutText(text, Settings(), rectTransform()->rect(), metrics);
}

}  // namespace gr
