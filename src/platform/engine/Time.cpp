/*
 * Accumulates scaled and unscaled frame time in doubles, with a separate fixed-step clock.
 */
#include "platform/engine/Time.h"

namespace gr {

void Time::SetTimeScale(float timeScale) {
    scale = timeScale > 0.0f ? timeScale : 0.0f;
}

void Time::Reset() {
    timeValue = 0.0;
    deltaValue = 0.0;
    unscaledTimeValue = 0.0;
    unscaledDeltaValue = 0.0;
    fixedTimeValue = 0.0;
    frames = 0;
    scale = 1.0f;
    inFixedStep = false;
}

void Time::Advance(float unscaledDt) {
    // NaN fails the comparison too and becomes 0.
    const double dt = unscaledDt > 0.0f ? static_cast<double>(unscaledDt) : 0.0;
    unscaledDeltaValue = dt;
    unscaledTimeValue += dt;
    deltaValue = dt * static_cast<double>(scale);
    timeValue += deltaValue;
    ++frames;
}

void Time::BeginFixedStep() {
    fixedTimeValue += kFixedDeltaTime;
    // Until EndFixedStep, deltaTime() returns the fixed step instead of the frame's delta.
    inFixedStep = true;
}

void Time::EndFixedStep() {
    inFixedStep = false;
}

}  // namespace gr
