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

}  // namespace
}  // namespace gr
