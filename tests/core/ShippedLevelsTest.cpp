#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DefinitionsLoader.h"
#include "core/LevelGenerator.h"
#include "platform/engine/Log.h"

namespace gr {
namespace {

const char* const kDataDir = GR_DATA_DIR;

struct Lists {
    const char* name;
    const LevelList CoreDef::*list;
};

const Lists kLists[] = {{"levels", &CoreDef::levels},
                        {"levelsAlt1", &CoreDef::levelsAlt1},
                        {"levelsUnlockCategories", &CoreDef::levelsUnlockCategories}};

class AnswersFeature final : public IABFeatureSource {
public:
    explicit AnswersFeature(std::string_view id) : id(id) {}
    bool IsFeatureActive(std::string_view asked) const override { return asked == id; }

private:
    std::string_view id;
};

CoreDef LoadShipped() {
    CoreDefResult result = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir(kDataDir));
    EXPECT_TRUE(result) << result.error();
    return result ? *result.value() : CoreDef{};
}

// Great-circle angle between two (latitude, longitude) points, degrees.
double ArcDegrees(glm::vec2 a, glm::vec2 b) {
    const double k = 3.14159265358979 / 180.0;
    const double c = std::sin(a.x * k) * std::sin(b.x * k) +
                     std::cos(a.x * k) * std::cos(b.x * k) * std::cos((a.y - b.y) * k);
    return std::acos(std::clamp(c, -1.0, 1.0)) / k;
}

double MeanDifficulty(const LevelDef& level) {
    double sum = 0.0;
    double weights = 0.0;
    for (const DifficultyPoolElem& e : level.randomDiffPool) {
        sum += static_cast<double>(e.element) * e.weight;
        weights += e.weight;
    }
    return weights > 0.0 ? sum / weights : 0.0;
}

// Every level of every level list, played with every category (a player may force any category they own),
// from a fresh game and from many seeds: the draw never falls back to "No section at all found" (a category
// without targets) nor to a duplicated target, and the categories that a level's own pool names are rich
// enough that it keeps the minimum distance between the level's targets.
TEST(ShippedLevels, EveryLevelDrawsForEveryCategory) {
    const CoreDefResult result = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir(kDataDir));
    ASSERT_TRUE(result) << result.error();
    const CoreDef& def = *result.value();
    ASSERT_GE(def.categories.size(), 8u);

    for (const Lists& l : kLists) {
        const LevelList& list = def.*(l.list);
        int64_t first = 0;
        for (const LevelDef& level : list) {
            std::set<std::string> pool;
            for (const auto& e : level.randomCategoryPool) pool.insert(e.element);
            for (const CategoryDef& category : def.categories) {
                for (uint32_t seed = 1; seed <= 40; ++seed) {
                    SCOPED_TRACE(std::string(l.name) + " level " + std::to_string(first) + " category " +
                                 category.id + " seed " + std::to_string(seed));
                    Random random(seed);
                    TargetSet seen;
                    TargetList drawn;
                    LogCapture log;
                    for (int round = 0; round < level.roundCount; ++round) {
                        const GeoTargetDefPtr t =
                            LevelGenerator::DrawTarget(level, category.id, def, first, random, seen, drawn);
                        ASSERT_NE(t, nullptr);
                        EXPECT_EQ(t->category, category.id);
                        seen.insert(t.get());
                        drawn.push_back(t);
                    }
                    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
                    if (pool.count(category.id)) {
                        for (const std::string& line : log.Texts(LogLevel::Info))
                            EXPECT_EQ(line.find("Min distance ignored"), std::string::npos) << line;
                    }
                }
            }
            first += level.levelCount;
        }
    }
}

