#pragma once

// Category unlocks by player level, and the level-reward gauge of the victory screen.
//
//   LevelRewardsController rewards(categories, coreDef, [&] { return GetPlayerLevel(); });
//   rewards.UnlockAllPreviouslyMissed();              // at every return to the menu
//   LevelRewardData next = rewards.GetNextUnlock();   // victory screen: a popup when next.levelLockedElem
//   rewards.TryApplyUnlock(next);                     // the popup's continue
//
// Next unlock, with L the player level: the first item (in list order) of the lowest unlock level u >= L;
// the gauge counts from the highest level below L (or 0), so with d = next level - that level:
// unlockRatio = (L - prev) / d, previousUnlockRatio = max(0, (L - prev - 1) / d). An item whose level is L
// gives a full gauge. Everything answers "nothing" while "Unlock_Categories" is inactive (asked through
// `features`, CurrentABFeatures() when not given).
//
// A d of 0 (player level 0 with an item at level 0; callers only ask after a match, L >= 1) would divide by
// zero: the gauge is then full (both ratios 1 and 0) rather than a NaN.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ABFeatures.h"
#include "core/CoreDef.h"
#include "core/ILevelLocked.h"
#include "meta/categories/CategoryUnlockController.h"

namespace gr {

struct LevelRewardData {
    const ILevelLocked* levelLockedElem = nullptr;  // what to unlock next; nullptr: no reward to show
    float unlockRatio = 0.0f;                       // progress toward it after this match
    float previousUnlockRatio = 0.0f;               // the progress one level earlier

    bool Empty() const { return levelLockedElem == nullptr; }
};

class LevelRewardsController {
public:
    LevelRewardsController(CategoryUnlockController& categories, std::shared_ptr<const CoreDef> coreDef,
                           std::function<int64_t()> getPlayerLevel,
                           const IABFeatureSource* features = nullptr);

    bool CanUnlock(const ILevelLocked& item) const;
    // False when the level is not reached or the category is already unlocked; otherwise unlocks it.
    bool TryUnlockCategory(const CategoryDef& category);
    // TryUnlockCategory of the data's element when it is a category; false otherwise.
    bool TryApplyUnlock(const LevelRewardData& data);

    LevelRewardData GetNextUnlock() const;
    LevelRewardData GetNextUnlock(const std::vector<const ILevelLocked*>& items) const;

    void UnlockAllPreviouslyMissed() { UnlockAllCategories(); }
    // Every category whose unlockAfterLevel is strictly below the player level and that is not unlocked.
    void UnlockAllCategories();

private:
    bool UnlockCategoriesActive() const;

    CategoryUnlockController& categories;
    std::shared_ptr<const CoreDef> coreDef;
    std::function<int64_t()> getPlayerLevel;
    const IABFeatureSource* features;
};

}  // namespace gr
