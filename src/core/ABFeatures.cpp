/*
 * Keeps a non-owning pointer to the installed feature source; null reads as kNoFeatures, so
 * uninstalling restores the inactive answers.
 */
#include "core/ABFeatures.h"

namespace gr {

namespace {
const NoABFeatures kNoFeatures;
const IABFeatureSource* gCurrent = nullptr;
}  // namespace

const IABFeatureSource& CurrentABFeatures() {
    return gCurrent ? *gCurrent : kNoFeatures;
}

void SetCurrentABFeatures(const IABFeatureSource* source) {
    gCurrent = source;
}

}  // namespace gr
