#pragma once

#include <glm/vec3.hpp>

namespace gr {

// Receives the player's joystick-like touch input from the input router: a touch going down, each move
// (direction on screen (x, y, 0) and its strength in 0..1), the touch lifted, or cancelled.
class IInputsListener {
public:
    virtual ~IInputsListener() = default;

    virtual void InputDown() = 0;
    virtual void InputMove(glm::vec3 moveDir, float ratio) = 0;
    virtual void InputUp() = 0;
    virtual void InputCancel() = 0;
};

}  // namespace gr
