#pragma once

// The final battle's tap meter: each tap adds gainPerTap, the meter drains by a rate that goes from
// lossPerSecond.x (empty) to lossPerSecond.y (full). It has no frame step of its own: the battle sequence
// calls ManagedUpdate once per frame while the meter is in use.
//
//   tapGame->touches = touchFeed;        // the same finger the joystick reads
//   tapGame->Setup();                    // meter at 0
//   tapGame->ManagedUpdate();            // each frame of the battle

#include <memory>

#include <glm/vec2.hpp>

#include "actors/globe/TouchInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class TapGameController : public Component {
public:
    Event<glm::vec2> OnTap;  // screen position of the tap
    float currentRatio = 0.0f;
    float gainPerTap = 0.1f;
    glm::vec2 lossPerSecond{0.4f, 0.7f};  // drain at ratio 0 and at ratio 1, per second

    // Where touches come from; none means no touch ever.
    std::shared_ptr<const ITouchInput> touches;

    void Setup() { currentRatio = 0.0f; }
    // One step of the meter with the frame time dt; ManagedUpdate() uses the frame's deltaTime.
    void ManagedUpdate(float dt);
    void ManagedUpdate();
    // Position of the first touch, (0, 0) without touch.
    glm::vec2 GetTouchPos() const;
};

}  // namespace gr
