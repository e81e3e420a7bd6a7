/*
 * Translates GLFW codes and callback arguments into InputEvent values, keeping no state between
 * calls. Each builder starts from a default event and sets the fields its event type uses, leaving
 * the caller to scale positions and queue the result.
 */
#include "platform/os/GlfwInput.h"

#include <GLFW/glfw3.h>

namespace gr {

Key KeyFromGlfw(int glfwKey) {
    // The three range tests rely on Key listing its letters, digits and function keys
    // consecutively in GLFW's order. GLFW_KEY_C is 2 past GLFW_KEY_A, so it becomes Key::A + 2,
    // which is Key::C.
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (glfwKey - GLFW_KEY_A));
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (glfwKey - GLFW_KEY_0));
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (glfwKey - GLFW_KEY_F1));
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_DELETE:
            return Key::Delete;
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        default:
            // An unmapped key still produces an event, carrying Key::Unknown.
            return Key::Unknown;
    }
}

InputEvent KeyEventFromGlfw(int glfwKey, int action) {
    InputEvent event;
    // GLFW_REPEAT is not a release, so a held key gives further KeyDown events, told apart by the
    // repeat flag.
    event.type = action == GLFW_RELEASE ? InputEventType::KeyUp : InputEventType::KeyDown;
    event.key = KeyFromGlfw(glfwKey);
    event.repeat = action == GLFW_REPEAT;
    return event;
}

InputEvent TextEventFromGlfw(unsigned int codepoint) {
    InputEvent event;
    event.type = InputEventType::Text;
    event.codepoint = codepoint;
    return event;
}

InputEvent MouseButtonEventFromGlfw(int glfwButton, int action, double x, double y) {
    InputEvent event;
    event.type = action == GLFW_PRESS ? InputEventType::MouseDown : InputEventType::MouseUp;
    event.button = glfwButton == GLFW_MOUSE_BUTTON_LEFT ? 0 : glfwButton == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2;
    event.x = static_cast<float>(x);
    event.y = static_cast<float>(y);
    return event;
}

InputEvent CursorEventFromGlfw(double x, double y) {
    InputEvent event;
    event.type = InputEventType::MouseMove;
    event.x = static_cast<float>(x);
    event.y = static_cast<float>(y);
    return event;
}

}  // namespace gr
