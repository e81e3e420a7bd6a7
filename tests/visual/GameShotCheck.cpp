#include "GameShotCheck.h"

#include <glm/geometric.hpp>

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

bool Reddened(const std::uint8_t* with, const std::uint8_t* without) {
    return (with[0] - with[1]) - (without[0] - without[1]) >= 15;
}

GlobeShotReport CheckGameShot(const RgbaView& image, const GameShotExpectation& expected,
                              GameShotFindings* findings) {
    GameShotFindings found;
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

    // The circle on screen is an ellipse (the disc bends over the globe and is seen at a slant): `scale`
    // of its radius along the disc's x and y.
    const auto onCircle = [&](float angle, float scale) {
        const DeathCircleOnScreen& c = *expected.deathCircle;
        return c.centre +
               2.0f * scale *
                   ((c.halfwayX - c.centre) * std::cos(angle) + (c.halfwayY - c.centre) * std::sin(angle));
    };
    const auto insideCircle = [&](int x, int y) {
        if (!expected.deathCircle) return false;
        const DeathCircleOnScreen& c = *expected.deathCircle;
        const glm::vec2 ax = 2.0f * (c.halfwayX - c.centre), ay = 2.0f * (c.halfwayY - c.centre);
        const float det = ax.x * ay.y - ax.y * ay.x;
        if (std::abs(det) < 1e-3f) return false;
        const glm::vec2 d = glm::vec2(static_cast<float>(x), static_cast<float>(y)) - c.centre;
        const float u = (d.x * ay.y - d.y * ay.x) / det, v = (ax.x * d.y - ax.y * d.x) / det;
        return u * u + v * v < 1.0f;
    };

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
        // Under the death circle the globe shows through its red.
        else if (insideCircle(x, y) && expected.withoutCircle &&
                 Reddened(PixelAt(image, x, y), PixelAt(*expected.withoutCircle, x, y)))
            ++globe;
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
    // Against the same frame drawn without the circle: inside it most of the globe turns redder (figures and
    // their flags stand over some of it), beyond its rim almost nothing changes.
    int tintedIn = 0, samplesIn = 0, tintedOut = 0, samplesOut = 0;
    if (expected.deathCircle) {
        const DeathCircleOnScreen& c = *expected.deathCircle;
        const float radius =
            2.0f * std::min(glm::length(c.halfwayX - c.centre), glm::length(c.halfwayY - c.centre));
        const bool comparable = expected.withoutCircle && expected.withoutCircle->width == image.width &&
                                expected.withoutCircle->height == image.height &&
                                expected.withoutCircle->pixels;
        if (!comparable) report.failures.push_back("no picture of the same frame without the death circle");
        if (comparable && radius >= kSmallestCircleJudged &&
            radius <= kLargestCircleJudged * static_cast<float>(image.height)) {
            found.circleJudged = true;
            for (const float scale : {0.5f, 0.7f, 0.9f, 1.3f, 1.6f}) {
                for (int i = 0; i < 32; ++i) {
                    const glm::vec2 p = onCircle(6.2831853f * static_cast<float>(i) / 32.0f, scale);
                    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
                    if (!Inside(image, x, y)) continue;
                    const bool tinted =
                        Reddened(PixelAt(image, x, y), PixelAt(*expected.withoutCircle, x, y));
                    if (scale < 1.0f) {
                        ++samplesIn;
                        tintedIn += tinted ? 1 : 0;
                    } else {
                        ++samplesOut;
                        tintedOut += tinted ? 1 : 0;
                    }
                }
            }
            if (samplesIn == 0 || tintedIn * 10 < samplesIn * 7)
                report.failures.push_back("inside the death circle only " + std::to_string(tintedIn) +
                                          " of " + std::to_string(samplesIn) + " pixels are tinted red");
            if (tintedOut * 10 > samplesOut)
                report.failures.push_back("beyond the death circle's rim " + std::to_string(tintedOut) +
                                          " of " + std::to_string(samplesOut) + " pixels are tinted red");
        }
    }

    // A soldier is a few pixels tall: some pixel just above its feet is its own colour, not the globe's.
    int soldiersSeen = 0;
    for (const glm::vec2& feet : expected.soldiers) {
        const int fx = static_cast<int>(std::lround(feet.x)), fy = static_cast<int>(std::lround(feet.y));
        bool seen = false;
        for (int dy = -6; dy <= 0 && !seen; ++dy)
            for (int dx = -2; dx <= 2 && !seen; ++dx)
                seen = Inside(image, fx + dx, fy + dy) &&
                       ClassifyGamePixel(PixelAt(image, fx + dx, fy + dy), sky) == GamePixel::Other;
        soldiersSeen += seen ? 1 : 0;
    }
    const int soldiers = static_cast<int>(expected.soldiers.size());
    found.soldiersJudged = soldiers;
    if (soldiersSeen * 4 < soldiers * 3)
        report.failures.push_back("only " + std::to_string(soldiersSeen) + " of " + std::to_string(soldiers) +
                                  " soldiers are on screen where their feet project");

    std::ostringstream summary;
    summary << "globe " << globe << "/" << samples << " sea or land around its centre";
    if (expected.playerMarker) summary << ", figure " << figure << "/" << near << " at the marker";
    if (found.circleJudged)
        summary << ", circle tinted " << tintedIn << "/" << samplesIn << " inside, " << tintedOut << "/"
                << samplesOut << " beyond";
    if (soldiers > 0) summary << ", soldiers " << soldiersSeen << "/" << soldiers;
    report.summary = summary.str();
    if (findings) *findings = found;
    return report;
}

}  // namespace gr
