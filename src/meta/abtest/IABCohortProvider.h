#pragma once

#include <string>
#include <vector>

namespace gr {

// Where the player's A/B cohort comes from.
class IABCohortProvider {
public:
    virtual ~IABCohortProvider() = default;
    // Empty: no cohort.
    virtual std::string GetPlayerCohort() = 0;
    virtual std::vector<std::string> GetAvailableCohorts() = 0;
};

}  // namespace gr
