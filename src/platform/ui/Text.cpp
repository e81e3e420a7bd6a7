/*
 * Hands a text's fields and rect to LayoutText, after Settings has applied the size scale. The
 * scale is one static shared by the Text objects, so a change shows at their next Layout.
 */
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
    TextSettings s{fontSize, alignment, wrap, lineSpacing, bestFit, bestFitMinSize, bestFitMaxSize};
    if (sizeScale == 1.0f) return s;
    s.fontSize = Scaled(fontSize, sizeScale);
    if (bestFit) {
        s.maxSize = Scaled(bestFitMaxSize, sizeScale);
    } else if (sizeScale > 1.0f) {
        // Grown as far as the rect allows, never below the authored size.
        s.bestFit = true;
        // For example, fontSize 36 at scale 1.5 searches from 54 down to 36.
        s.maxSize = s.fontSize;
        s.minSize = fontSize;
    }
    return s;
}

void Text::SetSizeScale(float scale) {
    sizeScale = std::clamp(scale, 0.5f, 2.0f);
}

TextLayoutResult Text::Layout(const FontMetrics& metrics) const {
    return LayoutText(text, Settings(), rectTransform()->rect(), metrics);
}

}  // namespace gr
