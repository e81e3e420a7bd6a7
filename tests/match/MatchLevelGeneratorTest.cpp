// Level generation: category pools, forced targets, the distance rule and the relaxations with their log.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/LevelGenerator.h"
#include "match/MatchTestKit.h"
#include "platform/engine/Log.h"

namespace gr::testing {
namespace {

using ::testing::ElementsAre;

// Exercises LevelGenerator's draw of a category and its targets on a small hand-built catalogue,
// then checks round caps and category forcing through a built match. SetUp provides categories and
// a default level but no targets, so a test first fills the catalogue with Add, adjusts the level
// template, then calls Generate and compares names. The catalogue, the seen set and the debug
// override live in the fixture and carry over between Generate calls within a test. The random
// source does not: it is rebuilt from the seed on each call, which makes draws repeatable.
class LevelGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        def.minTargetAngleDist = 8.0f;
        for (const char* id : {"capitals", "countries", "landmarks"}) {
            CategoryDef cat;
            cat.id = id;
            def.categories.push_back(cat);
        }
        level.levelCount = 1;
        level.roundCount = 3;
        level.randomCategoryPool = {{"capitals", 1}};
        level.randomDiffPool = {{0, 1}};
        def.levels = {level};
    }

    // The catalogue and the caller share the same object, so a test can put the returned pointer
    // in forcedTargets, forceLevel or seen and have it match the catalogue entry.
    GeoTargetDefPtr Add(const std::string& name, const std::string& category, int difficulty,
                        glm::vec2 coord) {
        auto t = std::make_shared<GeoTargetDef>();
        t->name = name;
        t->category = category;
        t->difficulty = difficulty;
        t->coordinates = coord;
        def.targetsList.push_back(t);
        return t;
    }

    // The level's category and target names.
    std::pair<std::string, std::vector<std::string>> Generate(
        std::uint32_t seed, const std::string& lastCat = "", const CategoryDef* forced = nullptr,
        std::vector<const CategoryDef*> unlocked = {}, const IABFeatureSource& features = NoABFeatures()) {
        // Tests edit the level template after SetUp has copied it, so it is copied again here,
        // into both level lists. Without this, a changed pool or round count would never reach the
        // generator.
        def.levels = {level};
        def.levelsUnlockCategories = {level};
        Random random(seed);
        TargetList sections;
        const CategoryDef* cat = nullptr;
        LevelGenerator::GenerateLevel(def, 0, random, lastCat, forced, unlocked, forceLevel, seen, sections,
                                      cat, features);
        std::vector<std::string> names;
        for (const GeoTargetDefPtr& t : sections) names.push_back(t->name);
        // A null category is reported as "none", so a comparison fails with a readable value
        // instead of dereferencing null.
        return {cat ? cat->id : std::string("none"), names};
    }

    CoreDef def;
    LevelDef level;
    // Generation can change this set, so tests that compare several draws clear it between calls.
    TargetSet seen;
    TargetList forceLevel;
};

TEST_F(LevelGeneration, FarEnoughComparesPlainDegreesWithoutWrapping) {
    def.minTargetAngleDist = 2.0f;
    const GeoTargetDefPtr origin = MakeTarget("o", {10.0f, 179.0f});
    struct Case {
        glm::vec2 other;
        bool far;
    };
    // The limit is 2 degrees and is inclusive: 12 against 10 is far, 11.9 is not. Longitudes 179
    // and -179 differ by 358 as plain numbers, hence far, though they are neighbours on the globe.
    // The last case is diagonal: 1 + 1 = 2, below the squared limit of 4.
    for (const Case& k : {Case{{12.0f, 179.0f}, true}, Case{{11.9f, 179.0f}, false},
                          Case{{10.0f, -179.0f}, true}, Case{{11.0f, 180.0f}, false}}) {
        const GeoTargetDefPtr other = MakeTarget("x", k.other);
        EXPECT_EQ(LevelGenerator::FarEnough(def, *other, {origin}), k.far) << k.other.x << " " << k.other.y;
    }
    // With nothing picked yet there is no distance to violate, so the first draw of a level always
    // passes.
    EXPECT_TRUE(LevelGenerator::FarEnough(def, *origin, {}));
    // Differences of 3 and 4 give 9 + 16 = 25; the result stays squared, so limits must be squared
    // too.
    EXPECT_FLOAT_EQ(
        LevelGenerator::GetSqrDist(*MakeTarget("a", {1.0f, 2.0f}), *MakeTarget("b", {4.0f, -2.0f})), 25.0f);
}

