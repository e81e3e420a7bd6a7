#pragma once

// Looks at a picture of the smoke scene the way a person would: sky in the corners and around the globe,
// a round globe of the expected size in the middle, with both sea and land on it.

#include <cstdint>
#include <string>
#include <vector>

namespace gr {

struct RgbaView {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;  // width * height * 4, top row first
};

struct GlobeShotExpectation {
    std::uint8_t sky[3] = {0, 0, 0};
    float radiusFraction = 0.0f;  // the globe's radius on screen over the picture's height
};

enum class PixelKind { Sky, Ocean, Land, Ice, Other };

struct GlobeShotReport {
    std::vector<std::string> failures;
    std::string summary;
    bool Passed() const { return failures.empty(); }
};

// Screen radius over picture height of a sphere of `radius` seen from `distance` with a vertical field of
// view (degrees): its silhouette is a cone of half-angle asin(radius / distance).
float SphereRadiusFraction(float radius, float distance, float verticalFovDegrees);

PixelKind ClassifyPixel(const std::uint8_t* rgb, const std::uint8_t (&sky)[3]);

GlobeShotReport CheckGlobeShot(const RgbaView& image, const GlobeShotExpectation& expected);

}  // namespace gr
