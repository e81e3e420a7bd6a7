#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

namespace gr {

TextSettings Text::Settings() const {
    return {fontSize, alignment, wrap, lineSpacing, bestFit, bestFitMinSize, bestFitMaxSize};
}

TextLayoutResult Text::Layout(const FontMetrics& metrics) const {
    return LayoutText(text, Settings(), rectTransform()->rect(), metrics);
}

}  // namespace gr