TEST_F(LevelGeneration, TheCategoryPoolAvoidsThePreviousCategoryWhenItCan) {
    // Steps of 20 degrees exceed the 8 degree minimum, so three rounds fit in either category
    // without relaxing a rule.
    for (int i = 0; i < 6; ++i) {
        Add("cap" + std::to_string(i), "capitals", 0, {0.0f, 20.0f * i});
        Add("cty" + std::to_string(i), "countries", 0, {0.0f, 20.0f * i});
    }
    struct Case {
        std::vector<CategoryPoolElem> pool;
        std::string last;
        std::string expected;
    };
    const Case cases[] = {
        {{{"capitals", 1}}, "capitals", "capitals"},                     // one entry: repeats
        {{{"capitals", 1}, {"countries", 1}}, "capitals", "countries"},  // never twice in a row
        {{{"capitals", 1}, {"capitals", 3}}, "capitals", "capitals"},    // all previous: kept whole
    };
    for (const Case& k : cases) {
        level.randomCategoryPool = k.pool;
        // Were both entries equally likely, twenty draws in a row would avoid the previous
        // category by luck about once in a million runs.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            seen.clear();
            EXPECT_EQ(Generate(seed, k.last).first, k.expected) << k.pool.size() << " seed " << seed;
        }
    }
}

TEST_F(LevelGeneration, UnlockedCategoriesFilterThePoolUnlessNoneIsOwned) {
    for (int i = 0; i < 6; ++i) {
        Add("cap" + std::to_string(i), "capitals", 0, {0.0f, 20.0f * i});
        Add("cty" + std::to_string(i), "countries", 0, {0.0f, 20.0f * i});
        Add("lmk" + std::to_string(i), "landmarks", 0, {0.0f, 20.0f * i});
    }
    FeatureSet unlock({std::string(ABFeatures::UNLOCK_CATEGORIES)});
    // Capitals stays out of the pool on purpose: owning only capitals then leaves no overlap,
    // which is the case where the filter must give way to the whole pool.
    level.randomCategoryPool = {{"countries", 1}, {"landmarks", 1}};
    const CategoryDef* capitals = def.GetCategory("capitals");
    const CategoryDef* landmarks = def.GetCategory("landmarks");
    std::map<std::string, int> drawn;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        seen.clear();
        ++drawn[Generate(seed, "", nullptr, {landmarks}, unlock).first];
    }
    // Indexing the map creates a missing entry as 0, so a category that was never drawn fails the
    // check cleanly.
    EXPECT_EQ(drawn["landmarks"], 30);
    drawn.clear();
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        seen.clear();
        ++drawn[Generate(seed, "", nullptr, {capitals}, unlock).first];
    }
    EXPECT_GT(drawn["countries"], 0);
    EXPECT_GT(drawn["landmarks"], 0);
}

TEST_F(LevelGeneration, ForcedTargetsPlayInOrderUnlessACategoryIsForced) {
    const GeoTargetDefPtr a = Add("a", "landmarks", 0, {0.0f, 0.0f});
    const GeoTargetDefPtr b = Add("b", "capitals", 0, {0.0f, 30.0f});
    Add("c1", "countries", 0, {0.0f, 60.0f});
    Add("c2", "countries", 0, {0.0f, 90.0f});
    Add("c3", "countries", 0, {0.0f, 120.0f});
    level.forcedTargets = {a, b};
    // Two forced targets make a two-round level although roundCount is 3. The category comes from
    // the first of them, since the pool holds only capitals. The extra parentheses keep the macro
    // from splitting its argument at the template's commas.
    EXPECT_EQ(Generate(1), (std::pair<std::string, std::vector<std::string>>{"landmarks", {"a", "b"}}));
    const auto forced = Generate(1, "", def.GetCategory("countries"));
    EXPECT_EQ(forced.first, "countries");
    // There are exactly three countries for three rounds; their order depends on the draw, so only
    // the count is checked.
    EXPECT_EQ(forced.second.size(), 3u);
    // The debug override wins over both.
    forceLevel = {b};
    EXPECT_EQ(Generate(1, "", def.GetCategory("countries")),
              (std::pair<std::string, std::vector<std::string>>{"capitals", {"b"}}));
}

