#pragma once

// FontAtlas: one TrueType font rasterised once into a picture of glyphs (stb_truetype), covering Latin
// (with Latin-1, Latin Extended-A and the Romanian and Vietnamese letters), Greek, Cyrillic and common
// punctuation. It is the FontMetrics the UI text layout measures with, so what is laid out is what is drawn.
//
//   FontAtlas font;
//   if (!font.Load(Resources::ReadText("fonts/Comfortaa-Bold.ttf").value_or(""))) ...   // logged
//   const FontAtlas::Glyph* g = font.Find(U'Ж');    // null for a code point the atlas lacks
//
// The picture is white with the coverage in alpha, and holds a white block (WhiteUv) so plain rectangles
// and text share one texture and one draw call. Glyph boxes are in pixels at BakeSize; scale them by
// fontSize / BakeSize. Code points the atlas lacks draw as '?'.

#include "platform/render/Bitmap.h"
#include "platform/ui/TextLayout.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace gr {

class FontAtlas : public FontMetrics {
public:
    static constexpr float BakeSize = 40.0f;

    struct Glyph {
        glm::vec2 offset{0.0f};  // from the pen on the baseline to the box's top-left, pixels, y down
        glm::vec2 size{0.0f};    // box size in pixels
        glm::vec2 uvMin{0.0f};   // box in the atlas (uv (0, 0) is the picture's top-left)
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Rasterises the font file's bytes; false (and logged) when they are not a usable font.
    bool Load(std::string_view ttfBytes);
    bool IsLoaded() const { return loaded; }

    const Bitmap& Picture() const { return picture; }
    glm::vec2 WhiteUv() const { return whiteUv; }
    float Ascent() const { return ascent; }  // pixels at BakeSize, above the baseline
    const Glyph* Find(char32_t codepoint) const;
    // The glyph drawn for a code point: its own, else '?'.
    const Glyph* GlyphFor(char32_t codepoint) const;
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

    float Advance(char32_t codepoint, float fontSize) const override;
    float LineHeight(float fontSize) const override;

private:
    Bitmap picture;
    std::unordered_map<char32_t, Glyph> glyphs;
    glm::vec2 whiteUv{0.0f};
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    bool loaded = false;
};

}  // namespace gr
