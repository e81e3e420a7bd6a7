#include <gtest/gtest.h>

#include <set>
#include <string>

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

// Every level of every level list, played with every category (a player may force any category they own),
// from a fresh game and from many seeds: the draw never falls back to "No section at all found" (a category
// without targets) nor to a duplicated target, and the categories that a level's own pool names are rich
// enough that it keeps the minimum distance between the level's targets.
TEST(ShippedLevels, EveryLevelDrawsForEveryCategory) {
    const CoreDefResult result = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir(kDataDir));
    ASSERT_TRUE(result) << result.error();
    const CoreDef& def = *result.value();
    ASSERT_GE(def.categories.size(), 8u);

    for (const Lists& l : {Lists{"levels", &CoreDef::levels}, Lists{"levelsAlt1", &CoreDef::levelsAlt1},
                           Lists{"levelsUnlockCategories", &CoreDef::levelsUnlockCategories}}) {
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

}  // namespace
}  // namespace gr
