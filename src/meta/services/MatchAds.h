#pragma once

// The match's two calls to the publisher SDK: the interstitial between rounds (the end of round waits for
// its callback) and the game-played notice at each player validation (the match itself leaves it out under
// "FS_Round_Is_Not_Game").
//
//   MatchAds::Install(coreController.hooks, publisher);   // before the first match

#include "match/CoreController.h"

namespace gr {

class PublisherSdk;

class MatchAds {
public:
    // The SDK must outlive the match controller. Without one, the hooks are left unset (the match then
    // goes on at once where it would wait for an interstitial).
    static void Install(MatchHooks& hooks, PublisherSdk* sdk);
};

}  // namespace gr
