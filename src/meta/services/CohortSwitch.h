#pragma once

// The debug panel's cohort switch, the part that talks to the publisher SDK (AppController::SetPlayerCohort
// then clears the A/B cache, raises onCohortChanged, sends the pacing again and quits to the menu):
//   1. a cohort the SDK does not list among its running tests is added to them, last (a cohort already
//      running leaves the list untouched);
//   2. the cohort becomes the player's.
// "No cohort" (nullopt or empty) clears the player's cohort and never adds an empty name to the tests.

#include <optional>
#include <string_view>

namespace gr {

class PublisherSdk;

class CohortSwitch {
public:
    // True when the running tests were extended.
    static bool Apply(PublisherSdk& sdk, std::optional<std::string_view> cohort);
};

}  // namespace gr
