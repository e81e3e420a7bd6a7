/*
 * Paints an earth-like map one pixel at a time. A pixel's centre becomes a latitude and longitude,
 * then a point on the unit sphere, and layered lattice noise at that point is compared with fixed
 * levels to choose a palette colour. Nothing is kept between calls, so size and seed alone decide
 * the picture.
 */
#include "platform/render/ProceduralTexture.h"

#include <cmath>

namespace gr {
namespace {

// Integer hash to [0, 1): our own, so the web (libc++) and native (libstdc++) builds draw the same map.
float Hash(int x, int y, int z, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large seeds are fine
    // here.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, still below 1.
    // Dividing all 32 bits could round up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// The slope is zero at 0 and 1, which hides creases where lattice cells meet; 0.25 gives 0.15625.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Trilinear value noise on the integer lattice, in [0, 1).
float ValueNoise(float x, float y, float z, std::uint32_t seed) {
    // Floor, not a plain cast: -0.3 belongs to cell -1 with t = 0.7, while a cast would give cell
    // 0.
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
    float plane[2];
    for (int k = 0; k < 2; ++k) {
        const float a = Mix(Hash(ix, iy, iz + k, seed), Hash(ix + 1, iy, iz + k, seed), tx);
        const float b = Mix(Hash(ix, iy + 1, iz + k, seed), Hash(ix + 1, iy + 1, iz + k, seed), tx);
        plane[k] = Mix(a, b, ty);
    }
    return Mix(plane[0], plane[1], tz);
}

// A few octaves, normalised back to [0, 1).
float Fractal(float x, float y, float z, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(x * frequency, y * frequency, z * frequency, seed + 101u * o);
        // Five octaves total 1.9375; dividing by that undoes the growth of the sum.
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / total;
}

void Put(std::uint8_t* pixel, const std::uint8_t (&rgb)[3]) {
    pixel[0] = rgb[0];
    pixel[1] = rgb[1];
    pixel[2] = rgb[2];
    pixel[3] = 255;
}

}  // namespace

Bitmap MakeEarthImage(int width, int height, std::uint32_t seed) {
    if (width <= 0 || height <= 0) return Bitmap{};
    Bitmap image(width, height);
    constexpr float kPi = 3.14159265358979323846f;
    constexpr float kContinentScale = 1.7f;  // about six continents on the sphere
    constexpr float kCoast = 0.53f;          // noise level of the shore line
    for (int y = 0; y < height; ++y) {
        // Samples row centres: a height of 4 gives 67.5, 22.5, -22.5 and -67.5 degrees, never a
        // pole itself.
        const float latitude = (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)) * kPi;
        for (int x = 0; x < width; ++x) {
            const float longitude =
                ((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) * 2.0f * kPi;
            const float px = std::cos(latitude) * std::sin(longitude);
            const float py = std::sin(latitude);
            const float pz = -std::cos(latitude) * std::cos(longitude);
            const float height01 = Fractal(px * kContinentScale + 10.0f, py * kContinentScale + 10.0f,
                                           pz * kContinentScale + 10.0f, seed, 5);
            std::uint8_t* pixel = image.Pixel(x, y);
            const float polar = std::fabs(latitude) / (0.5f * kPi);
            // 0.86 of 90 degrees is 77.4. Ice is tested first, so it covers land and sea alike.
            if (polar > 0.86f) {
                Put(pixel, EarthPalette::kIce);
            } else if (height01 < kCoast - 0.035f) {
                Put(pixel, EarthPalette::kDeepOcean);
            } else if (height01 < kCoast) {
                Put(pixel, EarthPalette::kShallowOcean);
            } else {
                // Deserts in the warm belt, where a second, finer noise says so.
                const float dry = Fractal(px * 4.0f, py * 4.0f, pz * 4.0f, seed ^ 0xD5E2u, 3);
                // The belt reaches 36 degrees either side of the equator.
                const bool desert = polar < 0.4f && dry > 0.56f;
                Put(pixel, desert ? EarthPalette::kDesert : EarthPalette::kLand);
            }
        }
    }
    return image;
}

}  // namespace gr
