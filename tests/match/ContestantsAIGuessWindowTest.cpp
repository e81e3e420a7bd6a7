/*
 * Checks GuessCandidates, which looks for cities around a target and doubles the window until at
 * least one is inside. The returned number is the attempt that succeeded; after 100 windowed
 * attempts without a city, attempt 101 takes the whole catalogue. The indexed version must agree
 * with GuessCandidatesScan in both attempt and city list. The tests go from two hand-placed cities
 * to the real catalogue, the empty one and the shared provider.
 */
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai/GuessWindow.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/globe/CityCatalog.h"
#include "platform/globe/CityIndex.h"

namespace gr {
namespace {

City At(float latitude, float longitude) {
    City c;
    c.latitude = latitude;
    c.longitude = longitude;
    return c;
}

std::vector<City> RealCatalogue() {
    std::ifstream in("data/Geodata/cities10.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return CityCatalog::Parse(text.str()).cities;
}

TEST(GuessCandidates, WindowDoublesUntilACityIsInside) {
    // One city 10 degrees east of the target: the window doubles from e until it exceeds 10.
    const std::vector<City> cities = {At(0.0f, 10.0f), At(0.0f, -20.0f)};
    const CityIndex index(cities);
    struct Case {
        float e;
        int attempt;
        std::vector<int> expected;
    };
    // Powers of two double without rounding, so the two ldexp cases fall exactly on either side of
    // the limit: 99 doublings give 16, above 10, or 8, below it.
    const Case cases[] = {
        {1.0f, 5, {0}},       // 1 2 4 8 16
        {0.3f, 7, {0}},       // 0.3 0.6 1.2 2.4 4.8 9.6 19.2
        {1.25f, 5, {0}},      // 1.25 2.5 5 10 (10 < 10 fails) 20
        {25.0f, 1, {0, 1}},   // both inside at once
        {0.0f, 101, {0, 1}},  // 0 stays 0: the whole catalogue after 100 attempts
        {-1.0f, 101, {0, 1}},
        {1e-30f, 101, {0, 1}},                 // 1e-30 * 2^99 = 6.3e-1: never reaches 10
        {std::ldexp(1.0f, -95), 100, {0}},     // 2^-95 * 2^99 = 16 at the last windowed attempt
        {std::ldexp(1.0f, -96), 101, {0, 1}},  // 8 at the last one: too short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        std::vector<int> out, scanOut;
        const int attempt = GuessCandidates(index, {0.0f, 0.0f}, c.e, out);
        const int scanAttempt = GuessCandidatesScan(cities, {0.0f, 0.0f}, c.e, scanOut);
        // The two versions are compared first, then the result is held to the table, so an error
        // they share is caught as well.
        EXPECT_EQ(attempt, scanAttempt);
        EXPECT_EQ(out, scanOut);
        EXPECT_EQ(attempt, c.attempt);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(GuessCandidates, IndexedEqualsScanOnRealCatalogue) {
    const std::vector<City> cities = RealCatalogue();
    ASSERT_GT(cities.size(), 20000u);
    const CityIndex index(cities);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> lat(-90.0f, 90.0f), lon(-180.0f, 180.0f);
    // The 800 queries use each error 100 times. The error 0 goes through all windowed attempts to
    // the full catalogue, and the larger ones usually stop early.
    const float errors[] = {0.0f, 1e-30f, 1e-6f, 0.5f, 2.0f, 5.0f, 6.0f, 40.0f};
    std::vector<int> a, b;
    for (int q = 0; q < 800; ++q) {
        const glm::vec2 t = {lat(rng), lon(rng)};
        const float e = errors[static_cast<size_t>(q) % std::size(errors)];
        SCOPED_TRACE(::testing::Message() << "target " << t.x << "," << t.y << " e " << e);
        const int attemptIndexed = GuessCandidates(index, t, e, a);
        const int attemptScan = GuessCandidatesScan(cities, t, e, b);
        ASSERT_EQ(attemptIndexed, attemptScan);
        ASSERT_EQ(a, b);
        // The fallback guarantees at least one candidate for a catalogue that has cities, whatever
        // the error.
        ASSERT_FALSE(a.empty());
    }
}
// Both vectors start with a leftover 3 to show that they are cleared even when there is nothing to
// search. The attempt number 0 sets this case apart from 101, the fallback.
TEST(GuessCandidates, EmptyCatalogueGivesNoCandidates) {
    const std::vector<City> none;
    const CityIndex index(none);
    std::vector<int> out = {3}, scanOut = {3};
    EXPECT_EQ(GuessCandidates(index, {0.0f, 0.0f}, 2.0f, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(GuessCandidatesScan(none, {0.0f, 0.0f}, 2.0f, scanOut), 0);
    EXPECT_TRUE(scanOut.empty());
}

TEST(GuessCandidates, SharedCatalogueFallsBackToEveryCity) {
    // A window of 0 never holds a city: after the windowed attempts the whole catalogue is the answer.
    CitiesProvider& provider = CitiesProvider::Instance();
    std::vector<int> out;
    EXPECT_EQ(GuessCandidates(provider.Index(), {0.0f, -140.0f}, 0.0f, out), kGuessWindowAttempts + 1);
    ASSERT_GT(provider.Cities().size(), 20000u);
    EXPECT_EQ(out.size(), provider.Cities().size());
    // With the size already checked, the first and last numbers stand in for comparing the full
    // ascending list.
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), static_cast<int>(provider.Cities().size()) - 1);
}

}  // namespace
}  // namespace gr
