// The colour-blind palette: the colour difference used to judge it agrees with the published CIEDE2000
// test data, the authored colours really do run together for dichromats (so the check can fail), and the
// palette keeps every two contestants apart for normal, protan, deutan and tritan eyes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

#include "actors/contestants/ContestantPalette.h"
#include "support/ColourVision.h"

namespace gr {
namespace {

using namespace colourvision;

constexpr double kMinApart = 20.0;
constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

const char* Name(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "?";
}

glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

struct ClosestPair {
    double delta = 1e9;
    std::size_t i = 0, j = 0;
};

template <typename Colours>
ClosestPair Closest(const Colours& colours, Vision vision) {
    ClosestPair best;
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const double d = DeltaE2000(Seen(colours[i], vision), Seen(colours[j], vision));
            if (d < best.delta) best = {d, i, j};
        }
    return best;
}

// Sharma, Wu and Dalal's 34 pairs with their published differences.
TEST(ColourVision, DeltaE2000MatchesThePublishedTestPairs) {
    struct Pair {
        Lab p, q;
        double expected;
    };
    const Pair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 2.8361, -74.0200}, {50.0, 0.0, -82.7485}, 3.4412},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, -1.1848, -84.8006}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, -0.9009, -85.5211}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
        {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0009}, 7.1792},
        {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0010}, 7.1792},
        {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0011}, 7.2195},
        {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0012}, 7.2195},
        {{50.0, -0.0010, 2.4900}, {50.0, 0.0009, -2.4900}, 4.8045},
        {{50.0, -0.0010, 2.4900}, {50.0, 0.0010, -2.4900}, 4.8045},
        {{50.0, -0.0010, 2.4900}, {50.0, 0.0011, -2.4900}, 4.7461},
        {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
        {{50.0, 2.5, 0.0}, {50.0, 3.2972, 0.0}, 1.0000},
        {{50.0, 2.5, 0.0}, {50.0, 1.8634, 0.5757}, 1.0000},
        {{50.0, 2.5, 0.0}, {50.0, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        const Pair& c = pairs[i];
        EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4) << "pair " << i + 1;
        EXPECT_NEAR(DeltaE2000(c.q, c.p), c.expected, 1e-4) << "pair " << i + 1 << " swapped";
    }
}

// Each dichromacy loses one opponent channel: the pairs it confuses fall together, the others survive.
TEST(ColourVision, DichromatsConfuseTheirOwnPairsOnly) {
    const glm::vec4 red = Hex(0xD62728), green = Hex(0x2CA02C), blue = Hex(0x1F77B4), purple = Hex(0x9467BD);
    const auto apart = [](glm::vec4 x, glm::vec4 y, Vision v) { return DeltaE2000(Seen(x, v), Seen(y, v)); };
    EXPECT_GT(apart(red, green, Vision::Normal), 40.0);
    EXPECT_LT(apart(red, green, Vision::Deuteranopia), 15.0);
    // Protans lose most of red's brightness, so the pair differs in lightness more than in hue for them.
    EXPECT_LT(apart(red, green, Vision::Protanopia), apart(red, green, Vision::Normal) / 2.0);
    EXPECT_GT(apart(red, green, Vision::Tritanopia), 30.0);
    EXPECT_LT(apart(blue, purple, Vision::Protanopia), 12.0);
    // White stays white for every eye (the matrices keep the achromatic axis).
    for (Vision v : kVisions) EXPECT_NEAR(Seen(Hex(0xFFFFFF), v).L, 100.0, 0.5) << Name(v);
}

TEST(ColourBlindPalette, EveryTwoContestantsStayApartForEveryEye) {
    // The colours core.json gives the contestants (player first): red against green is the fault.
    const glm::vec4 authored[] = {Hex(0x2F80ED), Hex(0xEB5757), Hex(0xF2994A), Hex(0xF2C94C),
                                  Hex(0x27AE60), Hex(0x9B51E0), Hex(0x56CCF2)};
    const std::span<const glm::vec4> authoredSpan(authored);
    double authoredWorst = 1e9;
    for (Vision v : kVisions) authoredWorst = std::min(authoredWorst, Closest(authoredSpan, v).delta);
    EXPECT_LT(authoredWorst, kMinApart) << "the authored colours are expected to fail for some eye";

    const auto palette = ContestantPalette::Contestants();
    ASSERT_EQ(palette.size(), std::size(authored));
    for (Vision v : kVisions) {
        const ClosestPair c = Closest(palette, v);
        EXPECT_GE(c.delta, kMinApart) << Name(v) << ": contestants " << c.i << " and " << c.j;
    }
}

}  // namespace
}  // namespace gr
