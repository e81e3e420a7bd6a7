// The page's side of the web build's services: opening a link in a new tab, the browser's language, and
// asking the page to copy the persistent folder out to IndexedDB.

#include <emscripten/emscripten.h>

#include <string>

#include "platform/os/BrowserExternalLinks.h"
#include "platform/os/SyncedDurableFiles.h"
#include "platform/os/SystemLanguageReaders.h"

// JavaScript inside EM_JS: clang-format would break its operators apart.
// clang-format off
EM_JS(void, GrWindowOpen, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, GrNavigatorLanguage, (char* buffer, int size), {
    const language = (typeof navigator !== "undefined" && navigator.language) ? navigator.language : "";
    stringToUTF8(language, buffer, size);
});
EM_JS(void, GrRequestPersistentSync, (), {
    if (Module["persistentFolder"]) Module["persistentFolder"].requestSync();
});
// clang-format on

namespace gr {

BrowserExternalLinks::OpenInBrowserHook BrowserExternalLinks::WindowOpen() {
    return [](const std::string& url) { GrWindowOpen(url.c_str()); };
}

SyncedDurableFiles::SyncHook SyncedDurableFiles::IndexedDbSync() {
    return [] { GrRequestPersistentSync(); };
}

SystemLanguage BrowserSystemLanguage::Language() const {
    // Language tags are short ("zh-Hant-TW"); a longer one is cut, which keeps its language part.
    char text[64] = {};
    GrNavigatorLanguage(text, static_cast<int>(sizeof text));
    return SystemLanguageFromLocale(text);
}

}  // namespace gr
