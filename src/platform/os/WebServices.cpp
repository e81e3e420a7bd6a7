// The page's side of the web build's services: opening a link in a new tab, the browser's language, the
// vibrator, asking the page to copy the persistent folder out to IndexedDB, and handing it an autoplay run's
// outcome.

#include <emscripten/emscripten.h>

#include <string>

#include "platform/os/BrowserExternalLinks.h"
#include "platform/os/BrowserVibrator.h"
#include "platform/os/SyncedDurableFiles.h"
#include "platform/os/SystemLanguageReaders.h"
#include "platform/os/WebPage.h"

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
EM_JS(void, GrNavigatorVibrate, (double milliseconds), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    // Chrome refuses it before the player's first gesture, and logs an intervention for each call.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try { navigator.vibrate(milliseconds); } catch (e) {}
});
EM_JS(void, GrPublishAutoplay, (int status, const char* report, const char* events), {
    Module["autoplay"] = { status: status, report: UTF8ToString(report), events: UTF8ToString(events) };
    if (Module["onAutoplayDone"]) Module["onAutoplayDone"](Module["autoplay"]);
});
EM_JS(void, GrPublishAutoplayProgress, (double frames, int match, int battle), {
    Module["autoplayProgress"] = { frames: frames, match: match, battle: !!battle };
});
EM_JS(int, GrLinkRequestLength, (), { return lengthBytesUTF8(String(Module["linkToOpen"] || "")); });
EM_JS(void, GrTakeLinkRequest, (char* buffer, int size), {
    stringToUTF8(String(Module["linkToOpen"] || ""), buffer, size);
    Module["linkToOpen"] = "";
});
EM_JS(int, GrAutoplaySpeed, (), { return Module["autoplaySpeed"] | 0; });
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

std::string BrowserSystemLanguage::LocaleName() const {
    char text[64] = {};
    GrNavigatorLanguage(text, static_cast<int>(sizeof text));
    return text;
}

void BrowserVibrator::CreateOneShot(std::int64_t milliseconds, int) {
    if (milliseconds > 0) GrNavigatorVibrate(static_cast<double>(milliseconds));
}

void webpage::PublishAutoplay(int status, const std::string& report, const std::string& events) {
    GrPublishAutoplay(status, report.c_str(), events.c_str());
}

void webpage::PublishAutoplayProgress(long long frames, int match, bool battle) {
    GrPublishAutoplayProgress(static_cast<double>(frames), match, battle ? 1 : 0);
}

std::string webpage::TakeLinkRequest() {
    std::string url(static_cast<std::size_t>(GrLinkRequestLength()) + 1, '\0');
    GrTakeLinkRequest(url.data(), static_cast<int>(url.size()));
    url.resize(url.size() - 1);
    return url;
}

int webpage::AutoplaySpeed() {
    return GrAutoplaySpeed();
}

}  // namespace gr
