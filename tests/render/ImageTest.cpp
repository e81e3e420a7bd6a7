/*
 * Checks Image in memory and on its way through a PNG file: row flipping, a lossless round trip,
 * and refusal with a message when writing cannot work. The tests share Gradient for their pixels
 * and decode with a copy of stb_image that is private to this source file.
 */
#include "platform/render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace gr {
namespace {

// Each pixel's bytes depend on its position, and alpha is not uniform, so a lost alpha channel
// shows too. Pixel (4, 2) is 40, 40, 7, 251.
Image Gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 10);
            p[1] = static_cast<std::uint8_t>(y * 20);
            p[2] = 7;
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return image;
}

TEST(Image, FlipRowsMirrorsOddAndEvenHeights) {
    // Odd heights have a middle row that must stay put; even ones have none.
    for (int height : {1, 2, 3, 4}) {
        const Image original = Gradient(3, height);
        Image flipped = original;
        FlipRows(flipped);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(flipped.Pixel(x, y)[c], original.Pixel(x, height - 1 - y)[c])
                        << "height " << height;
    }
}

TEST(Image, PngRoundTripKeepsEveryByteAndTheTopRowFirst) {
    const Image image = Gradient(5, 3);
    const auto path = std::filesystem::temp_directory_path() / "gr_image_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(image, path.string(), &error)) << error;
    int width = 0, height = 0, channels = 0;
    // Asking for four channels makes the decoded layout match `pixels`, four bytes per pixel with
    // no padding between rows.
    stbi_uc* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 5 * 3 * 4), image.pixels);
    stbi_image_free(read);
    std::filesystem::remove(path);
}

TEST(Image, WritePngRefusesBrokenImagesAndUnwritablePaths) {
    std::string error;
    Image broken(4, 4);
    // Width and height still say 4 by 4, which takes 64 bytes, so the size check has to catch the
    // mismatch.
    broken.pixels.resize(10);
    EXPECT_FALSE(
        WritePng(broken, (std::filesystem::temp_directory_path() / "gr_broken.png").string(), &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the text checked next can only come from the second failure.
    error.clear();
    EXPECT_FALSE(WritePng(Gradient(2, 2), "/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace gr
