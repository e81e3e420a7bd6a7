#include "GameShotCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gr {

namespace {

const std::uint8_t* PixelAt(const RgbaView& image, int x, int y) {
    return image.pixels + 4 * (static_cast<std::size_t>(y) * image.width + x);
}

bool Inside(const RgbaView& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

}  // namespace

GamePixel ClassifyGamePixel(const std::uint8_t* rgb, const std::uint8_t (&sky)[3]) {
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    // The sky box's faces are flat, so the sky is the corner's colour to a rounding step; the daylight sky
    // is close to the lit sea, whose shades come within 4 steps of it.
    if (std::abs(r - sky[0]) + std::abs(g - sky[1]) + std::abs(b - sky[2]) <= 3) return GamePixel::Sky;
    // Ice is near grey: a lit pink country is as bright but not as even.
    if (r > 200 && g > 200 && b > 200 && std::max({r, g, b}) - std::min({r, g, b}) <= 24)
        return GamePixel::Ice;
    if (b > r + 60 && b > g + 40) return GamePixel::Sea;
    // The countries' soft greens and yellows (green about as strong as red, blue the weakest), pinks (red
    // ahead, blue above green) and lilacs (blue ahead but red above green). A figure's skin and hair are
    // warmer than the yellows and never have blue above green.
    if (g + 10 >= r && g > b + 25) return GamePixel::Land;
    if (r >= g + 20 && b >= g) return GamePixel::Land;
    if (b > r + 15 && r > g + 5) return GamePixel::Land;
    return GamePixel::Other;
}

GlobeShotReport CheckGameShot(const RgbaView& image, const GameShotExpectation& expected) {
    GlobeShotReport report;
    if (image.width < 64 || image.height < 64 || !image.pixels) {
        report.failures.push_back("the picture is empty or tiny");
        return report;
    }
    std::uint8_t sky[3];
    const std::uint8_t* topLeft = PixelAt(image, 0, 0);
    for (int i = 0; i < 3; ++i) sky[i] = topLeft[i];
    if (ClassifyGamePixel(PixelAt(image, image.width - 1, 0), sky) != GamePixel::Sky)
        report.failures.push_back("the two top corners are not the same sky");

    // A ring around the globe's centre: a tenth of the picture's height out, clear of the figure on it.
    const float ringRadius = 0.1f * static_cast<float>(image.height);
    int globe = 0, samples = 0;
    for (int i = 0; i < 48; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 48.0f;
        const int x = static_cast<int>(std::lround(expected.globeCentre.x + ringRadius * std::cos(angle)));
        const int y = static_cast<int>(std::lround(expected.globeCentre.y + ringRadius * std::sin(angle)));
        if (!Inside(image, x, y)) continue;
        ++samples;
        const GamePixel kind = ClassifyGamePixel(PixelAt(image, x, y), sky);
        if (kind == GamePixel::Sea || kind == GamePixel::Land || kind == GamePixel::Ice) ++globe;
    }
    if (samples == 0 || globe * 4 < samples * 3)
        report.failures.push_back("around the globe's centre only " + std::to_string(globe) + " of " +
                                  std::to_string(samples) + " pixels are sea, land or ice");

    int figure = 0, near = 0;
    if (expected.playerMarker) {
        // The figure standing on the marker covers a few pixels around where the marker projects.
        const int radius = std::max(4, image.height / 96);
        const glm::vec2 at = *expected.playerMarker;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(std::lround(at.x)) + dx;
                const int y = static_cast<int>(std::lround(at.y)) + dy;
                if (dx * dx + dy * dy > radius * radius || !Inside(image, x, y)) continue;
                ++near;
                if (ClassifyGamePixel(PixelAt(image, x, y), sky) == GamePixel::Other) ++figure;
            }
        if (near == 0 || figure * 5 < near)
            report.failures.push_back("at the player's marker only " + std::to_string(figure) + " of " +
                                      std::to_string(near) +
                                      " pixels are the figure's (not sea, land or sky)");
    }
    std::ostringstream summary;
    summary << "globe " << globe << "/" << samples << " sea or land around its centre";
    if (expected.playerMarker) summary << ", figure " << figure << "/" << near << " at the marker";
    report.summary = summary.str();
    return report;
}

}  // namespace gr
