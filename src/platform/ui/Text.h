#pragma once

// Text: a UTF-8 string drawn in a font, inside its rect. Layout (line breaks, alignment, best fit) is
// TextLayout's, given the font's metrics.
//
//   auto* label = go->AddComponent<Text>();
//   label->text = "Paris";
//   label->alignment = TextAnchor::MiddleCenter;

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace gr {

class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines run past the rect's sides
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    TextSettings Settings() const;
    // Lines of `text` in the rect, in the text's local space.
    TextLayoutResult Layout(const FontMetrics& metrics) const;
};

}  // namespace gr
