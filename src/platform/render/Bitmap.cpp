#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Private copy of the writer: no other target can clash with its symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gr {

Bitmap::Bitmap(int width, int height)
    : width(width),
      height(height),
      pixels(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4,
             0) {}

bool Bitmap::IsValid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void Bitmap::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
}

void FlipRows(Bitmap& image) {
    if (!image.IsValid()) return;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

bool WritePng(const Bitmap& image, const std::string& path, std::string* error) {
    if (!image.IsValid()) {
        if (error) *error = "the image is empty or its pixel buffer does not match its size";
        return false;
    }
    // Encoded in memory, then written with every step checked: the encoder's own file writer ignores
    // write and close errors, so a full disk gave a truncated PNG reported as written.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        if (error) *error = "cannot encode the PNG for " + path;
        return false;
    }
    int failure = 0;  // errno of the first step that failed
    const auto fail = [&failure] {
        if (failure == 0) failure = errno != 0 ? errno : EIO;
    };
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail();
    } else {
        if (std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fflush(file) != 0) fail();
        if (std::fclose(file) != 0) fail();
    }
    if (failure != 0) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace gr
