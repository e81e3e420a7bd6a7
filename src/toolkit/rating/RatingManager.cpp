/*
 * Finds the running platform's entry in conf and passes its link to ExternalLinks::Open, whose
 * answer is returned as is. The static form first looks up the shared instance, so callers need no
 * pointer to the manager.
 */
#include "toolkit/rating/RatingManager.h"

#include "platform/engine/Log.h"
#include "toolkit/util/ExternalLinks.h"
#include "toolkit/util/RuntimePlatform.h"

namespace gr {

bool RatingManager::OpenRating() {
    const RatingPlatformConf* entry = conf.Find(CurrentRuntimePlatform());
    if (entry == nullptr) {
        Log::Error(this, "OpenRating called but no conf defined for current platform.");
        return false;
    }
    return ExternalLinks::Open(entry->ratingUrl);
}

bool RatingManager::TryOpenRating() {
    RatingManager* manager = Instance();
    if (manager == nullptr) {
        Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
        return false;
    }
    return manager->OpenRating();
}

}  // namespace gr
