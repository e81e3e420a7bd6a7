/*
 * A press stores its start time, a release resets it to -1, and Update measures the time between.
 */
#include "ui/widgets/UIHoldButton.h"

#include "platform/engine/Time.h"

namespace gr {

void UIHoldButton::OnPointerDown(const PointerEventData&) {
    holdTime = Time::time();
}

void UIHoldButton::OnPointerUp(const PointerEventData&) {
    holdTime = -1.0f;
}

void UIHoldButton::Update() {
    if (holdTime < 0.0f) return;
    if (Time::time() - holdTime > holdDuration) {
        // Cleared first, so one press raises onHold once.
        holdTime = -1.0f;
        onHold.Invoke();
    }
}

}  // namespace gr
