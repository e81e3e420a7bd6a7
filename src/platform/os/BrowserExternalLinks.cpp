/*
 * Hands a link to the injected hook once AcceptWebLink lets it through; true means the hook was
 * called, not that a page opened.
 */
#include "platform/os/BrowserExternalLinks.h"

#include <utility>

#include "platform/engine/Log.h"

namespace gr {

BrowserExternalLinks::BrowserExternalLinks(OpenInBrowserHook openInBrowser)
    : openInBrowser(std::move(openInBrowser)) {}

bool BrowserExternalLinks::Open(const std::string& url) {
    if (!AcceptWebLink(url)) return false;
    if (!openInBrowser) {
        Log::Error("No browser hook set, {0} not opened", url);
        return false;
    }
    openInBrowser(url);
    return true;
}

}  // namespace gr
