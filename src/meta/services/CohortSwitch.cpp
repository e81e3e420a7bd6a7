/*
 * Makes a cohort the player's in the publisher SDK, first adding it to the running tests when it
 * is missing there.
 */
#include "meta/services/CohortSwitch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/publisher/PublisherSdk.h"

namespace gr {

bool CohortSwitch::Apply(PublisherSdk& sdk, std::optional<std::string_view> cohort) {
    // From here on nullopt and an empty string are the same empty name.
    const std::string name = cohort ? std::string(*cohort) : std::string();
    bool extended = false;
    if (!name.empty()) {
        std::vector<std::string> tests = sdk.GetRunningAbTests();
        if (std::find(tests.begin(), tests.end(), name) == tests.end()) {
            tests.push_back(name);
            sdk.SetRunningAbTests(std::move(tests));
            extended = true;
        }
    }
    sdk.SetPlayerCohort(name);
    return extended;
}

}  // namespace gr
