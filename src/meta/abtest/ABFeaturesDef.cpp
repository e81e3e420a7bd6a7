/*
 * Searches the A/B table linearly, for a feature by id and for the distinct cohort names.
 */
#include "meta/abtest/ABFeaturesDef.h"

#include <algorithm>

namespace gr {

const ABFeature* ABFeaturesDef::Find(std::string_view id) const {
    for (const ABFeature& f : features)
        if (f.id == id) return &f;
    return nullptr;
}

std::vector<std::string> ABFeaturesDef::Cohorts() const {
    std::vector<std::string> names;
    // A linear duplicate check keeps first-use order, which a sorted set would lose.
    for (const ABFeature& f : features)
        for (const ABCohortDef& c : f.modifierCohort)
            if (std::find(names.begin(), names.end(), c.cohort) == names.end()) names.push_back(c.cohort);
    return names;
}

}  // namespace gr
