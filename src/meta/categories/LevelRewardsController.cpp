/*
 * Decides which categories a player level unlocks and how full the reward gauge is. GetNextUnlock
 * picks the item to offer, and TryApplyUnlock later unlocks it after checking the level again;
 * UnlockAllCategories sweeps up those passed earlier. The level is asked for at each call, so an
 * offer and its later unlock may see different levels.
 */
#include "meta/categories/LevelRewardsController.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace gr {

LevelRewardsController::LevelRewardsController(CategoryUnlockController& categories,
                                               std::shared_ptr<const CoreDef> coreDef,
                                               std::function<int64_t()> getPlayerLevel,
                                               const IABFeatureSource* features)
    : categories(categories),
      coreDef(std::move(coreDef)),
      getPlayerLevel(std::move(getPlayerLevel)),
      features(features) {}

bool LevelRewardsController::UnlockCategoriesActive() const {
    const IABFeatureSource& source = features ? *features : CurrentABFeatures();
    return source.IsFeatureActive(ABFeatures::UNLOCK_CATEGORIES);
}

bool LevelRewardsController::CanUnlock(const ILevelLocked& item) const {
    return getPlayerLevel() >= item.GetUnlockLevel();
}

bool LevelRewardsController::TryUnlockCategory(const CategoryDef& category) {
    // Reaching the level exactly is enough. Returning false for an unlocked category keeps
    // SetUnlocked from running twice for it.
    if (!CanUnlock(category) || categories.IsUnlocked(category)) return false;
    categories.SetUnlocked(category);
    return true;
}

bool LevelRewardsController::TryApplyUnlock(const LevelRewardData& data) {
    // A dynamic_cast of nullptr gives nullptr, so an empty reward simply returns false.
    const auto* category = dynamic_cast<const CategoryDef*>(data.levelLockedElem);
    return category != nullptr && TryUnlockCategory(*category);
}

LevelRewardData LevelRewardsController::GetNextUnlock() const {
    if (!UnlockCategoriesActive() || !coreDef) return {};
    std::vector<const ILevelLocked*> items;
    items.reserve(coreDef->categories.size());
    for (const CategoryDef& category : coreDef->categories) items.push_back(&category);
    return GetNextUnlock(items);
}

LevelRewardData LevelRewardsController::GetNextUnlock(const std::vector<const ILevelLocked*>& items) const {
    const int64_t level = getPlayerLevel();
    const ILevelLocked* next = nullptr;
    int64_t nextLevel = std::numeric_limits<int64_t>::max();
    int64_t prevLevel = 0;
    for (const ILevelLocked* item : items) {
        const int64_t u = item->GetUnlockLevel();
        // An item at exactly the player's level counts as next, not as passed. With items at 2, 5
        // and 9 and level 4, prevLevel is 2 and next is 5: the ratio is 2/3 and the previous one
        // 1/3. Unlock state plays no part in the choice.
        if (u < level) {
            prevLevel = std::max(prevLevel, u);
        } else if (u < nextLevel) {
            next = item;
            nextLevel = u;
        }
    }
    if (next == nullptr) return {};
    LevelRewardData data;
    data.levelLockedElem = next;
    const float d = static_cast<float>(nextLevel - prevLevel);
    if (d <= 0.0f) {
        // Only at player level 0 with an item at level 0: the item is reached, the gauge is full.
        data.unlockRatio = 1.0f;
        data.previousUnlockRatio = 0.0f;
        return data;
    }
    data.unlockRatio = static_cast<float>(level - prevLevel) / d;
    // The numerator goes below zero only when no level has been gained yet: level 0 with prevLevel
    // 0 gives -1, hence the clamp.
    data.previousUnlockRatio = std::max(0.0f, static_cast<float>(level - prevLevel - 1) / d);
    return data;
}

void LevelRewardsController::UnlockAllCategories() {
    if (!UnlockCategoriesActive() || !coreDef) return;
    const int64_t level = getPlayerLevel();
    for (const CategoryDef& category : coreDef->categories) {
        // Strictly below, unlike CanUnlock: a category whose unlockAfterLevel equals the level is
        // left alone here.
        if (category.unlockAfterLevel < level && !categories.GetData(category).unlocked) {
            categories.SetUnlocked(category);
        }
    }
}

}  // namespace gr
