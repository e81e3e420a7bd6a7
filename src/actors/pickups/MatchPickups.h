#pragma once

// The match controller's pickup hooks: scattering pickups at a round's preparation, the player catching
// one, and the effect of a power-up starting or ending on the player. CoreController's AddPickups,
// OnCatchPickup, ApplyPowerUp and OnPowerEnd forward here.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "actors/pickups/PickupType.h"
#include "core/ABFeatures.h"
#include "core/CoreDef.h"

namespace gr {

class Earth;
class GeoTargetMarker;
class Pickup;
class PowerUpController;
class PowerUpTarget;
class Random;
class Transform;

// A pickup put on the globe: its marker, the Pickup on it, and its coordinate.
struct SpawnedPickup {
    GeoTargetMarker* marker = nullptr;
    Pickup* pickup = nullptr;
    glm::vec2 coord{0.0f, 0.0f};
};

class MatchPickups {
public:
    // For each CoreDef pickup in order, addPerLevel (levelStart) or addPerRound times: under
    // "Rewarded_Video_Power_Up" one draw u in [0, 1) skips it when chanceToSpawnForABTestRVButtonPowerUp < u;
    // then a marker from its template under container, at (whole latitude -90..90, whole longitude
    // -180..180) drawn in that order from random, pinned to earth and then placed on that spot of the
    // globe. Returns what was put on the globe.
    static std::vector<SpawnedPickup> AddPickups(const CoreDef& def, Random& random, bool levelStart,
                                                 Transform* container, Earth* earth,
                                                 const IABFeatureSource& features);

    // Fire and radar start (or restart) their power-up; a coin pays qty through winCurrency(count, from).
    static void OnCatchPickup(Pickup& pickup, PowerUpController& powerUps,
                              const std::function<void(int count, Transform* from)>& winCurrency);

    // PT_FIRE: the player's character burns (or stops); PT_RADAR: the player's radar shows (or not).
    static void ApplyPowerUp(PickupType type, PowerUpTarget* player);
    static void OnPowerEnd(PickupType type, PowerUpTarget* player);
};

}  // namespace gr
