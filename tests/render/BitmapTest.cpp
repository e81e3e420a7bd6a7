/*
 * Checks that Bitmap pixels survive being flipped and being written as PNG, and that WritePng
 * reports failures instead of hiding them. Gradient builds images with known bytes, and stb_image
 * reads the written file back for a byte-by-byte comparison. STB_IMAGE_STATIC keeps the decoder's
 * functions private to this source file, so other sources with their own copy can be linked into
 * the same program.
 */
#include "platform/render/Bitmap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace gr {
namespace {

// Red follows x, green follows y, blue is constant and alpha falls with x, so mixed-up axes, rows
// or channels change some byte. Pixel (2, 1) is 20, 20, 7, 253. Values wrap at 256, so red repeats
// in images wider than 26.
Bitmap Gradient(int width, int height) {
    Bitmap image(width, height);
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

TEST(Bitmap, FlipRowsMirrorsOddAndEvenHeights) {
    // A height of 1 must stay as it is, 3 keeps its middle row, and 4 swaps rows 0 with 3 and 1
    // with 2.
    for (int height : {1, 2, 3, 4}) {
        const Bitmap original = Gradient(3, height);
        Bitmap flipped = original;
        FlipRows(flipped);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(flipped.Pixel(x, y)[c], original.Pixel(x, height - 1 - y)[c])
                        << "height " << height;
    }
}

TEST(Bitmap, PngRoundTripKeepsEveryByteAndTheTopRowFirst) {
    const Bitmap image = Gradient(5, 3);
    const auto path = std::filesystem::temp_directory_path() / "gr_image_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(image, path.string(), &error)) << error;
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is 5 * 3 * 4
    // = 60 bytes.
    stbi_uc* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 5 * 3 * 4), image.pixels);
    stbi_image_free(read);
    std::filesystem::remove(path);
}

TEST(Bitmap, WritePngRefusesBrokenImages) {
    std::string error;
    Bitmap broken(4, 4);
    // A 4 by 4 image needs 64 bytes; with 10, writing it by its width and height would read past
    // the end.
    broken.pixels.resize(10);
    EXPECT_FALSE(
        WritePng(broken, (std::filesystem::temp_directory_path() / "gr_broken.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

// Each way a file cannot be written, found at open (no folder, a file in the way) or only when the bytes go
// out (/dev/full accepts the open and refuses the write): false, with the path and the reason.
TEST(Bitmap, WritePngSaysWhichFileCouldNotBeWrittenAndWhy) {
    // The process id keeps test runs going on at the same time from sharing this file.
    const std::filesystem::path plainFile =
        std::filesystem::temp_directory_path() / ("gr_png_plain_file_" + std::to_string(::getpid()));
    {
        std::FILE* f = std::fopen(plainFile.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    // The reasons are the system's own texts for the failed call, so the error has to be picked up
    // before another call replaces it.
    const std::vector<Case> cases = {
        {"/nonexistent-folder/x.png", "No such file or directory"},
        {(plainFile / "x.png").string(), "Not a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(Gradient(64, 64), c.path, &error)) << c.path;
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
    }
    std::filesystem::remove(plainFile);
}

}  // namespace
}  // namespace gr
