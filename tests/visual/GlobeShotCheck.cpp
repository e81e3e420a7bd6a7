/*
 * Judges a finished picture of a globe against a sky colour and an expected radius, by sampling
 * pixels rather than comparing with a stored image. CheckGlobeShot tests the corners, the centre,
 * two rings around the expected outline and a grid over the disc, in that order. ClassifyPixel
 * turns each sampled colour into a kind, except where the sky must match to the byte. After the
 * size guard no failed test stops the later ones, so one report can list several faults.
 */
#include "GlobeShotCheck.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gr {
namespace {

constexpr float kPi = 3.14159265358979323846f;

const char* KindName(PixelKind kind) {
    switch (kind) {
        case PixelKind::Sky:
            return "sky";
        case PixelKind::Ocean:
            return "ocean";
        case PixelKind::Land:
            return "land";
        case PixelKind::Ice:
            return "ice";
        default:
            return "other";
    }
}

std::string Describe(const std::uint8_t* p) {
    std::ostringstream text;
    // The int casts matter: a uint8_t streamed as it is would print as a character.
    text << "(" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ")";
    return text.str();
}

bool IsExactly(const std::uint8_t* p, const std::uint8_t (&rgb)[3]) {
    return p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
}

const std::uint8_t* At(const RgbaView& image, int x, int y) {
    // Rows are tightly packed, four bytes a pixel. The cast to size_t comes before the
    // multiplication so that a large picture cannot overflow int. Nothing checks x and y here;
    // callers keep them inside the picture.
    return image.pixels + (static_cast<std::size_t>(y) * image.width + x) * 4;
}

}  // namespace

// Divides the cone's tangent by that of half the field of view, and 0.5 turns half-heights into
// full heights: radius 1 at distance 5 under 50 degrees gives 0.5 * 0.204 / 0.466, about 0.219.
// The radius must stay below the distance, as asin above 1 is NaN.
float SphereRadiusFraction(float radius, float distance, float verticalFovDegrees) {
    const float halfAngle = std::asin(radius / distance);
    return 0.5f * std::tan(halfAngle) / std::tan(0.5f * verticalFovDegrees * kPi / 180.0f);
}

PixelKind ClassifyPixel(const std::uint8_t* rgb, const std::uint8_t (&sky)[3]) {
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    const int skyDistance = std::abs(r - sky[0]) + std::abs(g - sky[1]) + std::abs(b - sky[2]);
    // Sky has to be ruled out first: a sky of (150, 210, 255) would also pass the ocean test
    // below, since 255 > 150 + 60 and 255 > 210 + 20.
    if (skyDistance <= 6) return PixelKind::Sky;
    if (skyDistance < 40) return PixelKind::Other;  // neither clearly sky nor clearly globe
    if (r > 190 && g > 190 && b > 190) return PixelKind::Ice;
    if (b > r + 60 && b > g + 20) return PixelKind::Ocean;
    if (g > b + 20 || (r > b + 60 && g > b + 40)) return PixelKind::Land;  // green fields, yellow deserts
    return PixelKind::Other;
}