// The shape of every progression. It opens with authored tours: levels of famous places played in a set
// order, from a category every player has, each place far from the last one (the first far from where the
// rivals set off), so that a new player has the time to turn the globe before the rivals get there. Then
// drawn levels of three to six rounds, never fewer than the level before, with difficulty pools that only
// harden; each drawn level picks from at least two categories (the no-repeat rule needs a second one), and
// over the list every category of the catalogue comes up. Every round but the last sends one rival home, so
// a level needs as many rivals as rounds for two contestants to reach the final battle.
TEST(ShippedLevels, EveryListRampsUpFromGentleToursOfFamousPlaces) {
    const CoreDef def = LoadShipped();
    ASSERT_FALSE(def.categories.empty());
    const int rivals = std::min(def.maxOpponents, static_cast<int>(def.opponents.size()));
    for (const Lists& l : kLists) {
        SCOPED_TRACE(l.name);
        const LevelList& list = def.*(l.list);
        ASSERT_GE(list.size(), 2u);
        ASSERT_FALSE(list.front().forcedTargets.empty()) << "the first level is a tour";

        std::set<std::string> seen;
        int firstIndex = 0;
        bool drawnYet = false;
        const LevelDef* previous = nullptr;
        for (const LevelDef& level : list) {
            SCOPED_TRACE("entry from level index " + std::to_string(firstIndex));
            EXPECT_GE(level.roundCount, 3);
            EXPECT_LE(level.roundCount, 6);
            EXPECT_LE(level.roundCount, rivals) << "too few rivals for two to reach the final battle";
            if (previous != nullptr) {
                EXPECT_GE(level.roundCount, previous->roundCount);
                EXPECT_GE(MeanDifficulty(level), MeanDifficulty(*previous));
            }
            if (!level.forcedTargets.empty()) {
                EXPECT_FALSE(drawnYet) << "a tour after the drawn levels have begun";
                EXPECT_EQ(level.levelCount, 1);
                EXPECT_EQ(static_cast<int>(level.forcedTargets.size()), level.roundCount);
                const CategoryDef* category = def.GetCategory(level.forcedTargets.front()->category);
                ASSERT_NE(category, nullptr);
                EXPECT_EQ(category->purchaseCost, 0) << category->id;
                for (size_t i = 0; i < level.forcedTargets.size(); ++i) {
                    const GeoTargetDef& t = *level.forcedTargets[i];
                    EXPECT_EQ(t.category, category->id) << t.name;
                    EXPECT_EQ(t.difficulty, 0) << t.name;
                    const TargetList before(level.forcedTargets.begin(), level.forcedTargets.begin() + i);
                    EXPECT_TRUE(LevelGenerator::FarEnough(def, t, before)) << t.name;
                    // Each match starts the rivals again from the start spot.
                    const glm::vec2 from =
                        i == 0 ? def.initialCoord : level.forcedTargets[i - 1]->coordinates;
                    EXPECT_GE(ArcDegrees(from, t.coordinates), 45.0) << t.name;
                }
            } else {
                drawnYet = true;
                std::set<std::string> pool;
                for (const CategoryPoolElem& e : level.randomCategoryPool) pool.insert(e.element);
                EXPECT_GE(pool.size(), 2u);
                seen.insert(pool.begin(), pool.end());
            }
            previous = &level;
            firstIndex += level.levelCount;
        }
        EXPECT_TRUE(drawnYet);
        EXPECT_EQ(list.front().roundCount, 3);
        EXPECT_EQ(list.back().roundCount, 6);
        EXPECT_GT(MeanDifficulty(list.back()), MeanDifficulty(list.front()));
        for (const CategoryDef& c : def.categories) EXPECT_TRUE(seen.count(c.id)) << c.id << " is in no pool";
    }
}

// Under "Unlock_Categories" a player owns the free categories and those whose level is behind them (a level
// passed, won or lost, unlocks its category by the next menu). Whatever the previous level's category was,
// the draw of every level, through the real generator with its no-repeat rule and its filter, hands out one
// of those. A pool holding one owned category and locked ones would fail here as soon as the owned one is the
// previous category: the filter would leave nothing and the whole pool would be used.
TEST(ShippedLevels, NoLevelHandsOutALockedCategory) {
    const CoreDef def = LoadShipped();
    const AnswersFeature unlockCategories(ABFeatures::UNLOCK_CATEGORIES);
    const LevelList& list = def.levelsUnlockCategories;
    int64_t covered = 0;
    for (const LevelDef& level : list) covered += level.levelCount;

    std::vector<std::string> previousCategories{""};
    for (const CategoryDef& c : def.categories) previousCategories.push_back(c.id);
    for (int64_t index = 0; index <= covered + 2; ++index) {
        std::vector<const CategoryDef*> owned;
        for (const CategoryDef& c : def.categories)
            if (c.purchaseCost == 0 || c.unlockAfterLevel < index) owned.push_back(&c);
        for (const std::string& lastCat : previousCategories) {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                Random random(seed);
                TargetSet seen;
                TargetList targets;
                const CategoryDef* drawn = nullptr;
                LevelGenerator::GenerateLevel(def, index, random, lastCat, nullptr, owned, {}, seen, targets,
                                              drawn, unlockCategories);
                ASSERT_NE(drawn, nullptr);
                EXPECT_NE(std::find(owned.begin(), owned.end(), drawn), owned.end())
                    << "level index " << index << " after " << (lastCat.empty() ? "none" : lastCat)
                    << " seed " << seed << ": " << drawn->id << " unlocks after level "
                    << drawn->unlockAfterLevel;
            }
        }
    }
}

// Distance bands: nearer bands pay more, only the nearest ones spare the player from elimination, and the
// last one takes any guess on the globe (half the circumference, 20015 km, is the farthest a guess can be).
TEST(ShippedLevels, DistanceBandsRewardPrecision) {
    const CoreDef def = LoadShipped();
    const auto& bands = def.distancesSteps;
    ASSERT_GE(bands.size(), 3u);
    for (size_t i = 1; i < bands.size(); ++i) {
        SCOPED_TRACE(bands[i].trackingId);
        EXPECT_GT(bands[i].maxDistance, bands[i - 1].maxDistance);
        EXPECT_LT(bands[i].score, bands[i - 1].score);
        if (!bands[i].canEliminate) {
            EXPECT_FALSE(bands[i - 1].canEliminate) << "a nearer band eliminates";
        }
        if (bands[i].canPlantFlag) {
            EXPECT_TRUE(bands[i - 1].canPlantFlag) << "a nearer band plants no flag";
        }
    }
    EXPECT_GT(bands.back().maxDistance, 20015.0f);
    EXPECT_TRUE(bands.back().canEliminate);
    EXPECT_EQ(bands.back().score, 0);
    std::set<std::string> ids, messages;
    for (const DistanceStep& b : bands) {
        EXPECT_FALSE(b.messageLoc.empty());
        EXPECT_TRUE(ids.insert(b.trackingId).second) << b.trackingId;
        EXPECT_TRUE(messages.insert(b.messageLoc).second) << b.messageLoc;
    }
}

}  // namespace
}  // namespace gr
