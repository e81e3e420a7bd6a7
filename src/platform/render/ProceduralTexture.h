#pragma once

// Pictures made in code, for placeholders and smoke scenes: no file, same pixels on every build.

#include "platform/render/Bitmap.h"

#include <cstdint>

namespace gr {

// Palette of the toy earth, exposed so checks can tell what they are looking at.
struct EarthPalette {
    static constexpr std::uint8_t kDeepOcean[3] = {28, 96, 196};
    static constexpr std::uint8_t kShallowOcean[3] = {64, 150, 224};
    static constexpr std::uint8_t kLand[3] = {96, 186, 72};
    static constexpr std::uint8_t kDesert[3] = {232, 204, 96};
    static constexpr std::uint8_t kIce[3] = {240, 246, 250};
};

// Equirectangular (north at the top, longitude -180 at the left edge) earth-like map: blue oceans, green
// blobby continents with yellow deserts, white polar caps. Continents come from value noise sampled on the
// unit sphere, so the map has no seam at the date line and no pinching at the poles. Same seed, same image.
Bitmap MakeEarthImage(int width, int height, std::uint32_t seed);

}  // namespace gr
