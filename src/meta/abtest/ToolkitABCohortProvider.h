#pragma once

// The toolkit's own cohort provider: draws a cohort once, then keeps it through the two delegates given to
// Setup (the game does not use it: its cohort comes from the publisher SDK).
//
//   ToolkitABCohortProvider provider(cohortsDef);
//   provider.Setup([] { return LoadSaved(); }, [](const std::string& c) { Save(c); });
//   std::string cohort = provider.GetPlayerCohort();   // the saved one, else a fresh draw (saved)
//
// Every cohort, "Control" first, has the same chance cohortPercentageChance; when they add up to less than 1
// the rest draw the empty string: no cohort this run, and the next run draws again.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meta/abtest/ABFeaturesDef.h"
#include "meta/abtest/IABCohortProvider.h"
#include "platform/engine/Random.h"

namespace gr {

class ToolkitABCohortProvider final : public IABCohortProvider {
public:
    static constexpr const char* ControlCohortName = "Control";

    using GetSavedCohort = std::function<std::optional<std::string>()>;  // nullopt: nothing saved
    using SaveCohort = std::function<void(const std::string&)>;

    explicit ToolkitABCohortProvider(ABCohortsDef cohortsDef = {});

    void Setup(GetSavedCohort getSaved, SaveCohort save);
    std::string GetPlayerCohort() override;
    std::vector<std::string> GetAvailableCohorts() override { return GetAvailableCohorts(cohortsDef); }
    void SetCurrentCohort(const std::string& cohort);

    // "Control" followed by def.cohorts.
    static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef& def);
    static std::string DrawRandomCohort(Random& random, const ABCohortsDef& def);

    ABCohortsDef cohortsDef;

private:
    GetSavedCohort getSavedCohortDelegate;
    SaveCohort saveCohortDelegate;
    std::optional<std::string> currentCohort;
    Random random;  // clock-seeded
};

}  // namespace gr
