#pragma once

// Bitmap: CPU-side RGBA8 pictures, what textures are made from and what screenshots are written as (named
// apart from the UI's Image component, which is a different thing).
// Rows are stored top row first (the way image files and people read them); OpenGL reads the framebuffer
// bottom row first, so a read-back is flipped once with FlipRows before it is kept.

#include <cstdint>
#include <string>
#include <vector>

namespace gr {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA, top row first

    Bitmap() = default;
    Bitmap(int width, int height);  // filled with transparent black

    bool IsValid() const;  // positive size and exactly width * height * 4 bytes
    std::uint8_t* Pixel(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
};

// Mirrors the rows in place (first row becomes the last).
void FlipRows(Bitmap& image);

// Writes a PNG. On failure returns false and sets error (when given) to what went wrong.
bool WritePng(const Bitmap& image, const std::string& path, std::string* error = nullptr);

}  // namespace gr
