#pragma once

// What the web build tells its page (web/index.html) beyond drawing, and asks it: an autoplay run's
// progress, outcome and speed, and an address to open. Web build only; the functions are in WebServices.cpp.

#if defined(__EMSCRIPTEN__)

#include <string>

namespace gr::webpage {

// Module.autoplay = {status, report, events} (events: one JSON object per line), then the page's
// Module.onAutoplayDone(Module.autoplay) when it has one. The browser tests read it there.
void PublishAutoplay(int status, const std::string& report, const std::string& events);

// Module.autoplayProgress = {frames, match, battle}: frames played so far, the match under way (from 1),
// whether its final battle is on.
void PublishAutoplayProgress(long long frames, int match, bool battle);

// The address the page asked the game to open (Module.linkToOpen, set by Module.openLink), taken once.
std::string TakeLinkRequest();

// How many frames an autoplay plays per animation frame: the page's Module.autoplaySpeed (0 without one).
int AutoplaySpeed();

}  // namespace gr::webpage

#endif
