#pragma once

// The web build's vibrator: navigator.vibrate(milliseconds). Browsers have no amplitude, so it is dropped;
// where the page has no navigator.vibrate (iOS, desktop browsers) or would refuse it (Chrome before the
// player's first gesture: it is not asked then), nothing buzzes and nothing is logged: the game decides and
// logs its vibrations (VibrationManager) whether a device follows or not.
//
//   static BrowserVibrator vibrator;  VibrationManager::SetOutput(&vibrator);   // the app, web build

#if defined(__EMSCRIPTEN__)

#include "platform/engine/VibratorOutput.h"

namespace gr {

class BrowserVibrator final : public IVibratorOutput {
public:
    void CreateOneShot(std::int64_t milliseconds, int amplitude) override;
};

}  // namespace gr

#endif
