#include "GameShotCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gr {
namespace {

// A small picture painted like the game's: sky, a globe of sea with a green continent, and the player's
// tan figure at the centre, unless a case leaves something out.
struct Picture {
    static constexpr int kWidth = 270, kHeight = 480;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 4);

    void Fill(int cx, int cy, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (radius >= 0 && (x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
                std::uint8_t* p = &pixels[4 * (y * kWidth + x)];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    }
    RgbaView View() const { return {kWidth, kHeight, pixels.data()}; }
};

constexpr int kCx = 135, kCy = 240;

Picture Game(bool globe, bool figure) {
    Picture picture;
    picture.Fill(0, 0, -1, 107, 168, 235);  // sky everywhere
    if (globe) {
        picture.Fill(kCx, kCy, 130, 40, 114, 214);      // sea
        picture.Fill(kCx + 40, kCy, 60, 109, 201, 86);  // land
    }
    if (figure) picture.Fill(kCx, kCy, 6, 251, 217, 143);
    return picture;
}

TEST(GameShotCheck, SeesTheGlobeAndThePlayersFigure) {
    struct Case {
        const char* name;
        bool globe, figure;
        glm::vec2 marker;
        std::size_t failures;
    };
    const Case cases[] = {
        {"the game as drawn", true, true, {kCx, kCy}, 0},
        {"no figure on the marker", true, false, {kCx, kCy}, 1},
        {"the marker projected away from the figure", true, true, {kCx - 60, kCy + 60}, 1},
        {"no globe: sky where it should be", false, true, {kCx, kCy}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = Game(c.globe, c.figure);
        GameShotExpectation expected;
        expected.globeCentre = {kCx, kCy};
        expected.playerMarker = c.marker;
        const GlobeShotReport report = CheckGameShot(picture.View(), expected);
        EXPECT_EQ(report.failures.size(), c.failures) << report.summary;
    }
}

TEST(GameShotCheck, ClassifiesTheGamesColours) {
    const std::uint8_t sky[3] = {107, 168, 235};
    struct Case {
        std::uint8_t rgb[3];
        GamePixel kind;
    };
    const Case cases[] = {
        {{107, 168, 235}, GamePixel::Sky},
        {{108, 169, 236}, GamePixel::Sky},
        {{104, 166, 229}, GamePixel::Sea},  // lit sea a few steps off the sky
        {{40, 114, 214}, GamePixel::Sea},
        {{109, 201, 86}, GamePixel::Land},
        {{240, 245, 250}, GamePixel::Ice},
        {{251, 217, 143}, GamePixel::Other},  // a figure's skin
        {{136, 120, 85}, GamePixel::Other},   // its hair
        // The countries as the lit globe shows them: pink, lilac, yellow and green ones.
        {{255, 203, 215}, GamePixel::Land},
        {{216, 200, 251}, GamePixel::Land},
        {{232, 226, 151}, GamePixel::Land},
        {{120, 180, 142}, GamePixel::Land},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyGamePixel(c.rgb, sky), c.kind) << int(c.rgb[0]);
}

TEST(GameShotCheck, SeesTheDeathCirclesTintWithinItsRim) {
    // Half the circle's 90 pixels out along x and y; red at half strength over the sea and the land, judged
    // against the same picture without it.
    const DeathCircleOnScreen circle{{kCx, kCy}, {kCx + 45, kCy}, {kCx, kCy - 45}};
    struct Case {
        const char* name;
        int tintRadius;  // -1: no tint
        bool compared;   // the picture without the circle is given
        std::size_t failures;
    };
    const Case cases[] = {
        {"the circle as drawn", 90, true, 0},
        {"no circle drawn", -1, true, 1},
        {"the tint spills past the rim", 140, true, 1},
        {"a circle half the size", 45, true, 1},
        {"nothing to compare with (nor the globe under it)", 90, false, 2},
    };
    const Picture plain = Game(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = plain;
        if (c.tintRadius > 0) {
            for (int y = 0; y < Picture::kHeight; ++y)
                for (int x = 0; x < Picture::kWidth; ++x) {
                    if ((x - kCx) * (x - kCx) + (y - kCy) * (y - kCy) > c.tintRadius * c.tintRadius) continue;
                    std::uint8_t* p = &picture.pixels[4 * (y * Picture::kWidth + x)];
                    p[0] = static_cast<std::uint8_t>((p[0] + 230) / 2);
                    p[1] = static_cast<std::uint8_t>((p[1] + 25) / 2);
                    p[2] = static_cast<std::uint8_t>((p[2] + 25) / 2);
                }
        }
        GameShotExpectation expected;
        expected.globeCentre = {kCx, kCy};
        expected.deathCircle = circle;
        if (c.compared) expected.withoutCircle = plain.View();
        GameShotFindings findings;
        const GlobeShotReport report = CheckGameShot(picture.View(), expected, &findings);
        EXPECT_EQ(findings.circleJudged, c.compared);
        EXPECT_EQ(report.failures.size(), c.failures) << report.summary;
    }
}

TEST(GameShotCheck, SeesTheSoldiersStandingOnTheirFeet) {
    const std::vector<glm::vec2> feet = {{100, 230}, {110, 235}, {120, 240}, {150, 260}};
    struct Case {
        const char* name;
        int drawn;  // soldiers painted, from the first
        std::size_t failures;
    };
    const Case cases[] = {
        {"every soldier", 4, 0}, {"three of four", 3, 0}, {"half of them", 2, 1}, {"none", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = Game(true, false);
        // A soldier a few pixels tall stands above its feet.
        for (int i = 0; i < c.drawn; ++i)
            picture.Fill(static_cast<int>(feet[static_cast<std::size_t>(i)].x),
                         static_cast<int>(feet[static_cast<std::size_t>(i)].y) - 3, 2, 251, 217, 143);
        GameShotExpectation expected;
        expected.globeCentre = {kCx, kCy};
        expected.soldiers = feet;
        const GlobeShotReport report = CheckGameShot(picture.View(), expected);
        EXPECT_EQ(report.failures.size(), c.failures) << report.summary;
    }
}

}  // namespace
}  // namespace gr
