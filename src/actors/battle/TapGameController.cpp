/*
 * Runs a meter between 0 and 1 that drains faster the fuller it is and jumps up on the frame a
 * touch begins, when it also raises OnTap and vibrates.
 */
#include "actors/battle/TapGameController.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

void TapGameController::ManagedUpdate(float dt) {
    currentRatio -= dt * math::Lerp(lossPerSecond.x, lossPerSecond.y, currentRatio);
    // Clamped before the tap is added, so a tap on an empty meter counts for its full gainPerTap.
    currentRatio = math::Clamp01(currentRatio);
    if (touches && touches->TouchCount() > 0) {
        const TouchPoint touch = touches->FirstTouch();
        if (touch.phase == TouchPhase::Began) {
            currentRatio += gainPerTap;
            OnTap.Invoke(touch.position);
            Vibration::Vibrate(VibrationType::SMALL);
        }
    }
    currentRatio = math::Clamp01(currentRatio);
}

void TapGameController::ManagedUpdate() {
    ManagedUpdate(Time::deltaTime());
}

glm::vec2 TapGameController::GetTouchPos() const {
    if (touches && touches->TouchCount() > 0) return touches->FirstTouch().position;
    return glm::vec2(0.0f);
}

}  // namespace gr
