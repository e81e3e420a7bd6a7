#pragma once

// UIHoldButton: raises onHold once a press has lasted more than holdDuration (game time); the next hold
// needs a new press.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEvents.h"

namespace gr {

class UIHoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float holdDuration = 1.0f;
    Event<> onHold;
    float holdTime = -1.0f;  // when the press began; -1 when not pressed

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Update() override;
};

}  // namespace gr
