// The page's clipboard, in the web build (SystemClipboard.h). The last text asked for stays in
// Module.clipboardText, where a browser test can read it.

#include <emscripten/emscripten.h>

#include "platform/os/SystemClipboard.h"

// JavaScript inside EM_JS: clang-format would break its operators apart.
// clang-format off
EM_JS(int, GrClipboardWrite, (const char* utf8), {
    const text = UTF8ToString(utf8);
    Module["clipboardText"] = text;
    const fallback = function() {
        try {
            const area = document.createElement("textarea");
            area.value = text;
            area.setAttribute("readonly", "");
            area.style.position = "fixed";
            area.style.opacity = "0";
            document.body.appendChild(area);
            area.select();
            document.execCommand("copy");
            document.body.removeChild(area);
        } catch (e) {}
    };
    if (typeof navigator !== "undefined" && navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(fallback);
        return 1;
    }
    if (typeof document === "undefined") return 0;
    fallback();
    return 1;
});
// clang-format on

namespace gr {

bool BrowserClipboard::SetText(std::string_view text, std::string* error) {
    if (GrClipboardWrite(std::string(text).c_str()) != 0) return true;
    if (error) *error = "the page has no clipboard";
    return false;
}

}  // namespace gr
