/*
 * Generates maps from fixed seeds and checks their raw bytes, with no graphics device involved.
 * Colour checks go through Is, which wants an exact palette match, so a shade blended from two
 * entries would count as foreign and fail. The tests build their own images and share no state, so
 * their order does not matter.
 */
#include "platform/render/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gr {
namespace {

// Compares the three colour bytes only. The palette entries carry no alpha, so LooksLikeAnEarth
// checks that byte on its own.
bool Is(const std::uint8_t* pixel, const std::uint8_t (&rgb)[3]) {
    return std::memcmp(pixel, rgb, 3) == 0;
}

TEST(MakeEarthImage, IsDeterministicPerSeed) {
    EXPECT_EQ(MakeEarthImage(64, 32, 7u).pixels, MakeEarthImage(64, 32, 7u).pixels);
    EXPECT_NE(MakeEarthImage(64, 32, 7u).pixels, MakeEarthImage(64, 32, 8u).pixels);
}

TEST(MakeEarthImage, LooksLikeAnEarth) {
    const Bitmap map = MakeEarthImage(256, 128, 7u);
    ASSERT_TRUE(map.IsValid());
    int ocean = 0, land = 0, other = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const std::uint8_t* p = map.Pixel(x, y);
            EXPECT_EQ(p[3], 255);
            if (Is(p, EarthPalette::kDeepOcean) || Is(p, EarthPalette::kShallowOcean))
                ++ocean;
            else if (Is(p, EarthPalette::kLand) || Is(p, EarthPalette::kDesert))
                ++land;
            else if (!Is(p, EarthPalette::kIce))
                ++other;
        }
    // Ice adds to neither sum but stays in the total: of 256 x 128 = 32768 pixels, at least 14746
    // must be sea.
    const float total = static_cast<float>(map.width * map.height);
    EXPECT_EQ(other, 0);
    EXPECT_GT(ocean / total, 0.45f) << "mostly sea";
    EXPECT_GT(land / total, 0.15f) << "with continents";
    // Polar caps: the top and bottom rows are ice all the way round.
    for (int x = 0; x < map.width; ++x) {
        EXPECT_TRUE(Is(map.Pixel(x, 0), EarthPalette::kIce));
        EXPECT_TRUE(Is(map.Pixel(x, map.height - 1), EarthPalette::kIce));
    }
}

TEST(MakeEarthImage, HasNoSeamAtTheDateLine) {
    // The first and last columns are neighbours on the globe: they differ only where a shore passes.
    const Bitmap map = MakeEarthImage(512, 256, 3u);
    int differing = 0;
    for (int y = 0; y < map.height; ++y)
        if (std::memcmp(map.Pixel(0, y), map.Pixel(map.width - 1, y), 4) != 0) ++differing;
    // Integer division rounds down: of 256 rows, 256 / 20 = 12 may differ.
    EXPECT_LE(differing, map.height / 20);
}

TEST(MakeEarthImage, EmptySizeGivesAnEmptyImage) {
    EXPECT_FALSE(MakeEarthImage(0, 10, 1u).IsValid());
    EXPECT_FALSE(MakeEarthImage(10, -1, 1u).IsValid());
}

}  // namespace
}  // namespace gr
