#pragma once

// The game clock. Nothing here reads the wall clock: Scene::Tick (or a test) advances it one frame at a time.
//
//   time / deltaTime              game time, scaled by timeScale
//   unscaledTime / unscaledDeltaTime  real time of the frames fed in, not scaled
//   fixedDeltaTime                the fixed step, 1/50 s; inside FixedUpdate deltaTime() returns it
//   frameCount                    frames advanced since Reset
//
// Time::Reset() starts over at zero with timeScale 1 (tests call it in their set-up; a new Scene does too).

namespace gr {

class Time {
public:
    static float time() { return static_cast<float>(timeValue); }
    static float deltaTime() { return inFixedStep ? kFixedDeltaTime : static_cast<float>(deltaValue); }
    static float unscaledTime() { return static_cast<float>(unscaledTimeValue); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaValue); }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    // Game time at the current (or last) fixed step.
    static float fixedTime() { return static_cast<float>(fixedTimeValue); }
    static int frameCount() { return frames; }
    static float timeScale() { return scale; }
    static void SetTimeScale(float timeScale);  // negative values are taken as 0

    // Same clocks at full precision, for code that compares deadlines over long runs.
    static double timeAsDouble() { return timeValue; }
    static double unscaledTimeAsDouble() { return unscaledTimeValue; }

    static void Reset();
    // One frame: unscaled time += dt, time += dt * timeScale, frameCount + 1. Negative dt counts as 0.
    static void Advance(float unscaledDt);

    // Used by the scene around each fixed step.
    static void BeginFixedStep();
    static void EndFixedStep();

    static constexpr float kFixedDeltaTime = 1.0f / 50.0f;

private:
    static inline double timeValue = 0.0;
    static inline double deltaValue = 0.0;
    static inline double unscaledTimeValue = 0.0;
    static inline double unscaledDeltaValue = 0.0;
    static inline double fixedTimeValue = 0.0;
    static inline int frames = 0;
    static inline float scale = 1.0f;
    static inline bool inFixedStep = false;
};

}  // namespace gr
