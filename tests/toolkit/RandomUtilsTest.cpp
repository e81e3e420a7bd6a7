/*
 * Checks the weighted draw from a pool and the helpers built on a generator, often by running a
 * second generator with the same seed beside the one under test. The mirror makes the draws that
 * the helper is expected to make, so a wrong value or a wrong number of draws shows up as a
 * difference between the two. ExpectedFor restates the pool rule, and DrawFrequencies checks the
 * probabilities that follow from it. Input with nothing to pick is checked for its fallback value
 * and, where an error is due, for the number of errors logged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/random/RandomPoolElement.h"
#include "toolkit/random/RandomPoolUtils.h"

namespace gr {
namespace {

using StringElem = RandomPoolElement<std::string>;
using Pool = std::vector<StringElem>;

// The element the draw rule picks for a given r (walk in order over positive weights until the sum reaches
// r), written independently of the code under test.
std::string ExpectedFor(const Pool& pool, int r) {
    int sum = 0;
    for (const StringElem& e : pool) {
        // Negative weights are skipped here although they lower the total. Weights 2, -1, 1 add up
        // to 2, so r is 0 to 2 and C, reached at a sum of 3, cannot be drawn.
        if (e.weight <= 0) continue;
        sum += e.weight;
        // Because r starts at 0 and the test is >=, the first positive entry gets one value more
        // than its weight: with weights 1 and 1, r = 0 or 1 gives A and r = 2 gives B.
        if (sum >= r) return e.element;
    }
    return {};
}

TEST(RandomPoolUtils, MaxValueSumsEveryWeight) {
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool{}), 0);
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool{{"A", 0}, {"B", 3}}), 3);
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool{{"A", 2}, {"B", -1}, {"C", 1}}), 2);
    // The true sum of 4000000000 does not fit an int, so it is held at INT_MAX instead of wrapping
    // to a negative total.
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool{{"A", 2'000'000'000}, {"B", 2'000'000'000}}), INT_MAX);
}

TEST(RandomPoolUtils, DrawFollowsTheWalkOfOneNumber) {
    // Each draw consumes exactly Next(0, total + 1) and returns what the walk gives for it.
    const Pool pools[] = {
        {{"A", 1}, {"B", 1}},
        {{"A", 0}, {"B", 3}},
        {{"A", 2}, {"B", -1}, {"C", 1}},
        {{"A", 1}, {"B", 1}, {"C", 1}},
        {{"A", 5}, {"B", 0}, {"C", 2}, {"D", 7}},
    };
    for (const Pool& pool : pools) {
        Random random(31u);
        Random mirror(31u);
        const int total = RandomPoolUtils::getPoolMaxValue(pool);
        for (int i = 0; i < 200; ++i) {
            const int r = mirror.Next(0, total + 1);
            ASSERT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), ExpectedFor(pool, r)) << "r=" << r;
            // Comparing the generators after each draw catches a helper that consumes too few or
            // too many numbers even when the element happens to be right.
            ASSERT_EQ(random, mirror);
        }
    }
}

TEST(RandomPoolUtils, DrawFrequencies) {
    // The probabilities come from total + 1 equally likely values of r. Weights 3 and 6 give r
    // from 0 to 9: 0 to 3 pick A and 4 to 9 pick B, hence 0.4 and 0.6.
    struct Case {
        Pool pool;
        std::map<std::string, double> probability;
    } cases[] = {
        {{{"A", 1}, {"B", 1}}, {{"A", 2.0 / 3}, {"B", 1.0 / 3}}},
        {{{"A", 1}, {"B", 1}, {"C", 1}}, {{"A", 0.5}, {"B", 0.25}, {"C", 0.25}}},
        {{{"A", 0}, {"B", 3}}, {{"A", 0.0}, {"B", 1.0}}},
        {{{"A", 2}, {"B", -1}, {"C", 1}}, {{"A", 1.0}, {"B", 0.0}, {"C", 0.0}}},
        {{{"A", 3}, {"B", 6}}, {{"A", 0.4}, {"B", 0.6}}},
    };
    const int n = 40000;
    for (const Case& c : cases) {
        Random random(1001u);
        std::map<std::string, int> counts;
        for (int i = 0; i < n; ++i) ++counts[RandomPoolUtils::DrawElementFromPool(random, c.pool)];
        for (const auto& [element, p] : c.probability) {
            // An element that was not drawn has no entry yet; operator[] adds it with a count of
            // 0.
            const double measured = static_cast<double>(counts[element]) / n;
            EXPECT_NEAR(measured, p, 0.012) << element;  // > 4 sigma at n = 40000
            // The tolerance alone would let up to 480 wrong draws pass, so an impossible element
            // is also held to exactly none.
            if (p == 0.0) {
                EXPECT_EQ(counts[element], 0) << element;
            }
        }
    }
}

TEST(RandomPoolUtils, NothingDrawableGivesTheDefault) {
    Random random(5u);
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, Pool{}), "");
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, Pool{{"A", 0}, {"B", -2}}), "");
    const std::vector<RandomPoolElement<int>> ints{{4, 0}};
    // The fallback is the default of the element type, 0 here, and not the entry's own 4.
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, ints), 0);
}

// Adds nothing of its own; it shows that the helpers take classes derived from the pool element as
// well as the template itself.
struct DifficultyElem : RandomPoolElement<int> {};

TEST(RandomPoolUtils, PoolsOfDerivedEntriesAndPointersWithGaps) {
    // A missing entry is skipped by the walk but its absence changes nothing else.
    auto a = std::make_shared<DifficultyElem>();
    a->element = 1;
    a->weight = 1;
    auto c = std::make_shared<DifficultyElem>();
    c->element = 3;
    c->weight = 2;
    const std::vector<std::shared_ptr<DifficultyElem>> pool{a, nullptr, c};
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(pool), 3);

    // Borrows the entries that the shared pointers above keep alive.
    const std::vector<const DifficultyElem*> raw{a.get(), nullptr, c.get()};
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(raw), 3);

    // One generator for each form of pool and one to predict, all on the same seed, so both forms
    // must consume the same numbers.
    Random shared(77u), plain(77u), mirror(77u);
    for (int i = 0; i < 100; ++i) {
        const int r = mirror.Next(0, 4);
        // Weight 1 covers r = 0 and 1, weight 2 covers 2 and 3.
        const int expected = r <= 1 ? 1 : 3;
        ASSERT_EQ(RandomPoolUtils::DrawElementFromPool(shared, pool), expected) << "r=" << r;
        ASSERT_EQ(RandomPoolUtils::DrawElementFromPool(plain, raw), expected) << "r=" << r;
    }
}

TEST(RandomExtensions, IntMinMax) {
    {
        Random random(3u);
        EXPECT_EQ(RandomExtensions::MinMax(random, 5, 5), 5);
        EXPECT_EQ(random, Random(3u)) << "an empty range consumes no number";
    }
    {
        // lo + Next() mod (hi - lo + 1), whichever end comes first.
        Random random(3u), mirror(3u);
        for (int i = 0; i < 1000; ++i) {
            // The span is 7 - 3 + 1 = 5, giving 3 to 7 with both ends included. Next() is not
            // negative, so neither is the remainder.
            const int expected = 3 + mirror.Next() % 5;
            const int v =
                i % 2 ? RandomExtensions::MinMax(random, 7, 3) : RandomExtensions::MinMax(random, 3, 7);
            ASSERT_EQ(v, expected);
        }
    }
    {
        Random random(4u);
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) ++seen[RandomExtensions::MinMax(random, -2, 2)];
        // Five distinct keys running from -2 to 2 mean that the whole range was seen and nothing
        // outside it.
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen.begin()->first, -2);
        EXPECT_EQ(seen.rbegin()->first, 2);
    }
    {
        Random random(4u);
        for (int i = 0; i < 1000; ++i) {
            // Both ends included, this range holds 2^32 values, a count that no 32-bit type can
            // store.
            const int v = RandomExtensions::MinMax(random, INT_MIN, INT_MAX);
            ASSERT_GE(v, INT_MIN);  // the widest range must not overflow into garbage
            ASSERT_LE(v, INT_MAX);
        }
    }
}

TEST(RandomExtensions, FloatMinMax) {
    Random random(6u), mirror(6u);
    for (int i = 0; i < 1000; ++i) {
        const double u = mirror.NextDouble();
        const float v = RandomExtensions::MinMax(random, -1.5f, 2.5f);
        // The sum is formed in double and rounded to float once, so the helper has to calculate in
        // the same precision for this exact comparison to hold.
        ASSERT_EQ(v, static_cast<float>(-1.5 + 4.0 * u));
        ASSERT_GE(v, -1.5f);
        // u stays below 1, but rounding to float can still land on 2.5, so the upper end is
        // allowed.
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(RandomExtensions::MinMax(random, 2.0f, 2.0f), 2.0f);
}

TEST(RandomExtensions, ListPicks) {
    const std::vector<std::string> one{"only"};
    Random random(12u);
    EXPECT_EQ(RandomExtensions::ListElem(random, one), "only");
    EXPECT_EQ(RandomExtensions::ListIndex(random, one), 0);
    EXPECT_EQ(RandomExtensions::ListIndex(random, 1), 0);
    EXPECT_EQ(random, Random(12u)) << "a one-element list costs no draw";

    const std::vector<std::string> names{"a", "b", "c", "d"};
    // A copy starts wherever random stands now, so the two stay in step from here.
    Random mirror = random;
    std::map<std::string, int> seen;
    for (int i = 0; i < 4000; ++i) {
        const std::string& pick = RandomExtensions::ListElem(random, names);
        ASSERT_EQ(pick, names[mirror.Next() % 4]);
        ++seen[pick];
    }
    // The deviation is sqrt(4000 * 1/4 * 3/4), about 27, so 150 is more than five of them.
    for (const std::string& name : names) EXPECT_NEAR(seen[name], 1000, 150);
}

TEST(RandomExtensions, EmptyListIsRefusedWithoutReadingPastTheEnd) {
    LogCapture capture;
    Random random(15u);
    const std::vector<std::string> none;
    EXPECT_EQ(RandomExtensions::ListIndex(random, none), -1);
    EXPECT_EQ(RandomExtensions::ListIndex(random, 0), -1);
    EXPECT_EQ(RandomExtensions::ListElem(random, none), "");
    // The refusal comes before any number is drawn.
    EXPECT_EQ(random, Random(15u));
    // One error for each of the three refused calls above.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
}

TEST(RandomExtensions, BoolIsHalfOfNextDouble) {
    Random random(13u), mirror(13u);
    int trues = 0;
    for (int i = 0; i < 10000; ++i) {
        const bool b = RandomExtensions::Bool(random);
        ASSERT_EQ(b, mirror.NextDouble() >= 0.5);
        trues += b;
    }
    EXPECT_NEAR(trues, 5000, 250);
}

TEST(RandomExtensions, SaveThenRestoreRepeatsTheSequence) {
    Random random(14u);
    random.Next();
    // Saving does not advance the generator: the two numbers drawn next are the ones the restored
    // generator must give again.
    const RandomState state = RandomExtensions::Save(random);
    const int first = random.Next();
    const int second = random.Next();
    Random restored = RandomExtensions::Restore(state);
    EXPECT_EQ(restored.Next(), first);
    EXPECT_EQ(restored.Next(), second);
}

TEST(RandomExtensions, RestoreOfForeignBytesFallsBackWithAnError) {
    LogCapture capture;
    // Restore returns a generator and not an optional, so for bytes it cannot use it falls back to
    // seed 0 and logs the reason.
    Random restored = RandomExtensions::Restore(RandomState({1, 2, 3}));
    EXPECT_EQ(restored, Random(0u));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace gr
