/*
 * Averages over a window of unscaled time, then starts a new window, so slowing the game clock
 * does not change the figure.
 */
#include "toolkit/util/FpsCounter.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace gr {

void FpsCounter::Start() {
    frameCount = 0;
    accum = 0.0f;
    if (!startVisible) gameObject()->SetActive(false);
}

void FpsCounter::Update() {
    frameCount += 1;
    accum += Time::unscaledDeltaTime();
    // The window closes on the first frame past refreshRate: 61 frames in 1.01 s give 60.4, shown
    // as 60.
    if (accum > refreshRate) {
        // Whole frames, halves rounded away from zero.
        lastFpsValueStr = std::to_string(std::lround(frameCount / static_cast<double>(accum)));
        if (targetText) targetText(lastFpsValueStr);
        frameCount = 0;
        accum = 0.0f;
    }
}

void FpsCounter::ToggleVisibility() {
    gameObject()->SetActive(!gameObject()->activeSelf());
}

}  // namespace gr
