/*
 * Decodes UTF-8 into glyphs once, then measures, breaks and places them at a given font size.
 * LayoutText picks the size: the fixed one, or with best fit the result of trying sizes from the
 * largest down. LayoutAtSize does one full attempt, using BreakLines for the line ranges, and
 * reports through fits and cutsWord whether the attempt is acceptable.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/engine/Utf8.h"

namespace gr {

namespace {

// begin and end are byte offsets into the source text, so lines can be reported as byte ranges
// although breaking works on glyph indices.
struct Glyph {
    char32_t codepoint;
    std::size_t begin;
    std::size_t end;
    float advance;
};

struct Span {
    std::size_t first;  // glyph indices, [first, last)
    std::size_t last;
};

std::vector<Span> BreakLines(const std::vector<Glyph>& glyphs, bool wrap, float maxWidth, bool& cutWord) {
    std::vector<Span> spans;
    std::size_t start = 0;
    float width = 0.0f;
    std::size_t breakAt = 0;  // first space of the last run of spaces that follows a word; 0 = none
    bool hasBreak = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.codepoint == U'\n') {
            spans.push_back({start, i});
            start = i + 1, width = 0.0f, hasBreak = false;
            continue;
        }
        if (g.codepoint == U' ') {
            // Only the first space after a word is recorded, so a line broken here ends right
            // after the word.
            if (i > start && glyphs[i - 1].codepoint != U' ') breakAt = i, hasBreak = true;
            width += g.advance;  // may overflow: trailing spaces never force a break
            continue;
        }
        // The test i > start puts at least one glyph on each line, even in a rect narrower than
        // that glyph; without it the cut below would add empty lines.
        if (wrap && i > start && width + g.advance > maxWidth) {
            if (hasBreak) {
                spans.push_back({start, breakAt});
                // Skips the whole run of spaces. It stops at i at the latest, since glyph i is not
                // a space.
                start = breakAt;
                while (glyphs[start].codepoint == U' ') ++start;
            } else {
                spans.push_back({start, i});
                start = i;
                cutWord = true;
            }
            hasBreak = false;
            width = 0.0f;
            // Counts again the glyphs carried to the new line. With "ab cd" at 10 per glyph and a
            // width of 40, c just fits at 40 and d would make 50: the line is [0, 2), the next
            // starts at 3 with width 10, and d brings it to 20.
            for (std::size_t j = start; j < i; ++j) width += glyphs[j].advance;
        }
        width += g.advance;
    }
    // Added even when empty, so a text ending in a line break gets an empty last line.
    spans.push_back({start, glyphs.size()});
    return spans;
}

TextLayoutResult LayoutAtSize(const std::vector<Glyph>& source, int fontSize, const TextSettings& settings,
                              const Rect& rect, const FontMetrics& metrics) {
    TextLayoutResult result;
    result.fontSize = fontSize;
    result.lineHeight = metrics.LineHeight(static_cast<float>(fontSize)) * settings.lineSpacing;
    // An empty text has no lines and counts as fitting, but its lineHeight is already set.
    if (source.empty()) return result;

    // Works on a copy, because the advances depend on the size and best fit calls this with the
    // same source for several sizes.
    std::vector<Glyph> glyphs = source;
    for (Glyph& g : glyphs)
        g.advance = g.codepoint == U'\n' ? 0.0f : metrics.Advance(g.codepoint, static_cast<float>(fontSize));

    const std::vector<Span> spans = BreakLines(glyphs, settings.wrap, rect.width, result.cutsWord);
    // Relies on the order of TextAnchor: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
    const float blockHeight = result.lineHeight * static_cast<float>(spans.size());
    float top = rect.y + rect.height;
    // y points up, so top is the block's upper edge. For y -50, height 100 and a block of 40,
    // middle gives 20 and lower gives -10.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;

    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::size_t last = spans[i].last;
        while (last > spans[i].first && glyphs[last - 1].codepoint == U' ') --last;
        TextLine line;
        // The empty line after a final line break has no glyph of its own, so it takes the end of
        // the last one.
        line.begin = spans[i].first < glyphs.size() ? glyphs[spans[i].first].begin : glyphs.back().end;
        line.end = last > spans[i].first ? glyphs[last - 1].end : line.begin;
        for (std::size_t j = spans[i].first; j < last; ++j) line.width += glyphs[j].advance;
        float left = rect.x;
        if (column == 1) left = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) left = rect.x + rect.width - line.width;
        line.topLeft = {left, top - result.lineHeight * static_cast<float>(i)};
        result.size.x = std::max(result.size.x, line.width);
        result.lines.push_back(line);
    }
    result.size.y = blockHeight;
    // Wrapped lines overflow the width only when one character is wider than the rect.
    result.fits = result.size.y <= rect.height && result.size.x <= rect.width;
    return result;
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect,
                            const FontMetrics& metrics) {
    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t begin = i;
        const char32_t c = utf8::Next(text, i);
        if (c == U'\r') continue;  // "\r\n" from files written on other systems
        glyphs.push_back({c, begin, i, 0.0f});
    }
    if (!settings.bestFit) return LayoutAtSize(glyphs, settings.fontSize, settings, rect, metrics);

    // Keeps the range valid: sizes start at 1, and a minSize above maxSize collapses to maxSize
    // (40 and 10 give 10 only).
    const int minSize = std::max(1, std::min(settings.minSize, settings.maxSize));
    const int maxSize = std::max(settings.maxSize, minSize);
    // A size that keeps every word whole first; one that must cut a word only when none does.
    int cutting = 0;
    for (int size = maxSize; size >= minSize; --size) {
        TextLayoutResult candidate = LayoutAtSize(glyphs, size, settings, rect, metrics);
        if (!candidate.fits) continue;
        if (!candidate.cutsWord) return candidate;
        // Sizes descend, so the first one kept is the largest; 0 can mean none because sizes are
        // at least 1.
        if (cutting == 0) cutting = size;
    }
    return LayoutAtSize(glyphs, cutting != 0 ? cutting : minSize, settings, rect, metrics);
}

}  // namespace gr
