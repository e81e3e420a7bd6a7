/*
 * Turns the bytes of a TrueType font into one RGBA picture plus a table of glyph boxes, then
 * answers measuring queries from that table. Load packs fixed code point ranges into a one-byte
 * coverage buffer, expands it to white pixels with alpha, and records the glyphs that the font has
 * and the packer placed. Advance goes through GlyphFor and Find, so a missing character is
 * measured with the same fallback glyph that drawing uses. Until a Load succeeds the table is
 * empty and lookups return null.
 */
#include "platform/render/FontAtlas.h"

#include "platform/engine/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <vector>

namespace gr {
namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasGlyphRows = 1024;
constexpr int kWhiteRows = 4;  // below the glyphs: the white block

// A run from first to first + count - 1: {0x218, 4} covers 0x218 to 0x21B.
struct Range {
    char32_t first;
    int count;
};
constexpr Range kRanges[] = {
    {0x20, 0x60},    // ASCII
    {0xA0, 0x60},    // Latin-1
    {0x100, 0x80},   // Latin Extended-A
    {0x218, 4},      // S and T with a comma below (Romanian: Chișinău)
    {0x370, 0x90},   // Greek
    {0x400, 0x100},  // Cyrillic
    {0x1EA0, 0x5A},  // Vietnamese vowels with two marks (Hạ Long, Hội An)
    {0x2010, 0x30},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},     // euro sign
};

}  // namespace

bool FontAtlas::Load(std::string_view ttfBytes) {
    loaded = false;
    glyphs.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(ttfBytes.data());
    stbtt_fontinfo info;
    // The size test must come first, because the calls after it read the header through the raw
    // pointer and are not told the length.
    if (ttfBytes.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
        !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        Log::Error("FontAtlas: the font file is not a TrueType font ({0} bytes)", ttfBytes.size());
        return false;
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasWidth) * kAtlasGlyphRows);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, kAtlasGlyphRows, 0, 1, nullptr)) {
        Log::Error("FontAtlas: cannot start packing");
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    // One result array per entry of kRanges, in the same order, so packed[r][i] is the code point
    // first + i. The packer writes through the pointers kept in ranges, so these arrays must
    // outlive the packing call. They start zeroed, which is how a glyph without room is recognised
    // later.
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    packed.reserve(std::size(kRanges));
    for (const Range& r : kRanges) {
        packed.emplace_back(static_cast<std::size_t>(r.count));
        stbtt_pack_range range{};
        range.font_size = BakeSize;
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = r.count;
        range.chardata_for_range = packed.back().data();
        ranges.push_back(range);
    }
    // Its result also counts the code points the font lacks (skipped on purpose): what did not fit is
    // counted below instead.
    stbtt_PackFontRanges(&pack, data, 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    int ascentUnits = 0, descentUnits = 0, gapUnits = 0;
    stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &gapUnits);
    ascent = static_cast<float>(ascentUnits) * scale;
    // Descent is normally negative (below the baseline), so subtracting it adds its depth. The
    // scale makes ascent minus descent equal BakeSize, so a font with no line gap gets a line
    // height of 40.
    lineHeight = static_cast<float>(ascentUnits - descentUnits + gapUnits) * scale;

    const int height = kAtlasGlyphRows + kWhiteRows;
    picture = Bitmap(kAtlasWidth, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kAtlasWidth; ++x) {
            std::uint8_t* p = picture.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = y < kAtlasGlyphRows ? coverage[static_cast<std::size_t>(y) * kAtlasWidth + x] : 255;
        }
    }
    // The middle of the white block, so filtering never reaches a glyph.
    whiteUv = {2.0f / kAtlasWidth, (static_cast<float>(kAtlasGlyphRows) + 2.0f) / static_cast<float>(height)};

    int unpacked = 0;
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const char32_t codepoint = kRanges[r].first + static_cast<char32_t>(i);
            const int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
            if (glyphIndex == 0) continue;
            const stbtt_packedchar& c = packed[r][static_cast<std::size_t>(i)];
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // An empty box alone is not a failure: a space has no ink either, yet it must stay in
            // the table for its advance. Only an empty box for a glyph with an outline counts as
            // unpacked.
            if (c.x1 <= c.x0 && stbtt_GetGlyphBox(&info, glyphIndex, &x0, &y0, &x1, &y1) && x1 > x0) {
                ++unpacked;  // has ink but got no room
                continue;
            }
            Glyph g;
            g.offset = {c.xoff, c.yoff};
            g.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            // The v coordinate is divided by the full height, white rows included: a glyph
            // starting at row 514 of 1028 gets v = 0.5.
            g.uvMin = {static_cast<float>(c.x0) / kAtlasWidth, static_cast<float>(c.y0) / height};
            g.uvMax = {static_cast<float>(c.x1) / kAtlasWidth, static_cast<float>(c.y1) / height};
            g.advance = c.xadvance;
            glyphs.emplace(codepoint, g);
        }
    }
    if (unpacked > 0) Log::Warning("FontAtlas: {0} glyphs did not fit in the atlas", unpacked);
    loaded = !glyphs.empty();
    if (!loaded) Log::Error("FontAtlas: the font has none of the glyphs we draw");
    return loaded;
}

// The pointer refers into the map, so the next Load, which clears it, makes it invalid.
const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint) const {
    const auto it = glyphs.find(codepoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Still null when the font has no '?' either, so callers must check.
const FontAtlas::Glyph* FontAtlas::GlyphFor(char32_t codepoint) const {
    if (const Glyph* g = Find(codepoint)) return g;
    return Find(U'?');
}

// Linear scaling from the baked size: an advance of 24 at 40 pixels becomes 12 at a font size of
// 20.
float FontAtlas::Advance(char32_t codepoint, float fontSize) const {
    const Glyph* g = GlyphFor(codepoint);
    return g ? g->advance * fontSize / BakeSize : 0.0f;
}

float FontAtlas::LineHeight(float fontSize) const {
    return lineHeight * fontSize / BakeSize;
}

}  // namespace gr
