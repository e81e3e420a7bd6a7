#pragma once

// Haptics: three strengths turned into one-shot vibrations of the phone's vibrator, with a short minimum
// delay so that a burst of game events does not buzz continuously.
//
//   VibrationManager::SetOutput(&deviceVibrator);  // the device (VibratorOutput.h); none: nothing buzzes
//   VibrationManager::InstallAsGameService();       // game code's Vibration::Vibrate(...) comes here
//   VibrationManager::Enabled = settingsSwitch;     // AppSettings keeps it in step with the saved switch
//   VibrationManager::Vibrate(VibrationType::BIG);
//
// Vibrate(type):
//   - disabled: "Vibration disabled" is logged, nothing else happens;
//   - an equal or weaker type less than MinDelay game seconds after the last vibration is dropped, with
//     "Vibration ignored (lower or equal type {0} / {1} and delay not done {2}) " (new type, last type,
//     seconds elapsed); a stronger type always passes;
//   - otherwise the clock and type are kept, the output gets the type's Android length and amplitude
//     (SMALL 25 ms / 64, MEDIUM 100 ms / 128, BIG 300 ms / -1, -1 meaning the device's default
//     amplitude), and "Vibrate <TYPE>" is logged.
// Texts go to the log as information, and only while LogEnabled.
//
// The clock is the game clock (Time); it starts at -1, so the first vibration of a run always passes.
// Elapsed times within a microsecond of MinDelay count as MinDelay: frames 0.1 s apart are "not below"
// the delay even when the clock's binary fractions make the difference a hair short of it.

#include <cstdint>

#include "platform/engine/VibratorOutput.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

class VibrationManager {
public:
    static inline bool Enabled = true;
    static inline float MinDelay = 0.1f;
    static inline std::int64_t AndroidSmallLen = 25;
    static inline int AndroidSmallAmplitude = 64;
    static inline std::int64_t AndroidMediumLen = 100;
    static inline int AndroidMediumAmplitude = 128;
    static inline std::int64_t AndroidBigLen = 300;
    static inline int AndroidBigAmplitude = IVibratorOutput::kDefaultAmplitude;
    static inline bool LogEnabled = true;
    // Game seconds of the last vibration that passed (-1: none yet). Kept in double: the game clock runs for
    // hours, and a float would blur the 0.1 s rule long before that.
    static inline double lastVibrationFrameTime = -1.0;
    static inline VibrationType lastVibrationType = VibrationType::SMALL;

    static void Vibrate(VibrationType type);

    // The length (ms) and amplitude a type is played with; (0, -1) for a value outside the enumeration.
    struct OneShot {
        std::int64_t milliseconds = 0;
        int amplitude = IVibratorOutput::kDefaultAmplitude;
    };
    static OneShot GetOneShot(VibrationType type);

    // nullptr: vibrations are decided (and logged) but reach no device. The caller keeps it alive.
    static void SetOutput(IVibratorOutput* output);
    static IVibratorOutput* Output();

    // Routes the game's Vibration::Vibrate calls (VibrationTypes.h) through this manager; the uninstall
    // leaves another service in place.
    static void InstallAsGameService();
    static void UninstallAsGameService();

    // Everything back to its initial value, the output and the game service included (tests).
    static void ResetState();
};

}  // namespace gr
