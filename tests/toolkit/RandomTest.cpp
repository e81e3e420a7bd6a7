/*
 * Pins down the generator that the toolkit draws from: its exact output for known states and
 * seeds, the range of each kind of draw, and how its state is saved and restored. Sequences are
 * compared by value, either as lists taken by Draws from a copy or as whole generators, so a check
 * does not move the generator it looks at. The statistical tests run on fixed seeds and so repeat
 * the same numbers on each run. The clock override and the shared generator are static state, so
 * tests set them explicitly before relying on them.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gr {
namespace {

// The generator comes in by value, so the caller's own does not advance, and two calls with the
// same variable give the same list.
std::vector<int> Draws(Random r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

TEST(Random, CoreIsPcg32) {
    // Put the generator in the state the reference PCG32 seeding (initstate 42, initseq 54) leaves it in and
    // compare with the reference implementation's published first outputs.
    const std::uint64_t mult = 6364136223846793005ULL;
    // A PCG increment has to be odd, so the stream number is doubled and the low bit set: 54
    // becomes 109.
    const std::uint64_t inc = (54ULL << 1) | 1;
    std::uint64_t state = inc;  // 0 * mult + inc
    state += 42;
    // The second seeding step. It relies on unsigned 64-bit arithmetic wrapping around, which is
    // part of the algorithm.
    state = state * mult + inc;
    std::vector<std::uint8_t> bytes(Random::kStateSize);
    for (int i = 0; i < 8; ++i) {
        // Byte i takes bits 8i to 8i + 7, so both words are laid out low byte first whatever the
        // byte order of the machine: the state in bytes 0 to 7, the increment in 8 to 15.
        bytes[i] = static_cast<std::uint8_t>(state >> (8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(inc >> (8 * i));
    }
    std::optional<Random> r = Random::FromState(bytes);
    ASSERT_TRUE(r.has_value());
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r->NextUInt(), e);
}

TEST(Random, SeedGivesItsSequence) {
    EXPECT_EQ(Draws(Random(1234u), 20), Draws(Random(1234u), 20));
    EXPECT_NE(Draws(Random(1234u), 20), Draws(Random(1235u), 20));
    // Pinned: a seeded level must come out the same on every build and after any refactoring.
    EXPECT_EQ(Draws(Random(1u), 4), (std::vector<int>{690283245, 13290007, 1942729651, 736693283}));
}

TEST(Random, NextStaysInRange) {
    Random r(7u);
    for (int i = 0; i < 100000; ++i) {
        const int v = r.Next();
        // ASSERT leaves the test at the first bad value instead of reporting the same failure up
        // to 100000 times.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMaxNext);
    }
}

TEST(Random, NextMinMaxIsUniformAndHalfOpen) {
    Random r(99u);
    int counts[7] = {};
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        const int v = r.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        // Values -3 to 3 go to slots 0 to 6. The two assertions above keep the index inside the
        // array.
        ++counts[v + 3];
    }
    for (int c : counts) EXPECT_NEAR(c, n / 7, 400);  // ~4.5 sigma
}

TEST(Random, EmptyRangeGivesMinAndConsumesNothing) {
    // Equal bounds and reversed ones (7, 3) both count as an empty range.
    struct Case {
        int min, max;
    } cases[] = {{5, 5}, {7, 3}, {0, 0}, {INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        Random r(3u);
        EXPECT_EQ(r.Next(c.min, c.max), c.min);
        // Equality with a fresh generator of the same seed shows that no state moved, so an empty
        // range does not shift the draws that come later.
        EXPECT_EQ(r, Random(3u)) << c.min << " " << c.max;
    }
}

TEST(Random, WidestRangeDoesNotOverflow) {
    Random r(5u);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // INT_MAX - INT_MIN is 4294967295, which a 32-bit int cannot hold, so the width has to be
        // worked out in another type.
        const int v = r.Next(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, NextDoubleInUnitInterval) {
    Random r(11u);
    double sum = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double v = r.NextDouble();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
    }
    // The mean of this many uniform draws deviates by about 0.289 / sqrt(100000) = 0.0009, so
    // 0.005 leaves room for more than five deviations.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(Random, StateRoundTripContinuesTheSequence) {
    Random r(2024u);
    // One draw of each kind first, so that the saved state is not simply that of a fresh seed.
    r.Next();
    r.NextDouble();
    const std::vector<std::uint8_t> bytes = r.SaveState();
    ASSERT_EQ(bytes.size(), Random::kStateSize);
    std::optional<Random> copy = Random::FromState(bytes);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(Draws(*copy, 10), Draws(r, 10));
}

TEST(Random, FromStateRefusesForeignBytes) {
    std::vector<std::uint8_t> bytes = Random(1u).SaveState();
    EXPECT_FALSE(Random::FromState(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)).has_value());
    EXPECT_FALSE(Random::FromState({}).has_value());
    // Byte 8 is the low byte of the increment. Clearing its low bit makes the increment even while
    // the length stays right, so the refusal has to come from the content.
    bytes[8] &= 0xFE;  // even stream
    EXPECT_FALSE(Random::FromState(bytes).has_value());
}

class ClockSeedOverride : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early. A leftover override would make clock
    // generators in later tests repeat themselves.
    void TearDown() override { Random::SetClockSeedOverride(std::nullopt); }
};

TEST_F(ClockSeedOverride, MakesClockGeneratorsReproducible) {
    Random::SetClockSeedOverride(77u);
    const std::vector<int> first = Draws(Random::FromClock(), 8);
    // The default constructor counts as a clock generator too: it takes the second derived seed,
    // which FromClock() gives again in the replay below.
    const std::vector<int> second = Draws(Random(), 8);
    EXPECT_NE(first, second);  // each clock generator gets its own seed

    Random::SetClockSeedOverride(77u);  // starts the derivation again
    EXPECT_EQ(Draws(Random::FromClock(), 8), first);
    EXPECT_EQ(Draws(Random::FromClock(), 8), second);

    Random::SetClockSeedOverride(78u);
    EXPECT_NE(Draws(Random::FromClock(), 8), first);
}

TEST_F(ClockSeedOverride, RealClockGeneratorsDiffer) {
    Random::SetClockSeedOverride(std::nullopt);
    EXPECT_NE(Draws(Random::FromClock(), 8), Draws(Random::FromClock(), 8));
}

TEST(Random, SharedFollowsItsSeed) {
    Random::SeedShared(4242u);
    EXPECT_EQ(Draws(Random::Shared(), 5), Draws(Random(4242u), 5));
    // Draws worked on a copy, so the shared generator is moved here by hand to show that reseeding
    // takes it back to the start.
    Random::Shared().Next();
    Random::SeedShared(4242u);
    EXPECT_EQ(Random::Shared(), Random(4242u));
}

TEST(Random, EngineRangesStayInBounds) {
    Random r(8u);
    // Both start beyond the far end of 0 to 1, so the first value replaces them.
    float minSeen = 2.0f, maxSeen = -1.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        minSeen = std::fmin(minSeen, v);
        maxSeen = std::fmax(maxSeen, v);

        const float f = r.Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        // Float bounds may come in either order and both ends are allowed, while the int overload
        // below leaves out its upper end.
        const float g = r.Range(4.0f, -2.5f);
        ASSERT_GE(g, -2.5f);
        ASSERT_LE(g, 4.0f);

        const int k = r.Range(10, 13);
        ASSERT_GE(k, 10);
        ASSERT_LT(k, 13);
    }
    EXPECT_LT(minSeen, 0.001f);
    EXPECT_GT(maxSeen, 0.999f);
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SpherePointsAndCirclePoints) {
    Random r(21u);
    glm::vec3 insideSum(0.0f), onSum(0.0f);
    glm::vec2 circleSum(0.0f);
    int octants[8] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 in = r.InsideUnitSphere();
        ASSERT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f);
        insideSum += in;

        const glm::vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        onSum += on;
        // Each sign adds one bit, so x > 0, y <= 0, z > 0 lands in slot 1 + 4 = 5.
        ++octants[(on.x > 0) + 2 * (on.y > 0) + 4 * (on.z > 0)];

        const glm::vec2 c = r.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        circleSum += c;
    }
    // Centred and spread over every direction.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(insideSum[axis] / n, 0.0f, 0.02f);
        EXPECT_NEAR(onSum[axis] / n, 0.0f, 0.02f);
    }
    EXPECT_NEAR(circleSum.x / n, 0.0f, 0.02f);
    EXPECT_NEAR(circleSum.y / n, 0.0f, 0.02f);
    // 2500 are expected in each, with a deviation of sqrt(20000 * 1/8 * 7/8), about 47.
    for (int count : octants) EXPECT_NEAR(count, n / 8, 250);
}

}  // namespace
}  // namespace gr
