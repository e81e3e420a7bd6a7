#pragma once

// The match controller's own state, for the tests that have to see it: the level's generator (to predict its
// draws), the targets already played, the full-screen ad flag, the round's flags and the player's skin.

#include <vector>

#include "match/CoreController.h"

namespace gr::testing {

struct CoreControllerTestKit {
    static Random& LevelRandom(CoreController& c) { return c.random; }
    static const TargetSet& SeenTargets(const CoreController& c) { return c.seenTargets; }
    static bool FullScreenShown(const CoreController& c) { return c.fsShownThisgame; }
    static const std::vector<Ref<Flag>>& Flags(const CoreController& c) { return c.flags; }
    static const PlayerSkinDef* PlayerSkin(const CoreController& c) { return c.playerSkinDef; }
};

}  // namespace gr::testing