GlobeShotReport CheckGlobeShot(const RgbaView& image, const GlobeShotExpectation& expected) {
    GlobeShotReport report;
    // Returns early because the sampling below would read outside such a picture; the summary
    // stays empty.
    if (image.width < 16 || image.height < 16 || !image.pixels) {
        report.failures.push_back("the picture is empty or tiny");
        return report;
    }
    const auto fail = [&](const std::string& what) { report.failures.push_back(what); };

    // Corners: the clear colour, to the exact byte.
    const int corners[4][2] = {
        {0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}};
    for (const auto& c : corners) {
        const std::uint8_t* p = At(image, c[0], c[1]);
        if (!IsExactly(p, expected.sky))
            fail("corner (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ") is " + Describe(p) +
                 ", not the sky " + Describe(expected.sky));
    }

    const float cx = 0.5f * static_cast<float>(image.width);
    const float cy = 0.5f * static_cast<float>(image.height);
    const std::uint8_t* centre = At(image, image.width / 2, image.height / 2);
    const PixelKind centreKind = ClassifyPixel(centre, expected.sky);
    if (centreKind != PixelKind::Ocean && centreKind != PixelKind::Land && centreKind != PixelKind::Ice)
        fail("the centre is " + Describe(centre) + " (" + KindName(centreKind) + "), not the globe");

    // The silhouette: a circle of the expected radius, as wide as it is tall.
    const float radius = expected.radiusFraction * static_cast<float>(image.height);
    // One direction every 15 degrees, so a stretched or shifted globe misses on some sides even if
    // it fits on others.
    constexpr int kDirections = 24;
    int insideMisses = 0, outsideMisses = 0;
    std::string firstInside, firstOutside;
    for (int i = 0; i < kDirections; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kDirections;
        const auto sample = [&](float scale) {
            const int x = static_cast<int>(std::lround(cx + std::cos(angle) * radius * scale));
            const int y = static_cast<int>(std::lround(cy + std::sin(angle) * radius * scale));
            // Null marks a point off the picture, which counts as a miss on both rings.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                return static_cast<const std::uint8_t*>(nullptr);
            return At(image, x, y);
        };
        const std::uint8_t* inside = sample(0.9f);
        const std::uint8_t* outside = sample(1.1f);
        // Only clear sky is a miss here, so shaded or odd globe colours pass. With radius 105 this
        // ring lies at 94.5 px, which a globe of radius 60 leaves as sky.
        if (!inside || ClassifyPixel(inside, expected.sky) == PixelKind::Sky) {
            if (!insideMisses++) firstInside = inside ? Describe(inside) : "off the picture";
        }
        // Stricter than the inner ring: a single byte off the sky counts, so a globe of radius 150
        // is caught at 115.5 px.
        if (!outside || !IsExactly(outside, expected.sky)) {
            if (!outsideMisses++) firstOutside = outside ? Describe(outside) : "off the picture";
        }
    }
    if (insideMisses)
        fail(std::to_string(insideMisses) + " of " + std::to_string(kDirections) +
             " points at 0.9 of the expected radius (" + std::to_string(radius) + " px) show sky, e.g. " +
             firstInside);
    if (outsideMisses)
        fail(std::to_string(outsideMisses) + " of " + std::to_string(kDirections) +
             " points at 1.1 of the expected radius are not sky, e.g. " + firstOutside);

    // A textured globe shows both sea and land; a missing texture gives one flat colour.
    int counts[5] = {0, 0, 0, 0, 0};
    int total = 0;
    // Keeps the grid near 80 samples across: radius 105 gives step 2. Below radius 40 the division
    // yields 0, and without the max the loops would never advance.
    const int step = std::max(1, static_cast<int>(radius / 40.0f));
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); y += step) {
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); x += step) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            // Stays within 0.8 of the radius, away from the rim where an edge pixel may blend with
            // sky.
            if (dx * dx + dy * dy > 0.8f * 0.8f * radius * radius) continue;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            // The kind is the index, so counts needs one slot for each PixelKind value.
            ++counts[static_cast<int>(ClassifyPixel(At(image, x, y), expected.sky))];
            ++total;
        }
    }
    const auto share = [&](PixelKind kind) {
        return total ? static_cast<float>(counts[static_cast<int>(kind)]) / static_cast<float>(total) : 0.0f;
    };
    // With no samples both shares are 0, so this fails too.
    if (share(PixelKind::Ocean) < 0.05f || share(PixelKind::Land) < 0.05f) {
        std::ostringstream text;
        text << "the globe does not show both sea and land: ocean " << share(PixelKind::Ocean) << ", land "
             << share(PixelKind::Land) << " of " << total << " samples";
        fail(text.str());
    }
    if (share(PixelKind::Sky) > 0.0f) fail("sky shows through the globe's disc");

    std::ostringstream summary;
    summary << image.width << "x" << image.height << ", centre " << Describe(centre) << " "
            << KindName(centreKind) << ", globe radius " << radius << " px, disc: ocean "
            << share(PixelKind::Ocean) << " land " << share(PixelKind::Land) << " ice "
            << share(PixelKind::Ice) << " other " << share(PixelKind::Other);
    report.summary = summary.str();
    return report;
}

}  // namespace gr
