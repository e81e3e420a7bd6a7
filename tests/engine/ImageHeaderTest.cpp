#include "platform/engine/ImageHeader.h"

#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace gr {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(static_cast<uint8_t>(v));
    return s;
}

// The signature and the first chunk of a PNG of 3 x 2 RGBA pixels: all the header reader looks at.
const std::string kPngHeader =
    Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
           0,    0,   3,   0,   0,    0,    2,    8,    6, 0, 0, 0,  0x25, 0x0b, 0x4a, 0x8e});
// Start of image and a baseline frame header: 5 x 4 pixels, three components.
const std::string kJpegHeader =
    Bytes({0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 8, 0, 4, 0, 5, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});

TEST(ImageHeader, ReadsThePicturesTheGameShips) {
    const std::optional<ImageHeader> png = ReadImageHeader(kPngHeader);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    EXPECT_EQ(png->channels, 4);
    const std::optional<ImageHeader> jpeg = ReadImageHeader(kJpegHeader);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 5);
    EXPECT_EQ(jpeg->height, 4);
    EXPECT_EQ(jpeg->channels, 3);
}

TEST(ImageHeader, RefusesWhatCouldNeverBeShown) {
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string zeroWidth = kPngHeader;
    zeroWidth[19] = 0;  // width 0
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"random bytes", noise},
        {"text", "this is not a picture\n"},
        {"PNG signature alone", kPngHeader.substr(0, 8)},
        {"PNG cut inside its header", kPngHeader.substr(0, 20)},
        {"PNG of width 0", zeroWidth},
        {"JPEG start alone", kJpegHeader.substr(0, 4)},
        // Formats the game does not read, however well-formed.
        {"TGA", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0})},
        {"GIF", "GIF89a\x03\x00\x02\x00\x00\x00\x00"},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(ReadImageHeader(bytes)) << what;
}

}  // namespace
}  // namespace gr
