#pragma once

// Opening a link outside the game (a store page, a web page) through the opener the app set for its build
// (ExternalLinkOpener.h: xdg-open natively, the page's window.open on the web, a recorder in tests).
//
//   ExternalLinks::SetBackend(&opener);                  // the app, at start-up; it must outlive its use
//   ExternalLinks::Open("https://example.org/game");     // true when the link was handed to the system

#include <string>

#include "platform/engine/ExternalLinkOpener.h"

namespace gr {

class ExternalLinks {
public:
    // Not owned; nullptr: links cannot be opened.
    static void SetBackend(IExternalLinks* backend);
    static IExternalLinks* Backend();
    // Through the back end; without one the error "No external link opener set, {0} not opened".
    static bool Open(const std::string& url);
};

}  // namespace gr
