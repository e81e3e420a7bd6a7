#pragma once

// What the web build tells its page (web/index.html) beyond drawing: the outcome of an autoplay run. Web
// build only; the functions are in WebServices.cpp.

#if defined(__EMSCRIPTEN__)

#include <string>

namespace gr::webpage {

// Module.autoplay = {status, report, events} (events: one JSON object per line), then the page's
// Module.onAutoplayDone(Module.autoplay) when it has one. The browser tests read it there.
void PublishAutoplay(int status, const std::string& report, const std::string& events);

}  // namespace gr::webpage

#endif
