/*
 * Scatters a match's pickups over the globe and routes what a caught one does. No state is kept
 * here: callers pass in the random source, the globe, the power-up controller and the payout
 * callback. Fire and radar go to the controller, which runs their clocks, while a coin is paid at
 * once. ApplyPowerUp and OnPowerEnd are the two directions of one switch, SetPower.
 */
#include "actors/pickups/MatchPickups.h"

#include "actors/globe/GeoTargetMarker.h"
#include "actors/pickups/Pickup.h"
#include "actors/pickups/PowerUpController.h"
#include "actors/pickups/PowerUpTarget.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr {

std::vector<SpawnedPickup> MatchPickups::AddPickups(const CoreDef& def, Random& random, bool levelStart,
                                                    Transform* container, Earth* earth,
                                                    const IABFeatureSource& features) {
    std::vector<SpawnedPickup> spawned;
    const bool rewardedVideoPowerUp = features.IsFeatureActive(ABFeatures::REWARDED_VIDEO_POWER_UP);
    for (const PickupDef& pickupDef : def.pickups) {
        const int count = levelStart ? pickupDef.addPerLevel : pickupDef.addPerRound;
        for (int k = 0; k < count; ++k) {
            if (rewardedVideoPowerUp) {
                // The draw is made only while the feature is on, so turning it on or off shifts
                // the later draws from the same random. With a chance of 0.25, u = 0.3 skips the
                // pickup before its coordinate is drawn; a chance of 1 never skips, as u stays
                // below 1.
                const double u = random.NextDouble();
                if (pickupDef.chanceToSpawnForABTestRVButtonPowerUp < u) continue;
            }
            GameObject* obj = PoolsManager::InstantiatePrefab(pickupDef.pickupPrefab, container,
                                                              glm::vec3(0.0f), math::Identity(), true);
            // Drawn whatever became of the object, so a missing template does not shift the level's draws.
            const int latitude = RandomExtensions::MinMax(random, -90, 90);
            const int longitude = RandomExtensions::MinMax(random, -180, 180);
            if (obj == nullptr) continue;
            GeoTargetMarker* marker = obj->GetComponent<GeoTargetMarker>();
            if (marker == nullptr) {
                Log::Warning(obj, "Pickup template {0} has no GeoTargetMarker", pickupDef.pickupPrefab);
                continue;
            }
            const glm::vec2 coord(static_cast<float>(latitude), static_cast<float>(longitude));
            // Pinned first so that the coordinate is taken in the globe's frame, whatever its turn.
            marker->PinToEarth(earth);
            marker->Setup(coord);
            // Unlike marker, the Pickup is stored unchecked, so whoever reads the list must allow
            // for a null there.
            spawned.push_back(SpawnedPickup{marker, obj->GetComponentInChildren<Pickup>(true), coord});
        }
    }
    return spawned;
}

void MatchPickups::OnCatchPickup(Pickup& pickup, PowerUpController& powerUps,
                                 const std::function<void(int, Transform*)>& winCurrency) {
    // The controller receives only the type, so qty matters for coins alone.
    switch (pickup.type) {
        case PickupType::PT_FIRE:
        case PickupType::PT_RADAR:
            powerUps.OnCatchPowerUp(pickup.type);
            break;
        case PickupType::PT_COIN:
            // With an empty callback the coin is caught without a payout. The pickup's transform
            // tells the receiver where the coins come from.
            if (winCurrency) winCurrency(pickup.qty, pickup.transform());
            break;
    }
}

namespace {
// A null player is accepted and nothing happens. A coin has no lasting effect to switch; its case
// is listed so that the switch names each enumerator and, having no default, lets a compiler warn
// when a new type is added.
void SetPower(PickupType type, PowerUpTarget* player, bool on) {
    if (player == nullptr) return;
    switch (type) {
        case PickupType::PT_FIRE:
            player->SetOnFire(on);
            break;
        case PickupType::PT_RADAR:
            player->SetRadarVisible(on);
            break;
        case PickupType::PT_COIN:
            break;
    }
}
}  // namespace

void MatchPickups::ApplyPowerUp(PickupType type, PowerUpTarget* player) {
    SetPower(type, player, true);
}

void MatchPickups::OnPowerEnd(PickupType type, PowerUpTarget* player) {
    SetPower(type, player, false);
}

}  // namespace gr
