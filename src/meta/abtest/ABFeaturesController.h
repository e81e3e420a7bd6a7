#pragma once

// ABFeaturesController: the one place the game asks whether an A/B feature is on for the player.
//
//   auto* ab = go->AddComponent<ABFeaturesController>();   // installs itself as CurrentABFeatures()
//   ab->def = ABFeaturesLoader::Load().value();
//   ab->cohortProvider = std::make_unique<PellisaABCohortProvider>(publisher);
//   if (ab->IsFeatureActive(ABFeatures::END_GAME_TAP)) ...
//   ab->ClearCache();                                         // after the cohort changed
//
// Answers are cached per id from the first question on: a new cohort or table is seen only after
// ClearCache(). Lookup: the first table entry with the id (none: inactive); its defaultOn, replaced by the
// onModifier of every modifier whose cohort is the player's, in order (the last match wins). Without a
// provider the player has no cohort (the empty string).
//
// The first instance registers as the scene's (a second one only warns) and as the match's feature source
// (SetCurrentABFeatures); it removes itself from there when destroyed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/ABFeatures.h"
#include "meta/abtest/ABFeaturesDef.h"
#include "meta/abtest/IABCohortProvider.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class ABFeaturesController : public UniqueInstance<ABFeaturesController>, public IABFeatureSource {
public:
    std::unique_ptr<IABCohortProvider> cohortProvider;
    std::shared_ptr<const ABFeaturesDef> def;

    // With the cache (what every caller of the game uses).
    bool IsFeatureActive(std::string_view id) const override { return IsFeatureActive(id, true); }
    bool IsFeatureActive(std::string_view id, bool useCache) const;
    void ClearCache() { cache.clear(); }
    bool CohortIs(std::string_view value) const;
    // The table lookup, without the cache.
    bool CheckFeatureActiveInternal(std::string_view id) const;

    std::size_t CachedCount() const { return cache.size(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    mutable std::map<std::string, bool, std::less<>> cache;
};

}  // namespace gr
