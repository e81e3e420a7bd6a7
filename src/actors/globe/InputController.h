#pragma once

// The match's touch router: a virtual joystick under the first finger.
//
// Each frame (Update) it reads the first touch, and talks to the current input listener, asked every frame
// through `listenerProvider` (the match controller's GetCurrentInputsListener; none: nobody is told):
//   - a touch that begins, not over a blocking interface element: reference point = the finger, InputDown;
//   - while that touch moves or stays: delta = finger - reference, d = |delta|; beyond
//     outsideDeadZoneRatio * H the reference is dragged behind the finger at that distance;
//     ratio = clamp((d - deadZoneRatio * H) / (maxScreenRatio * H - deadZoneRatio * H), 0, 1);
//     InputMove((normalised delta * ratio, 0), ratio) every frame, so a finger held still keeps turning;
//   - the touch ends: InputUp;
//   - anything else (no touch, a touch over the interface, a cancelled one), or the application paused or
//     losing or gaining focus: CancelInput, InputCancel.
// H is the screen height in pixels; the ratios are fractions of it.

#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "actors/globe/TouchInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class IInputsListener;

class InputController : public Component {
public:
    float maxScreenRatio = 0.1f;
    float deadZoneRatio = 0.01f;
    float outsideDeadZoneRatio = 0.15f;
    bool followFinger = true;

    bool downValid = false;
    glm::vec2 lastMove{0.0f};
    glm::vec2 refMouse{0.0f};  // pixels

    std::shared_ptr<const ITouchInput> touches;
    std::function<IInputsListener*()> listenerProvider;
    // True when a screen point is over an interface element that blocks the globe (null: never).
    std::function<bool(glm::vec2)> isOverBlockingUI;

    void CancelInput();
    // One frame of the joystick; Update calls it.
    void Step();

    // The joystick strength for a finger at distance d (pixels) from its reference, screen height h.
    float RatioForDistance(float d, float h) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Step(); }

private:
    IInputsListener* Listener() const;

    Subscription pauseNotice;
    Subscription focusNotice;
};

}  // namespace gr
