#pragma once

// Text: a UTF-8 string drawn in a font, inside its rect. Layout (line breaks, alignment, best fit) is
// TextLayout's, given the font's metrics.
//
// SetSizeScale enlarges every text of the UI at once (the player's text size). Rects are not touched, so
// a text grows only as far as its rect allows: a plain text takes the largest size from the scaled one
// down to its authored one at which it fits (best fit between the two); a best-fit text has its largest
// size scaled and keeps its smallest, so it can still shrink as far as before.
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

    // The settings layout uses: these fields with the text size scale applied.
    TextSettings Settings() const;
    // Lines of `text` in the rect, in the text's local space.
    TextLayoutResult Layout(const FontMetrics& metrics) const;

    // 1 is the authored size; values below 0.5 or above 2 are clamped.
    static void SetSizeScale(float scale);
    static float SizeScale() { return sizeScale; }

private:
    static inline float sizeScale = 1.0f;
};

}  // namespace gr
