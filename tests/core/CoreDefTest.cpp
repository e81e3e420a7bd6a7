/*
 * Checks the lookups on CoreDef and NamesDef with small hand-made lists: the level for an index,
 * the level list chosen by the active features, the distance band, the category by id and the
 * names by sex. Indexed and banded lookups fall back to the last entry when the value lies past
 * the end, and give null when the list is empty. Many checks compare addresses, because callers
 * receive the definition's own entries and not copies. The features come either as an argument or
 * from the source installed with SetCurrentABFeatures.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/CoreDef.h"

namespace gr {
namespace {

// The level count sets how many indices the entry covers; the round count is only a mark to
// recognise it by.
LevelDef Level(int levelCount, int roundCount) {
    LevelDef level;
    level.levelCount = levelCount;
    level.roundCount = roundCount;
    return level;
}

// Answers active for the ids it was given.
class FakeFeatures : public IABFeatureSource {
public:
    // The set holds views, not copies, so the id texts must outlive this object.
    explicit FakeFeatures(std::set<std::string_view> active) : active_(std::move(active)) {}
    bool IsFeatureActive(std::string_view id) const override { return active_.count(id) != 0; }

private:
    std::set<std::string_view> active_;
};

// The round counts tell the entries apart.
TEST(CoreDefGetLevel, WalksTheRunningSumOfLevelCounts) {
    CoreDef def;
    // Counts of 1, 3 and 2 give running sums of 1, 4 and 6. Index 0 falls in the first entry, 1 to
    // 3 in the second, 4 and 5 in the third. Index 6 and beyond stay on the last entry, and
    // negative indices take the first.
    def.levels = {Level(1, 10), Level(3, 11), Level(2, 12)};
    const std::pair<int64_t, int> cases[] = {
        {0, 10},  {1, 11},
        {2, 11},  {3, 11},
        {4, 12},  {5, 12},
        {6, 12},  {1000000000000LL, 12},
        {-1, 10}, {std::numeric_limits<int64_t>::min(), 10},
    };
    for (const auto& [index, rounds] : cases) {
        const LevelDef* level = def.GetLevel(index, NoABFeatures{});
        ASSERT_NE(level, nullptr) << index;
        EXPECT_EQ(level->roundCount, rounds) << "index " << index;
    }
}

TEST(CoreDefGetLevel, EntryWithZeroCountCoversNothing) {
    CoreDef def;
    // The running sums are 1, 1 and 3. Index 1 is not below the second sum, so it passes straight
    // on to the third entry.
    def.levels = {Level(1, 10), Level(0, 11), Level(2, 12)};
    EXPECT_EQ(def.GetLevel(0, NoABFeatures{})->roundCount, 10);
    EXPECT_EQ(def.GetLevel(1, NoABFeatures{})->roundCount, 12);
    EXPECT_EQ(def.GetLevel(2, NoABFeatures{})->roundCount, 12);
}

TEST(CoreDefGetLevel, EmptyListGivesNone) {
    CoreDef def;
    EXPECT_EQ(def.GetLevel(0, NoABFeatures{}), nullptr);
    // The free function gives null for an empty list as well, even with an index above 0.
    EXPECT_EQ(FindLevelInList({}, 5), nullptr);
}

TEST(CoreDefGetLevel, ReadsTheListChosenByTheFeatures) {
    CoreDef def;
    def.levels = {Level(1, 3)};
    def.levelsAlt1 = {Level(1, 4)};
    def.levelsUnlockCategories = {Level(1, 5)};
    EXPECT_EQ(def.GetLevel(0, FakeFeatures({ABFeatures::PROGRESSION_ALT_1}))->roundCount, 4);
    EXPECT_EQ(def.GetLevel(0, FakeFeatures({ABFeatures::UNLOCK_CATEGORIES}))->roundCount, 5);
}

TEST(CoreDefGetCurrentLevelList, UnlockCategoriesWinsOverAlt1) {
    CoreDef def;
    def.levels = {Level(1, 3)};
    def.levelsAlt1 = {Level(1, 4)};
    def.levelsUnlockCategories = {Level(1, 5)};
    struct Case {
        std::set<std::string_view> active;
        // Compared by address, so the result must be the definition's own list and not an equal
        // copy.
        const LevelList* expected;
    };
    const Case cases[] = {
        {{}, &def.levels},
        {{ABFeatures::PROGRESSION_ALT_1}, &def.levelsAlt1},
        {{ABFeatures::UNLOCK_CATEGORIES}, &def.levelsUnlockCategories},
        {{ABFeatures::UNLOCK_CATEGORIES, ABFeatures::PROGRESSION_ALT_1}, &def.levelsUnlockCategories},
        {{ABFeatures::END_GAME_TAP, ABFeatures::FASTER_END_ROUND}, &def.levels},
    };
    // With both features active the unlock list wins; features that have nothing to do with levels
    // leave the default list in place.
    for (const Case& c : cases) {
        EXPECT_EQ(&def.GetCurrentLevelList(FakeFeatures(c.active)), c.expected) << c.active.size();
    }
}

TEST(CoreDefGetCurrentLevelList, UsesTheInstalledSourceAndFallsBackToNone) {
    CoreDef def;
    def.levels = {Level(1, 3)};
    def.levelsAlt1 = {Level(1, 4)};
    def.levelsUnlockCategories = {Level(1, 5)};
    EXPECT_EQ(&def.GetCurrentLevelList(), &def.levels);

    const FakeFeatures alt({ABFeatures::PROGRESSION_ALT_1});
    // Installed for the whole process, not for this definition alone. The reset to null below puts
    // later tests back on no active features before `alt` goes out of scope.
    SetCurrentABFeatures(&alt);
    EXPECT_EQ(&def.GetCurrentLevelList(), &def.levelsAlt1);
    // The list has one entry that covers one level, so index 7 lies past its end and still gives
    // that entry.
    EXPECT_EQ(def.GetLevel(7)->roundCount, 4);
    SetCurrentABFeatures(nullptr);
    EXPECT_EQ(&def.GetCurrentLevelList(), &def.levels);
}

TEST(ABFeaturesIds, AreTheSixteenDistinctMixedCaseIds) {
    const auto all = ABFeatures::All();
    // A set drops duplicates, so a repeated id would bring the size below the number listed.
    const std::set<std::string_view> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_TRUE(distinct.count("FS_60s"));
    EXPECT_TRUE(distinct.count("Fs_At_End"));
    EXPECT_TRUE(distinct.count("FS_Round_Is_Not_Game"));
    EXPECT_FALSE(NoABFeatures{}.IsFeatureActive(ABFeatures::UNLOCK_CATEGORIES));
}

TEST(CoreDefGetDistanceStep, FirstBandWhoseMaxIsGreater) {
    CoreDef def;
    for (float max : {100.0f, 500.0f, 2000.0f}) {
        DistanceStep step;
        step.maxDistance = max;
        def.distancesSteps.push_back(step);
    }
    // A band's maximum is outside the band: 99.9 belongs to the band up to 100, while 100 itself
    // already belongs to the one up to 500. 2000 is below no maximum and takes the last band, as
    // does anything farther; a negative distance takes the first.
    const std::pair<float, float> cases[] = {
        {0.0f, 100.0f},     {99.9f, 100.0f},    {100.0f, 500.0f}, {499.99f, 500.0f},        {500.0f, 2000.0f},
        {2000.0f, 2000.0f}, {5000.0f, 2000.0f}, {-3.0f, 100.0f},  {3.4028235e38f, 2000.0f},
    };
    for (const auto& [distance, band] : cases) {
        const DistanceStep* step = def.GetDistanceStep(distance);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->maxDistance, band) << "distance " << distance;
    }
    // 5000 and 2000 fall back to the last entry itself, not a copy.
    EXPECT_EQ(def.GetDistanceStep(5000.0f), &def.distancesSteps.back());
    // Without bands there is no last entry to fall back to.
    EXPECT_EQ(CoreDef{}.GetDistanceStep(1.0f), nullptr);
}

TEST(CoreDefGetCategory, ExactCaseSensitiveFirstMatch) {
    CoreDef def;
    def.categories.resize(3);
    def.categories[0].id = "capitals";
    def.categories[1].id = "countries";
    def.categories[2].id = "capitals";  // a duplicate: the first one wins
    def.categories[0].unlockAfterLevel = 4;
    EXPECT_EQ(def.GetCategory("capitals"), &def.categories[0]);
    EXPECT_EQ(def.GetCategory("countries"), &def.categories[1]);
    // Neither a different case nor a mere beginning of an id is a match.
    EXPECT_EQ(def.GetCategory("Capitals"), nullptr);
    EXPECT_EQ(def.GetCategory("capital"), nullptr);
    EXPECT_EQ(def.GetCategory(""), nullptr);

    const ILevelLocked& locked = def.categories[0];
    EXPECT_EQ(locked.GetUnlockLevel(), 4);
}

TEST(NamesDefGetNames, SexFiltersKeepNeutralsAndListOrder) {
    NamesDef names;
    names.names = {{"Ann", NameSex::Female},
                   {"Bob", NameSex::Male},
                   {"Cam", NameSex::Neutral},
                   {"Dan", NameSex::Male},
                   {"Eve", NameSex::Female}};
    using V = std::vector<std::string>;
    // Neutral works in two ways: a neutral name passes either filter, and a neutral filter lets
    // through names of both sexes.
    EXPECT_EQ(names.GetNames(NameSex::Male), (V{"Bob", "Cam", "Dan"}));
    EXPECT_EQ(names.GetNames(NameSex::Female), (V{"Ann", "Cam", "Eve"}));
    EXPECT_EQ(names.GetNames(NameSex::Neutral), (V{"Ann", "Bob", "Cam", "Dan", "Eve"}));
    EXPECT_TRUE(NamesDef{}.GetNames(NameSex::Neutral).empty());
}

}  // namespace
}  // namespace gr
