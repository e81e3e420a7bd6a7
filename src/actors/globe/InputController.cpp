/*
 * Reduces the first touch to listener calls: down, move, up or cancel, one per frame. downValid
 * links the frames of a gesture: an accepted press sets it, and moves and releases count only
 * while it holds. A frame that fits none of these falls through to CancelInput, so a listener
 * hears InputCancel repeatedly while nothing touches the screen.
 */
#include "actors/globe/InputController.h"

#include <glm/geometric.hpp>

#include "platform/engine/Math.h"
#include "toolkit/fsm/IInputsListener.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {

namespace {
glm::vec2 Normalised(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec2(0.0f);
}
}  // namespace

IInputsListener* InputController::Listener() const {
    return listenerProvider ? listenerProvider() : nullptr;
}

float InputController::RatioForDistance(float d, float h) const {
    const float dead = deadZoneRatio * h;
    const float range = maxScreenRatio * h - dead;
    // A joystick without travel is all or nothing.
    if (!(range > 0.0f)) return d > dead ? 1.0f : 0.0f;
    // With the default ratios and a height of 1000, dead is 10 and range 90, so a finger 55 away
    // gives 0.5.
    return math::Clamp01((d - dead) / range);
}

void InputController::CancelInput() {
    downValid = false;
    if (IInputsListener* listener = Listener()) listener->InputCancel();
}

void InputController::Step() {
    const ITouchInput* input = touches.get();
    const bool hasTouch = input && input->TouchCount() > 0;
    const TouchPoint touch = hasTouch ? input->FirstTouch() : TouchPoint{};
    const glm::vec2 pos = hasTouch ? touch.position : glm::vec2(0.0f);

    // A press over blocking interface falls through to the cancel below, which clears downValid,
    // so dragging that finger onto the globe later does nothing.
    if (hasTouch && touch.phase == TouchPhase::Began && !(isOverBlockingUI && isOverBlockingUI(pos))) {
        downValid = true;
        refMouse = pos;
        lastMove = glm::vec2(0.0f);
        if (IInputsListener* listener = Listener()) listener->InputDown();
        followFinger = true;
        return;
    }
    if (hasTouch && downValid) {
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            const float h = input->ScreenHeight();
            const glm::vec2 delta = pos - refMouse;
            const float d = glm::length(delta);
            const glm::vec2 direction = Normalised(delta);
            // At a height of 1000 this is 150: a finger 200 away pulls the reference 50 closer,
            // while this frame's ratio still uses 200.
            const float outside = outsideDeadZoneRatio * h;
            // The reference point is dragged behind the finger, so turning back reverses at once.
            if (d > outside && followFinger) refMouse = pos - direction * outside;
            const float ratio = RatioForDistance(d, h);
            lastMove = direction * ratio;
            if (IInputsListener* listener = Listener())
                listener->InputMove({lastMove.x, lastMove.y, 0.0f}, ratio);
            return;
        }
        if (touch.phase == TouchPhase::Ended) {
            downValid = false;
            if (IInputsListener* listener = Listener()) listener->InputUp();
            return;
        }
    }
    CancelInput();
}

void InputController::OnEnable() {
    // The flag is ignored, so pausing and resuming both cancel; the handlers capture this, hence
    // the unsubscribing in OnDisable.
    pauseNotice = ApplicationEvents::onApplicationPause.Subscribe([this](bool) { CancelInput(); });
    focusNotice = ApplicationEvents::onApplicationFocus.Subscribe([this](bool) { CancelInput(); });
}

void InputController::OnDisable() {
    pauseNotice.Unsubscribe();
    focusNotice.Unsubscribe();
}

}  // namespace gr
