#pragma once

// The running power-ups (fire, radar) and their clocks, at most one per type. It lives as long as the match
// controller: a power-up still running when a match ends carries its time into the next one.
//
// Clocks run only while UpdateTime is set. Each frame the pending list is walked in order and every clock
// loses the frame time; the first one to reach 0 ends (onPowerUpEnd), leaves the list, and stops the walk,
// so at most one power-up ends per frame and those after it are not decremented that frame.

#include <functional>
#include <vector>

#include "actors/pickups/PendingPowerUp.h"
#include "core/CoreBehaviour.h"
#include "platform/engine/Event.h"

namespace gr {

class PowerUpController : public CoreBehaviour {
public:
    bool UpdateTime = false;
    Event<PickupType> onPowerUpStart;
    Event<PickupType> onPowerUpEnd;

    // A pending one of that type restarts at its initialDuration; otherwise a new one of
    // CoreDef().powersUpDuration is appended. onPowerUpStart is raised in both cases.
    void OnCatchPowerUp(PickupType type);
    // The pending power-up of that type, or null. Valid until the list next changes.
    const PendingPowerUp* GetPendingPowerUp(PickupType type) const;
    // callback(type) for each pending power-up, in list order.
    void ApplyCurrentPowers(const std::function<void(PickupType)>& callback) const;

    const std::vector<PendingPowerUp>& Pending() const { return pending; }

    // One frame of the clocks with frame time dt (does nothing while UpdateTime is false).
    void UpdateClocks(float dt);
    void Update() override;

private:
    std::vector<PendingPowerUp> pending;
};

}  // namespace gr
