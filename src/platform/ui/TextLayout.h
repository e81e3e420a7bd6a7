#pragma once

// Text layout: breaks a UTF-8 string into lines inside a rect and places them by alignment. The glyph
// sizes come from a FontMetrics (the renderer's font atlas; a fixed-width stand-in in tests), so the same
// wrapping and best fit serve drawing, tests and the headless build.
//
// Wrapping breaks after spaces; a word longer than the line is cut between characters. "\n" always breaks.
// The spaces a line was broken at belong to no line; trailing spaces do not count in a line's width.
// Best fit takes the largest integer size from maxSize down to minSize at which every line fits the width
// (when not wrapping) and the lines fit the height, preferring a size that cuts no word to a larger one
// that does; minSize when none fits.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace gr {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one code point at a font size, in the text's units.
    virtual float Advance(char32_t codepoint, float fontSize) const = 0;
    // Distance between two baselines at a font size (before lineSpacing).
    virtual float LineHeight(float fontSize) const = 0;
};

struct TextSettings {
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct TextLine {
    std::size_t begin = 0;  // byte range of the line in the text
    std::size_t end = 0;
    glm::vec2 topLeft{0.0f};  // upper-left corner of the line's box, in the rect's space
    float width = 0.0f;
};

struct TextLayoutResult {
    int fontSize = 0;  // the size used (the best fit one, with bestFit)
    float lineHeight = 0.0f;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};   // widest line, height of all lines
    bool fits = true;       // within the rect's width (when not wrapping) and height
    bool cutsWord = false;  // a word longer than a line was cut between characters
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                            const FontMetrics& metrics);

}  // namespace gr
