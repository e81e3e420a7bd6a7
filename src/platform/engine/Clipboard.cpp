/*
 * Forwards text to whichever clipboard is installed, and reports failure with a reason when there
 * is none, so callers need no null check.
 */
#include "platform/engine/Clipboard.h"

namespace gr {

namespace {
IClipboard* installed = nullptr;
}

void Clipboard::Install(IClipboard* clipboard) {
    installed = clipboard;
}

IClipboard* Clipboard::Installed() {
    return installed;
}

bool Clipboard::SetText(std::string_view text, std::string* error) {
    if (installed == nullptr) {
        if (error) *error = "no clipboard on this platform";
        return false;
    }
    return installed->SetText(text, error);
}

}  // namespace gr
