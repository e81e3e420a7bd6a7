#pragma once

// The game's cohort provider: the publisher SDK decides the player's cohort and the running tests.

#include <string>
#include <vector>

#include "meta/abtest/IABCohortProvider.h"

namespace gr {

class PublisherSdk;

class PellisaABCohortProvider final : public IABCohortProvider {
public:
    // The SDK must outlive the provider (both live for the whole run). Without one: no cohort, no tests.
    explicit PellisaABCohortProvider(PublisherSdk* sdk) : sdk(sdk) {}

    std::string GetPlayerCohort() override;
    // A new list holding the SDK's running tests.
    std::vector<std::string> GetAvailableCohorts() override;

private:
    PublisherSdk* sdk;
};

}  // namespace gr
