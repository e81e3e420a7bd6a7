#pragma once

// GLFW's keys, typed text, mouse buttons and cursor as the game's input events. Both back ends take these
// from GLFW (Emscripten ships its own GLFW), so the translation lives here once; each back end only scales
// the positions to framebuffer pixels where its GLFW does not.

#include "platform/os/InputQueue.h"

namespace gr {

Key KeyFromGlfw(int glfwKey);

// From the key callback: KeyDown (repeat set on GLFW_REPEAT) or KeyUp.
InputEvent KeyEventFromGlfw(int glfwKey, int action);
// From the char callback.
InputEvent TextEventFromGlfw(unsigned int codepoint);
// From the mouse-button callback, at the cursor position (x, y): MouseDown or MouseUp; button 0 left,
// 1 right, 2 any other.
InputEvent MouseButtonEventFromGlfw(int glfwButton, int action, double x, double y);
// From the cursor-position callback.
InputEvent CursorEventFromGlfw(double x, double y);

}  // namespace gr
