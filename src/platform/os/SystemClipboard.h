#pragma once

// The platform's clipboards behind IClipboard (platform/engine/Clipboard.h).
//
// Native (gr_os): GlfwClipboard, the window's clipboard (glfwSetClipboardString); install it once the window
// is open, GLFW has no clipboard before. Web (gr_os_services): BrowserClipboard, navigator.clipboard's
// writeText, which only pages served over HTTPS or from the local host may use; where it is missing or
// refuses, the page falls back on a hidden text area and the browser's copy command.
//
//   static GlfwClipboard clipboard;  Clipboard::Install(&clipboard);   // the window, after Platform::Open

#include <string>
#include <string_view>

#include "platform/engine/Clipboard.h"

namespace gr {

#if defined(__EMSCRIPTEN__)
class BrowserClipboard final : public IClipboard {
public:
    bool SetText(std::string_view text, std::string* error) override;
};
#else
class GlfwClipboard final : public IClipboard {
public:
    bool SetText(std::string_view text, std::string* error) override;
};
#endif

}  // namespace gr
