/*
 * Answers lookups over the loaded tuning by scanning its lists in authored order. Level queries
 * first choose a list by active feature, then walk it by running counts; overloads without a
 * source ask the current one. Level, band and category results point into the tuning itself, so
 * they must not outlive it, while names are copied out.
 */
#include "core/CoreDef.h"

namespace gr {

std::vector<std::string> NamesDef::GetNames(NameSex sex) const {
    std::vector<std::string> result;
    for (const NameDef& entry : names) {
        if (sex == NameSex::Neutral || entry.sex == sex || entry.sex == NameSex::Neutral) {
            result.push_back(entry.name);
        }
    }
    return result;
}

const LevelList& CoreDef::GetCurrentLevelList(const IABFeatureSource& features) const {
    if (features.IsFeatureActive(ABFeatures::UNLOCK_CATEGORIES)) return levelsUnlockCategories;
    if (features.IsFeatureActive(ABFeatures::PROGRESSION_ALT_1)) return levelsAlt1;
    return levels;
}

const LevelList& CoreDef::GetCurrentLevelList() const {
    return GetCurrentLevelList(CurrentABFeatures());
}

const LevelDef* FindLevelInList(const LevelList& list, int64_t index) {
    if (list.empty()) return nullptr;
    // Stop at the first entry whose running sum of earlier counts is past the index; the answer is the one
    // before it (the first entry when that is entry 0, i.e. for negative indices).
    int64_t sum = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        // With counts 3, 2, 4 and index 3, the sums tested are 0, 3, 5; 5 is past 3, so entry 1 is
        // returned.
        if (sum > index) return &list[k == 0 ? 0 : k - 1];
        sum += list[k].levelCount;
    }
    // Indices inside the last entry also end here, since its own count is never tested.
    return &list.back();
}

const LevelDef* CoreDef::GetLevel(int64_t index, const IABFeatureSource& features) const {
    return FindLevelInList(GetCurrentLevelList(features), index);
}

const LevelDef* CoreDef::GetLevel(int64_t index) const {
    return GetLevel(index, CurrentABFeatures());
}

const DistanceStep* CoreDef::GetDistanceStep(float distance) const {
    for (const DistanceStep& step : distancesSteps) {
        // The bound is exclusive: with bands 100 and 500, distance 100 gets the second. Bands must
        // ascend, or an earlier wide one hides later ones.
        if (step.maxDistance > distance) return &step;
    }
    return distancesSteps.empty() ? nullptr : &distancesSteps.back();
}

const CategoryDef* CoreDef::GetCategory(std::string_view id) const {
    for (const CategoryDef& category : categories) {
        if (category.id == id) return &category;
    }
    return nullptr;
}

}  // namespace gr
