#pragma once

// Draws a level's category and its targets, one per round. Stateless: the match controller keeps what lasts
// between levels (previous category, seen targets, forced choices) and passes it in.
//
//   std::vector<GeoTargetDefPtr> targets;
//   const CategoryDef* category = nullptr;
//   LevelGenerator::GenerateLevel(def, levelIdx, random, lastCat, forced, unlocked, {}, seen, targets,
//   category);
//
// Every draw uses the given generator, so the same seed and the same inputs give the same level. When no
// target passes the constraints they are dropped one at a time, each drop logged:
//   "Difficulty {0} ignored at level {1} for category {2}"
//   "Min distance ignored at level {0} for category {1}"
//   "Seen targets ignored at level {0} for category {1} Difficulty {2}"
//   "Same level targets ignored at level {0} for category {1}"
//   "No section at all found for category {0} at level {1}"   (warning)
//   "Duplicated section"                                        (warning)
// A category pool whose every entry names the previous category keeps them all (the no-repeat rule would
// empty it).

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ABFeatures.h"
#include "core/CoreDef.h"
#include "platform/engine/Random.h"

namespace gr {

// Targets by identity: the catalogue's records live as long as the definitions.
using TargetSet = std::unordered_set<const GeoTargetDef*>;
using TargetList = std::vector<GeoTargetDefPtr>;

class LevelGenerator {
public:
    // sections and catDef are the results. unlockedCategories only filters the category pool under
    // "Unlock_Categories"; forceLevel (debug) wins over everything when not empty.
    static void GenerateLevel(const CoreDef& def, std::int64_t levelIndex, Random& random,
                              std::string_view lastCat, const CategoryDef* forcedCategory,
                              std::span<const CategoryDef* const> unlockedCategories,
                              const TargetList& forceLevel, TargetSet& seenTargets, TargetList& sections,
                              const CategoryDef*& catDef,
                              const IABFeatureSource& features = CurrentABFeatures());

    // A level drawn from the seed alone, the same for every player whatever their history: no previous
    // category, no seen targets, no A/B feature (the default level list). The category is drawn from the
    // level's pool as usual, then `pinnedCategory` (when given) replaces it, so the draws that follow stay
    // where they would be. A level's authored targets are kept when they are of the pinned category.
    static void GenerateSealedLevel(const CoreDef& def, std::int64_t levelIndex, Random& random,
                                    const CategoryDef* pinnedCategory, TargetList& sections,
                                    const CategoryDef*& catDef);

    static TargetList GetLevelTargetsList(const CoreDef& def, std::int64_t levelIdx,
                                          std::string_view category, Random& random, TargetSet& seenTargets,
                                          const IABFeatureSource& features = CurrentABFeatures());

    // Null only for an empty catalogue.
    static GeoTargetDefPtr DrawTarget(const LevelDef& level, std::string_view category,
                                      const CoreDef& coreDef, std::int64_t levelIdx, Random& random,
                                      TargetSet& seenTargets, const TargetList& currentLevel);

    // No target of currentLevel nearer than minTargetAngleDist (plain degrees, no wrap); equal is far enough.
    static bool FarEnough(const CoreDef& coreDef, const GeoTargetDef& t, const TargetList& currentLevel);
    // Square degrees: (lat - lat)^2 + (lon - lon)^2.
    static float GetSqrDist(const GeoTargetDef& t1, const GeoTargetDef& t2);
};

}  // namespace gr
