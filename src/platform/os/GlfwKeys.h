#pragma once

// GLFW key codes to the game's keys; both back ends take keys from GLFW (Emscripten ships its own GLFW).

#include "platform/os/InputQueue.h"

namespace gr {

Key KeyFromGlfw(int glfwKey);

}  // namespace gr
