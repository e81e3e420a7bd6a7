// The window's clipboard, natively (SystemClipboard.h).

#include <GLFW/glfw3.h>

#include "platform/os/SystemClipboard.h"

namespace gr {

bool GlfwClipboard::SetText(std::string_view text, std::string* error) {
    // The current context is per thread, so this fails on a thread that has none.
    GLFWwindow* window = glfwGetCurrentContext();
    if (window == nullptr) {
        if (error) *error = "no window to own the clipboard";
        return false;
    }
    // The copy adds the terminating null GLFW needs, which a string_view may lack.
    glfwSetClipboardString(window, std::string(text).c_str());
    return true;
}

}  // namespace gr
