/*
 * Turns a level definition into a category and a list of targets. Both entry points reset their
 * outputs, take a ready-made target list where one applies, and otherwise draw a category from the
 * level's pool and hand over to GetLevelTargetsList, which calls DrawTarget once per round with
 * the targets picked so far. The seen set is only read and pruned here; adding played targets to
 * it is left to the caller. Randomness comes solely from the caller's generator, so the order of
 * the draws is part of the result.
 */
#include "core/LevelGenerator.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/random/RandomPoolUtils.h"

namespace gr {

namespace {

// Compares addresses, so a separate record with the same content does not count as contained.
bool Contains(const TargetList& list, const GeoTargetDef* target) {
    return std::any_of(list.begin(), list.end(),
                       [target](const GeoTargetDefPtr& t) { return t.get() == target; });
}

// Empties `out` first, so each fallback in DrawTarget replaces the previous attempt. Null entries
// are skipped, which lets predicates take a reference, and the catalogue's order is kept.
template <class Pred>
void Collect(const CoreDef& def, TargetList& out, Pred pred) {
    out.clear();
    for (const GeoTargetDefPtr& t : def.targetsList)
        if (t && pred(*t)) out.push_back(t);
}

}  // namespace

void LevelGenerator::GenerateLevel(const CoreDef& def, std::int64_t levelIndex, Random& random,
                                   std::string_view lastCat, const CategoryDef* forcedCategory,
                                   std::span<const CategoryDef* const> unlockedCategories,
                                   const TargetList& forceLevel, TargetSet& seenTargets, TargetList& sections,
                                   const CategoryDef*& catDef, const IABFeatureSource& features) {
    sections.clear();
    catDef = nullptr;
    const LevelDef* level = def.GetLevel(levelIndex, features);
    // Tested before the null check on `level`, so a forced list works even for an index that has
    // no level. The list is used whole: roundCount is not consulted and nothing is drawn.
    if (!forceLevel.empty()) {
        sections = forceLevel;
        catDef = def.GetCategory(forceLevel.front()->category);
        return;
    }
    if (level == nullptr) return;
    if (forcedCategory == nullptr && !level->forcedTargets.empty()) {
        sections = level->forcedTargets;
        catDef = def.GetCategory(level->forcedTargets.front()->category);
        return;
    }

    const CategoryDef* category = forcedCategory;
    if (category == nullptr) {
        // A copy, because the filters below shrink it while the definitions are const.
        std::vector<CategoryPoolElem> pool = level->randomCategoryPool;
        if (pool.size() > 1) {
            std::vector<CategoryPoolElem> others;
            for (const CategoryPoolElem& e : pool)
                if (e.element != lastCat) others.push_back(e);
            // A pool that names only the previous category keeps it rather than drawing nothing.
            if (!others.empty()) pool = std::move(others);
        }
        // Works on what the no-repeat step left. With a pool of A, B, C, previous category A and
        // only B unlocked, {B, C} becomes {B}; if neither were unlocked, {B, C} would stay, so
        // filtering never empties the pool.
        if (features.IsFeatureActive(ABFeatures::UNLOCK_CATEGORIES) && !unlockedCategories.empty()) {
            std::vector<CategoryPoolElem> owned;
            for (const CategoryPoolElem& e : pool) {
                const bool unlocked =
                    std::any_of(unlockedCategories.begin(), unlockedCategories.end(),
                                [&e](const CategoryDef* c) { return c != nullptr && c->id == e.element; });
                if (unlocked) owned.push_back(e);
            }
            if (!owned.empty()) pool = std::move(owned);
        }
        category = def.GetCategory(RandomPoolUtils::DrawElementFromPool(random, pool));
    }
    catDef = category;
    if (category == nullptr) return;
    // Needs the same `features` as the lookup above: the level is fetched again by index, and
    // another source could select a different level.
    sections = GetLevelTargetsList(def, levelIndex, category->id, random, seenTargets, features);
}

void LevelGenerator::GenerateSealedLevel(const CoreDef& def, std::int64_t levelIndex, Random& random,
                                         const CategoryDef* pinnedCategory, TargetList& sections,
                                         const CategoryDef*& catDef) {
    const NoABFeatures none;
    sections.clear();
    catDef = nullptr;
    const LevelDef* level = def.GetLevel(levelIndex, none);
    if (level == nullptr) return;
    if (!level->forcedTargets.empty()) {
        const CategoryDef* authored = def.GetCategory(level->forcedTargets.front()->category);
        if (pinnedCategory == nullptr || pinnedCategory == authored) {
            sections = level->forcedTargets;
            catDef = authored;
            return;
        }
    }
    const CategoryDef* category =
        def.GetCategory(RandomPoolUtils::DrawElementFromPool(random, level->randomCategoryPool));
    if (pinnedCategory != nullptr) category = pinnedCategory;
    catDef = category;
    if (category == nullptr) return;
    // DrawTarget only erases from this set, so it stays empty through all rounds; repeats within
    // the level are still held back through the growing list.
    TargetSet noneSeen;
    sections = GetLevelTargetsList(def, levelIndex, category->id, random, noneSeen, none);
}

TargetList LevelGenerator::GetLevelTargetsList(const CoreDef& def, std::int64_t levelIdx,
                                               std::string_view category, Random& random,
                                               TargetSet& seenTargets, const IABFeatureSource& features) {
    TargetList list;
    const LevelDef* level = def.GetLevel(levelIdx, features);
    if (level == nullptr) return list;
    // Clamped because a negative roundCount cast to size_t would request an enormous reservation;
    // the loop then simply does not run.
    list.reserve(static_cast<size_t>(std::max(level->roundCount, 0)));
    for (int i = 0; i < level->roundCount; ++i) {
        // `list` is passed as it grows, so each pick is checked against the earlier ones. A null
        // pick is dropped, leaving fewer targets than rounds.
        GeoTargetDefPtr t = DrawTarget(*level, category, def, levelIdx, random, seenTargets, list);
        if (t) list.push_back(std::move(t));
    }
    return list;
}

GeoTargetDefPtr LevelGenerator::DrawTarget(const LevelDef& level, std::string_view category,
                                           const CoreDef& coreDef, std::int64_t levelIdx, Random& random,
                                           TargetSet& seenTargets, const TargetList& currentLevel) {
    // Drawn once per target, before any filtering, and not redrawn when no candidate has that
    // difficulty; the first fallback ignores it instead.
    const int diff = RandomPoolUtils::DrawElementFromPool(random, level.randomDiffPool);
    auto seen = [&seenTargets](const GeoTargetDef& t) { return seenTargets.count(&t) != 0; };
    auto inLevel = [&currentLevel](const GeoTargetDef& t) { return Contains(currentLevel, &t); };
    auto far = [&](const GeoTargetDef& t) { return FarEnough(coreDef, t, currentLevel); };

    TargetList candidates;
    Collect(coreDef, candidates, [&](const GeoTargetDef& t) {
        return t.difficulty == diff && t.category == category && far(t) && !seen(t) && !inLevel(t);
    });
    // Each fallback drops one more constraint and leaves the earlier ones dropped: difficulty,
    // distance, seen, same level, then category. With three targets in the category and five
    // rounds, the first three picks are distinct; rounds four and five reach the same-level step,
    // where all three are candidates again.
    if (candidates.empty()) {
        Log::Info("Difficulty {0} ignored at level {1} for category {2}", diff, levelIdx, category);
        Collect(coreDef, candidates, [&](const GeoTargetDef& t) {
            return t.category == category && far(t) && !seen(t) && !inLevel(t);
        });
        if (candidates.empty()) {
            Log::Info("Min distance ignored at level {0} for category {1}", levelIdx, category);
            Collect(coreDef, candidates,
                    [&](const GeoTargetDef& t) { return t.category == category && !seen(t) && !inLevel(t); });
        }
        // The erase that ends this block has an effect only from this step on, since candidates of
        // the earlier steps were unseen already. Targets already in the level are not collected
        // here, so their seen marks survive.
        if (candidates.empty()) {
            Log::Info("Seen targets ignored at level {0} for category {1} Difficulty {2}", levelIdx, category,
                      diff);
            Collect(coreDef, candidates,
                    [&](const GeoTargetDef& t) { return t.category == category && !inLevel(t); });
        }
        if (candidates.empty()) {
            Log::Info("Same level targets ignored at level {0} for category {1}", levelIdx, category);
            Collect(coreDef, candidates, [&](const GeoTargetDef& t) { return t.category == category; });
        }
        if (candidates.empty()) {
            Log::Warning("No section at all found for category {0} at level {1}", category, levelIdx);
            Collect(coreDef, candidates, [](const GeoTargetDef&) { return true; });
        }
        // The category's unseen pool starts over with what was kept.
        for (const GeoTargetDefPtr& t : candidates) seenTargets.erase(t.get());
    }
    if (candidates.empty()) return nullptr;
    GeoTargetDefPtr target = RandomExtensions::ListElem(random, candidates);
    // Can be true only once the same-level constraint has been dropped above.
    if (inLevel(*target)) Log::Warning("Duplicated section");
    return target;
}

bool LevelGenerator::FarEnough(const CoreDef& coreDef, const GeoTargetDef& t,
                               const TargetList& currentLevel) {
    // Squares are compared to avoid a square root. With a minimum of 10, offsets of 6 and 8
    // degrees give 36 + 64 = 100, which is not below 100 and passes.
    const float min2 = coreDef.minTargetAngleDist * coreDef.minTargetAngleDist;
    for (const GeoTargetDefPtr& u : currentLevel)
        if (u && GetSqrDist(t, *u) < min2) return false;
    return true;
}

float LevelGenerator::GetSqrDist(const GeoTargetDef& t1, const GeoTargetDef& t2) {
    const float dLat = t1.coordinates.x - t2.coordinates.x;
    const float dLon = t1.coordinates.y - t2.coordinates.y;
    return dLat * dLat + dLon * dLon;
}

}  // namespace gr