TEST_F(LevelGeneration, DrawsKeepTheirDistanceAndTheSameSeedGivesTheSameLevel) {
    // Neighbours are about 5.8 degrees apart (9 + 25 = 34, under 64) and therefore exclude each
    // other, while targets two steps apart pass (36 + 100 = 136). Each pick rules out at most two
    // targets of a given difficulty, so four earlier picks leave at least 12 of 20 and no rule has
    // to be relaxed.
    for (int i = 0; i < 40; ++i)
        Add("t" + std::to_string(i), "capitals", i % 2, {-60.0f + 3.0f * i, 5.0f * i - 100.0f});
    level.roundCount = 5;
    level.randomDiffPool = {{0, 1}, {1, 1}};
    LogCapture log;
    const auto first = Generate(42);
    // The second run must start from the same seen set as the first, or the seed alone would not
    // decide the result.
    seen.clear();
    EXPECT_EQ(Generate(42), first);
    ASSERT_EQ(first.second.size(), 5u);
    EXPECT_TRUE(log.Lines().empty());
    TargetList picked;
    for (const std::string& name : first.second)
        for (const GeoTargetDefPtr& t : def.targetsList)
            if (t->name == name) picked.push_back(t);
    // 64 is the 8 degree minimum squared. A target drawn twice would also fail here, with a
    // distance of 0.
    for (size_t i = 0; i < picked.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_GE(LevelGenerator::GetSqrDist(*picked[i], *picked[j]), 64.0f);
}

TEST_F(LevelGeneration, WhenEverythingWasSeenTheConstraintsDropInTurnAndTheCategoryStartsOver) {
    // Three capitals, all seen, 10 degrees apart: difficulty 1 does not exist, distance holds, seen fails.
    const GeoTargetDefPtr a = Add("a", "capitals", 0, {0.0f, 0.0f});
    const GeoTargetDefPtr b = Add("b", "capitals", 0, {0.0f, 10.0f});
    const GeoTargetDefPtr c = Add("c", "capitals", 0, {0.0f, 20.0f});
    // The only target of difficulty 1 belongs to another category, so it must not rescue the draw:
    // difficulty is given up before the category is.
    Add("x", "countries", 1, {0.0f, 30.0f});
    seen = {a.get(), b.get(), c.get()};
    level.roundCount = 1;
    level.randomDiffPool = {{1, 1}};
    LogCapture log;
    const auto drawn = Generate(3);
    // The order matters: difficulty goes first, then distance, and the seen rule last. One round
    // keeps the log to a single pass through these steps.
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ElementsAre("Difficulty 1 ignored at level 0 for category capitals",
                            "Min distance ignored at level 0 for category capitals",
                            "Seen targets ignored at level 0 for category capitals Difficulty 1"));
    ASSERT_EQ(drawn.second.size(), 1u);
    // It also shows that generation does not itself record the drawn target as seen.
    EXPECT_TRUE(seen.empty());  // the three kept candidates stop counting as seen
}

TEST_F(LevelGeneration, ACategoryTooSmallForItsLevelRepeatsATargetAndSaysSo) {
    Add("only", "capitals", 0, {0.0f, 0.0f});
    level.roundCount = 2;
    LogCapture log;
    const auto drawn = Generate(1);
    EXPECT_THAT(drawn.second, ElementsAre("only", "only"));
    // The first round takes the target without logging anything. The second finds it already in
    // the level and drops four rules in turn; only the last one, against repeats within a level,
    // lets it through.
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ElementsAre("Difficulty 0 ignored at level 0 for category capitals",
                            "Min distance ignored at level 0 for category capitals",
                            "Seen targets ignored at level 0 for category capitals Difficulty 0",
                            "Same level targets ignored at level 0 for category capitals"));
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre("Duplicated section"));
}

TEST_F(LevelGeneration, ACategoryWithoutTargetsFallsBackToTheWholeCatalogue) {
    Add("x", "countries", 0, {0.0f, 0.0f});
    level.roundCount = 1;
    level.randomCategoryPool = {{"landmarks", 1}};
    LogCapture log;
    const auto drawn = Generate(1);
    EXPECT_THAT(drawn.second, ElementsAre("x"));
    // The warning names the category that was asked for, not the one the target finally came from.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No section at all found for category landmarks at level 0"));
}

class LevelGenerationInMatch : public MatchFixture {};

TEST_F(LevelGenerationInMatch, RoundCapsAndTheForcedChoiceApplyToOneLevel) {
    Build();
    {
        // The set is never handed to the match: it applies for as long as it exists, so the braces
        // end the one-round cap before the next is tried.
        FeatureSet oneRound({std::string(ABFeatures::MAX_1_ROUNDS)});
        c->Warmup(5);
        EXPECT_EQ(c->RoundsCount(), 1);
        // The number of rivals follows the capped number of rounds.
        EXPECT_EQ(c->Ais.size(), 1u);
    }
    {
        FeatureSet twoRounds({std::string(ABFeatures::MAX_2_ROUNDS)});
        c->Warmup(6);
        EXPECT_EQ(c->RoundsCount(), 2);
    }
    const CategoryDef* landmarks = def->GetCategory("landmarks");
    // The choice is made before the warm-up that uses it, and that warm-up consumes it: the next
    // one, without a new call, reports an unforced category.
    c->ForceCategory(landmarks);
    c->Warmup(7);
    EXPECT_EQ(c->CurrentCategoryDef, landmarks);
    EXPECT_TRUE(c->CurrentCategoryWasForced);
    for (const GeoTargetDefPtr& t : c->currentLevelTargets) EXPECT_EQ(t->category, "landmarks");
    c->Warmup(8);
    EXPECT_FALSE(c->CurrentCategoryWasForced);
    // A random category is never the current one.
    for (int i = 0; i < 10; ++i) {
        // Read before both calls, so the comparison spans the random choice and the warm-up that
        // follows it. A random choice must not be reported as forced either.
        const CategoryDef* before = c->CurrentCategoryDef;
        c->RandomizeCategory();
        c->Warmup(9 + i);
        EXPECT_NE(c->CurrentCategoryDef, before);
        EXPECT_FALSE(c->CurrentCategoryWasForced);
    }
}

}  // namespace
}  // namespace gr::testing
