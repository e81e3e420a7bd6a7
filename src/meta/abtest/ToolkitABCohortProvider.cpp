/*
 * Assigns the player a cohort by chance and keeps it through the delegates given to Setup, which
 * must be called first. The cohort is settled on the first request and answered from memory after
 * that.
 */
#include "meta/abtest/ToolkitABCohortProvider.h"

#include <utility>

#include "platform/engine/Log.h"

namespace gr {

ToolkitABCohortProvider::ToolkitABCohortProvider(ABCohortsDef def) : cohortsDef(std::move(def)) {}

void ToolkitABCohortProvider::Setup(GetSavedCohort getSaved, SaveCohort save) {
    getSavedCohortDelegate = std::move(getSaved);
    saveCohortDelegate = std::move(save);
    // Forgets the cohort held in memory, so the next request asks the new delegate.
    currentCohort.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
    if (currentCohort) return *currentCohort;
    if (!getSavedCohortDelegate) {
        Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate");
        return std::string();
    }
    const std::optional<std::string> saved = getSavedCohortDelegate();
    currentCohort = saved.value_or(std::string());
    Log::Info("Saved cohort was : {0}", *currentCohort);
    // An empty saved cohort counts as none and leads to a draw. If that also gives the empty
    // string, it is kept until the next Setup or SetCurrentCohort.
    if (currentCohort->empty()) SetCurrentCohort(DrawRandomCohort(random, cohortsDef));
    return *currentCohort;
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
    // Without a way to save, the current cohort is left unchanged.
    if (!saveCohortDelegate) {
        Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate");
        return;
    }
    currentCohort = cohort;
    saveCohortDelegate(cohort);
    Log::Info("New cohort {0} set", cohort);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef& def) {
    std::vector<std::string> list{ControlCohortName};
    list.insert(list.end(), def.cohorts.begin(), def.cohorts.end());
    return list;
}

std::string ToolkitABCohortProvider::DrawRandomCohort(Random& random, const ABCohortsDef& def) {
    std::string result;
    const double r = random.NextDouble();
    double sum = 0.0;
    // Walks cumulative ranges. With a chance of 0.25 and two configured cohorts, r = 0.6 passes
    // 0.25 and 0.5 and stops at 0.75, the second configured one; r = 0.9 draws none.
    for (const std::string& cohort : GetAvailableCohorts(def)) {
        sum += def.cohortPercentageChance;
        if (r <= sum) {
            result = cohort;
            break;
        }
    }
    Log::Info("Draw cohort result : {0}", result);
    return result;
}

}  // namespace gr
