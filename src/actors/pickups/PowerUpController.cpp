/*
 * Keeps the list of running power-ups: a catch adds or refreshes an entry, the clocks wear it
 * down, and events report start and end. Searching by type before adding is what keeps one entry
 * per type. Update only feeds the frame time to UpdateClocks, which can also be stepped directly.
 */
#include "actors/pickups/PowerUpController.h"

#include "platform/engine/Time.h"

namespace gr {

void PowerUpController::OnCatchPowerUp(PickupType type) {
    bool found = false;
    for (PendingPowerUp& p : pending) {
        if (p.type == type) {
            // Time does not add up: with 3 s left of 10, the clock goes back to 10, not 13. The
            // duration is the one stored when the entry was added.
            p.remainingTime = p.initialDuration;
            found = true;
            break;
        }
    }
    if (!found) {
        const gr::CoreDef* def = CoreDef();
        // Without a CoreDef the duration is 0, so the power-up ends when its clock is first
        // stepped.
        const float duration = def != nullptr ? def->powersUpDuration : 0.0f;
        pending.push_back(PendingPowerUp{type, duration, duration});
    }
    onPowerUpStart.Invoke(type);
}

const PendingPowerUp* PowerUpController::GetPendingPowerUp(PickupType type) const {
    for (const PendingPowerUp& p : pending)
        if (p.type == type) return &p;
    return nullptr;
}

void PowerUpController::ApplyCurrentPowers(const std::function<void(PickupType)>& callback) const {
    if (!callback) return;
    // A copy: the callback may start or end power-ups.
    const std::vector<PendingPowerUp> current = pending;
    for (const PendingPowerUp& p : current) callback(p.type);
}

void PowerUpController::UpdateClocks(float dt) {
    if (!UpdateTime) return;
    for (size_t i = 0; i < pending.size(); ++i) {
        pending[i].remainingTime -= dt;
        if (pending[i].remainingTime <= 0.0f) {
            const PickupType type = pending[i].type;
            // Removed before the event, so a listener that restarts the same type keeps its new clock.
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            onPowerUpEnd.Invoke(type);
            // The erase shifted the entries and a listener may have changed the list, so i can't
            // be used any further.
            return;
        }
    }
}

void PowerUpController::Update() {
    UpdateClocks(Time::deltaTime());
}

}  // namespace gr
