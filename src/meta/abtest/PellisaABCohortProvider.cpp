/*
 * Forwards both cohort questions to the publisher SDK, answering with an empty string or list when
 * there is none.
 */
#include "meta/abtest/PellisaABCohortProvider.h"

#include "platform/publisher/PublisherSdk.h"

namespace gr {

std::string PellisaABCohortProvider::GetPlayerCohort() {
    return sdk ? sdk->GetPlayerCohort() : std::string();
}

std::vector<std::string> PellisaABCohortProvider::GetAvailableCohorts() {
    return sdk ? sdk->GetRunningAbTests() : std::vector<std::string>();
}

}  // namespace gr
