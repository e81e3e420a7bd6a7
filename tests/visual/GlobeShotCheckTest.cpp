// The screenshot check must tell a right picture from the usual ways a frame goes wrong.

#include "GlobeShotCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gr {
namespace {

constexpr std::uint8_t kSky[3] = {150, 210, 255};
constexpr std::uint8_t kOcean[3] = {28, 96, 196};
constexpr std::uint8_t kLand[3] = {96, 186, 72};

// A picture of width x height: sky, and a disc of radius r (pixels) centred at (cx, cy), stretched by
// xScale horizontally, its left half ocean and its right half land (or one colour when flat is given).
struct Picture {
    int width, height;
    std::vector<std::uint8_t> pixels;

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 255) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, kSky);
    }
    void Set(int x, int y, const std::uint8_t (&rgb)[3]) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
    }
    void Disc(float cx, float cy, float r, float xScale = 1.0f, const std::uint8_t* flat = nullptr) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float dx = (x + 0.5f - cx) / xScale, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy > r * r) continue;
                const std::uint8_t* c = flat ? flat : (x < cx ? kOcean : kLand);
                Set(x, y, {c[0], c[1], c[2]});
            }
    }
    RgbaView View() const { return {width, height, pixels.data()}; }
};

GlobeShotExpectation Expect(float radiusFraction) {
    GlobeShotExpectation e;
    for (int i = 0; i < 3; ++i) e.sky[i] = kSky[i];
    e.radiusFraction = radiusFraction;
    return e;
}

TEST(GlobeShotCheck, SphereRadiusFractionMatchesHandComputedValues) {
    // distance 5, radius 1: half-angle asin(0.2) = 11.537 deg, tan = 0.20412; tan(25 deg) = 0.46631.
    EXPECT_NEAR(SphereRadiusFraction(1.0f, 5.0f, 50.0f), 0.5f * 0.20412f / 0.46631f, 1e-4f);
    // distance sqrt(2), radius 1: the silhouette is a 45 deg cone, which fills a 90 deg field exactly.
    EXPECT_NEAR(SphereRadiusFraction(1.0f, std::sqrt(2.0f), 90.0f), 0.5f, 1e-5f);
}

TEST(GlobeShotCheck, AcceptsARightPicture) {
    Picture picture(270, 480);
    picture.Disc(135, 240, 105);
    const GlobeShotReport report = CheckGlobeShot(picture.View(), Expect(105.0f / 480.0f));
    EXPECT_TRUE(report.Passed()) << (report.failures.empty() ? "" : report.failures.front());
}

TEST(GlobeShotCheck, RejectsTheUsualFaults) {
    struct Case {
        const char* name;
        float cx, cy, radius, xScale;
        const std::uint8_t* flat;
    };
    const Case cases[] = {
        {"nothing drawn", 0, 0, 0, 1.0f, nullptr},
        {"globe too small (wrong camera)", 135, 240, 60, 1.0f, nullptr},
        {"globe too large", 135, 240, 150, 1.0f, nullptr},
        {"stretched by a wrong aspect ratio", 135, 240, 105, 1.6f, nullptr},
        {"off centre", 135, 300, 105, 1.0f, nullptr},
        {"untextured (flat ocean)", 135, 240, 105, 1.0f, kOcean},
    };
    for (const Case& c : cases) {
        Picture picture(270, 480);
        if (c.radius > 0) picture.Disc(c.cx, c.cy, c.radius, c.xScale, c.flat);
        EXPECT_FALSE(CheckGlobeShot(picture.View(), Expect(105.0f / 480.0f)).Passed()) << c.name;
    }
}

TEST(GlobeShotCheck, CornerMustBeTheSkyToTheByte) {
    Picture picture(270, 480);
    picture.Disc(135, 240, 105);
    picture.Set(269, 479, {151, 210, 255});
    EXPECT_FALSE(CheckGlobeShot(picture.View(), Expect(105.0f / 480.0f)).Passed());
}

TEST(GlobeShotCheck, ClassifiesLitAndShadowedGlobeColours) {
    const std::uint8_t shadowedOcean[3] = {14, 48, 98};
    const std::uint8_t shadowedDesert[3] = {116, 102, 48};
    const std::uint8_t litLand[3] = {110, 214, 83};
    EXPECT_EQ(ClassifyPixel(kSky, kSky), PixelKind::Sky);
    EXPECT_EQ(ClassifyPixel(shadowedOcean, kSky), PixelKind::Ocean);
    EXPECT_EQ(ClassifyPixel(shadowedDesert, kSky), PixelKind::Land);
    EXPECT_EQ(ClassifyPixel(litLand, kSky), PixelKind::Land);
}

}  // namespace
}  // namespace gr
