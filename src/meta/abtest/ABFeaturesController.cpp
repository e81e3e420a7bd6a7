/*
 * Answers whether a feature is on by looking it up in the authored table, applying the player's
 * cohort and remembering the result per id. The instance also installs itself as the match's
 * feature source while it lives.
 */
#include "meta/abtest/ABFeaturesController.h"

namespace gr {

void ABFeaturesController::OnCreate() {
    // A duplicate instance must not replace the registered source.
    if (Instance() == this) SetCurrentABFeatures(this);
}

void ABFeaturesController::OnDestroy() {
    // Only the installed source is withdrawn, so destroying a duplicate leaves the active one in
    // place.
    if (&CurrentABFeatures() == static_cast<const IABFeatureSource*>(this)) SetCurrentABFeatures(nullptr);
    UniqueInstance<ABFeaturesController>::OnDestroy();
}

bool ABFeaturesController::IsFeatureActive(std::string_view id, bool useCache) const {
    if (!useCache) return CheckFeatureActiveInternal(id);
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    const bool active = CheckFeatureActiveInternal(id);
    cache.emplace(std::string(id), active);
    return active;
}

bool ABFeaturesController::CohortIs(std::string_view value) const {
    const std::string cohort = cohortProvider ? cohortProvider->GetPlayerCohort() : std::string();
    return cohort == value;
}

bool ABFeaturesController::CheckFeatureActiveInternal(std::string_view id) const {
    const ABFeature* feature = def ? def->Find(id) : nullptr;
    if (!feature) return false;
    bool result = feature->defaultOn;
    // No early exit: a later matching modifier overrides an earlier one.
    for (const ABCohortDef& c : feature->modifierCohort)
        if (CohortIs(c.cohort)) result = c.onModifier;
    return result;
}

}  // namespace gr
