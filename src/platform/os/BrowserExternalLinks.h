#pragma once

// The web build's link opener: web links only (AcceptWebLink), handed to the page. The page call is a hook
// so that the rule can be tested natively; WindowOpen() (web build only) is the page's
// window.open(url, "_blank", "noopener").
//
//   static BrowserExternalLinks links(BrowserExternalLinks::WindowOpen());   // the app, web build
//   ExternalLinks::SetBackend(&links);

#include <functional>
#include <string>

#include "platform/engine/ExternalLinkOpener.h"

namespace gr {

class BrowserExternalLinks final : public IExternalLinks {
public:
    using OpenInBrowserHook = std::function<void(const std::string& url)>;

    explicit BrowserExternalLinks(OpenInBrowserHook openInBrowser);

    // Without a hook: the error "No browser hook set, {0} not opened".
    bool Open(const std::string& url) override;

#if defined(__EMSCRIPTEN__)
    static OpenInBrowserHook WindowOpen();
#endif

private:
    OpenInBrowserHook openInBrowser;
};

}  // namespace gr
