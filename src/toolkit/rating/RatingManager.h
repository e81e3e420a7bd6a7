#pragma once

// The store-rating link: one shared instance holds the authored RatingConf and opens the running
// platform's store page through ExternalLinks.
//
//   auto* rating = root->AddComponent<RatingManager>();
//   if (auto loaded = RatingConfLoader::Load(); loaded.conf) rating->conf = *loaded.conf;
//   RatingManager::TryOpenRating();
//
// OpenRating() opens the ratingUrl of the first entry for CurrentRuntimePlatform() and answers whether the
// link was handed over; with no entry for the platform it logs the error "OpenRating called but no conf
// defined for current platform." and opens nothing. TryOpenRating() without an instance logs the error
// "TryOpenRating but there is not RatingManager instance in the scene.".

#include "toolkit/rating/RatingConf.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class RatingManager : public UniqueInstance<RatingManager> {
public:
    RatingConf conf;

    bool OpenRating();
    static bool TryOpenRating();
};

}  // namespace gr
