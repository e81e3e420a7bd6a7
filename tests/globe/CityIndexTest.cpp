/*
 * Checks that CityIndex::Candidates returns the same city numbers, in the same order, as the plain
 * scan ScanCandidates. A city is a candidate when both its latitude and its longitude differ from
 * the target by strictly less than the window, with no wrap at the date line. Hand-picked cases
 * first fix what the scan itself must return; the later tests then use the scan as the reference
 * on odd, synthetic and real catalogues. The random tests pass one seeded generator through all
 * their draws, so adding or moving a draw changes the queries that follow it.
 */
#include "platform/globe/CityCatalog.h"
#include "platform/globe/CityIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gr {
namespace {

// An infinite window takes cities at any finite distance. A NaN makes the less-than test false, so
// a NaN window or target must give an empty result.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Only the two angles are set; name, point and the other fields keep their defaults, so tests
// built on this must not depend on them.
City At(float latitude, float longitude) {
    City c;
    c.latitude = latitude;
    c.longitude = longitude;
    return c;
}

std::vector<int> Indexed(const CityIndex& index, glm::vec2 target, float window) {
    std::vector<int> out = {-1};  // the call replaces what was there
    index.Candidates(target, window, out);
    return out;
}

// The expected lists are in ascending city number and vectors compare by order, so returning the
// right cities in grid order would fail. The cases where a window reaches past the poles or the
// date line check that the searched range is cut at the edge and does not wrap round.
TEST(CityIndex, HandPickedWindows) {
    const std::vector<City> cities = {
        At(0.0f, 0.0f),     // 0
        At(0.0f, 179.5f),   // 1
        At(0.0f, -179.5f),  // 2
        At(89.9f, 10.0f),   // 3
        At(-89.9f, 10.0f),  // 4
        At(10.0f, 10.0f),   // 5
        At(10.5f, 10.5f),   // 6
        At(0.0f, 0.0f),     // 7: same place as 0
        At(12.0f, 10.0f),   // 8
    };
    const CityIndex index(cities);
    struct Case {
        const char* what;
        glm::vec2 target;
        float window;
        std::vector<int> expected;
    };
    // In the case where both axes must pass, the target is (10, 12) and the window 1.9. City 5 is
    // 2 away in longitude and fails, city 8 is 2 away in latitude and fails, and city 6 is 0.5 and
    // 1.5 away and passes. An infinite target fails even with an infinite window, because infinity
    // is not less than infinity.
    const Case cases[] = {
        {"window 0 finds nothing, even on a city", {0.0f, 0.0f}, 0.0f, {}},
        {"negative window", {0.0f, 0.0f}, -5.0f, {}},
        {"NaN window", {0.0f, 0.0f}, kNaN, {}},
        {"NaN target", {kNaN, 0.0f}, 10.0f, {}},
        {"infinite target", {0.0f, kInf}, kInf, {}},
        {"tiny window on two cities at one place", {0.0f, 0.0f}, 1e-30f, {0, 7}},
        {"no wrap at the date line", {0.0f, 179.0f}, 1.0f, {1}},
        {"no wrap, west side", {0.0f, -179.0f}, 1.0f, {2}},
        {"the far side of the line is 358.5 away", {0.0f, 179.0f}, 358.4f, {0, 1, 3, 4, 5, 6, 7, 8}},
        {"a window past 358.5 reaches it", {0.0f, 179.0f}, 358.6f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"north pole", {90.0f, 10.0f}, 0.2f, {3}},
        {"south pole", {-90.0f, 10.0f}, 0.2f, {4}},
        {"the test is strict: a difference equal to the window fails", {10.0f, 10.0f}, 2.0f, {5, 6}},
        {"just above the difference", {10.0f, 10.0f}, 2.0000002f, {5, 6, 8}},
        {"both axes must pass", {10.0f, 12.0f}, 1.9f, {6}},
        {"infinite window takes every city", {0.0f, 0.0f}, kInf, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"huge window", {-80.0f, 170.0f}, 1e30f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"far outside the globe", {500.0f, 0.0f}, 100.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> scan;
        CityIndex::ScanCandidates(cities, c.target, c.window, scan);
        // The scan is held to the hand-made answer before the index is, so a failure shows which
        // of the two is wrong.
        EXPECT_EQ(scan, c.expected);
        EXPECT_EQ(Indexed(index, c.target, c.window), c.expected);
    }
}

// The infinite window would accept any finite city, so the empty result can come only from the
// empty catalogue.
TEST(CityIndex, EmptyCatalogue) {
    const CityIndex index{std::vector<City>{}};
    EXPECT_TRUE(Indexed(index, {0.0f, 0.0f}, kInf).empty());
}

// The index must neither lose such cities nor read outside its cells. The cities with a NaN
// latitude or an infinite longitude stay out even for an infinite window, while those at latitude
// 95 and longitude -200 must still be found. The city at -1e-40 lies just below zero, yet a window
// of 1e-38 around (0, 0) must include it.
TEST(CityIndex, CitiesOffTheGridStillMatchTheScan) {
    // Cities outside the usual ranges, on cell edges, or with coordinates that are not finite.
    const std::vector<City> cities = {At(-90.0f, -180.0f), At(90.0f, 180.0f),  At(95.0f, 0.0f),
                                      At(0.0f, -200.0f),   At(kNaN, 0.0f),     At(0.0f, kInf),
                                      At(45.0f, 45.0f),    At(-45.0f, -45.0f), At(-1e-40f, 0.0f)};
    const CityIndex index(cities);
    const glm::vec2 targets[] = {{-90, -180}, {90, 180}, {95, 0},          {0, -200},
                                 {45, 45},    {0, 0},    {-1e-40f, 1e-40f}};
    const float windows[] = {1e-38f, 0.5f, 1.0f, 5.0f, 10.0f, 50.0f, 200.0f, kInf};
    for (const glm::vec2 t : targets) {
        for (const float w : windows) {
            SCOPED_TRACE(::testing::Message() << "target " << t.x << "," << t.y << " window " << w);
            std::vector<int> scan;
            CityIndex::ScanCandidates(cities, t, w, scan);
            EXPECT_EQ(Indexed(index, t, w), scan);
        }
    }
}

// A dense synthetic catalogue: clusters, exact cell edges, poles, date line.
std::vector<City> SyntheticCatalogue(std::mt19937& rng) {
    // The groups add up to 11000 cities. The integer coordinates often repeat a latitude or
    // longitude exactly.
    std::vector<City> cities;
    std::uniform_real_distribution<float> lat(-90.0f, 90.0f), lon(-180.0f, 180.0f), jitter(-0.7f, 0.7f);
    std::uniform_int_distribution<int> ilat(-90, 90), ilon(-180, 180);
    for (int i = 0; i < 6000; ++i) cities.push_back(At(lat(rng), lon(rng)));
    for (int i = 0; i < 3000; ++i) cities.push_back(At(48.0f + jitter(rng), 2.0f + jitter(rng)));
    for (int i = 0; i < 1000; ++i)
        cities.push_back(At(static_cast<float>(ilat(rng)), static_cast<float>(ilon(rng))));
    // Half the jitter is below 0.35 in size, so latitudes stay under 89.85 here, and the
    // longitudes below stay within 179.95 on either side of the date line.
    for (int i = 0; i < 500; ++i) cities.push_back(At(89.5f + jitter(rng) / 2, lon(rng)));
    for (int i = 0; i < 500; ++i)
        cities.push_back(At(lat(rng), (i % 2 ? 179.6f : -179.6f) + jitter(rng) / 2));
    // Shuffling breaks the link between city number and place. Without it, an index that forgot to
    // sort its results could still return them in the scan's order for the clustered groups.
    std::shuffle(cities.begin(), cities.end(), rng);
    return cities;
}

// The catalogue must not be empty, because size() - 1 would wrap round in the range of pick. The
// ASSERT in the loop leaves only this helper, not the test that calls it.
void ExpectIndexEqualsScan(const std::vector<City>& cities, std::mt19937& rng, int queries) {
    const CityIndex index(cities);
    std::uniform_real_distribution<float> lat(-90.0f, 90.0f), lon(-180.0f, 180.0f), unit(0.0f, 1.0f);
    std::uniform_int_distribution<size_t> pick(0, cities.size() - 1);
    const float windows[] = {0.0f, 1e-6f, 0.01f, 0.3f,  1.0f,   2.0f,  3.5f,
                             6.0f, 12.0f, 30.0f, 90.0f, 200.0f, 400.0f};
    std::vector<int> scan, indexed;
    size_t nonEmpty = 0;
    for (int q = 0; q < queries; ++q) {
        glm::vec2 t;
        // The target kind repeats every 5 queries, the window every 13 and the replaced window
        // every 7. These have no common factor, so 5 * 13 * 7 = 455 queries meet every
        // combination, and both callers ask for more.
        switch (q % 5) {
            case 0:
                t = {lat(rng), lon(rng)};
                break;
            case 1:
                t = {(unit(rng) < 0.5f ? 1 : -1) * (88.0f + 2.0f * unit(rng)), lon(rng)};
                break;  // poles
            case 2:
                t = {lat(rng), (unit(rng) < 0.5f ? 1 : -1) * (178.0f + 2.0f * unit(rng))};
                break;  // date line
            case 3:
                t = cities[pick(rng)].Coordinates();
                break;  // on a city
            default:
                t = {std::round(lat(rng)), std::round(lon(rng))};
                break;  // on cell edges
        }
        float w = windows[static_cast<size_t>(q) % std::size(windows)];
        if (q % 7 == 0) {
            // A window exactly equal to the distance to some city: the strict test decides.
            const City& c = cities[pick(rng)];
            // The city c must then be left out however near its longitude is. An index or scan
            // that used <= would let it in.
            w = std::abs(c.latitude - t.x);
        }
        SCOPED_TRACE(::testing::Message()
                     << "query " << q << " target " << t.x << "," << t.y << " window " << w);
        CityIndex::ScanCandidates(cities, t, w, scan);
        index.Candidates(t, w, indexed);
        ASSERT_EQ(indexed, scan);
        nonEmpty += scan.empty() ? 0 : 1;
    }
    // The comparison means something only if many queries found cities.
    EXPECT_GT(nonEmpty, static_cast<size_t>(queries / 2));
}

TEST(CityIndex, EqualsScanOnSyntheticCatalogue) {
    std::mt19937 rng(1234);
    const std::vector<City> cities = SyntheticCatalogue(rng);
    ExpectIndexEqualsScan(cities, rng, 6000);
}

// The path is relative, so the tests must run from the directory that holds data. If the file
// cannot be opened the text stays empty and Parse returns no cities; the callers' size check turns
// that into a failure.
std::vector<City> RealCatalogue() {
    std::ifstream in("data/Geodata/cities10.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return CityCatalog::Parse(text.str()).cities;
}

TEST(CityIndex, EqualsScanOnRealCatalogue) {
    const std::vector<City> cities = RealCatalogue();
    // Stops before the helper's pick can be given an empty catalogue.
    ASSERT_GT(cities.size(), 20000u);
    std::mt19937 rng(99);
    ExpectIndexEqualsScan(cities, rng, 4000);
}

}  // namespace
}  // namespace gr
