#pragma once

// The device's vibrator as the toolkit's VibrationManager sees it: one-shot vibrations of a length and an
// amplitude. A device back end lives in platform/os and the app hands it to VibrationManager::SetOutput; no
// build has one yet, so vibrations are decided and logged but reach no device.
//
//   RecordingVibrator vibrator;  VibrationManager::SetOutput(&vibrator);   // tests: see what was asked

#include <cstdint>
#include <vector>

namespace gr {

class IVibratorOutput {
public:
    virtual ~IVibratorOutput() = default;
    // amplitude 1...255, or kDefaultAmplitude for the device's own strength. A device without amplitude
    // control drops it.
    virtual void CreateOneShot(std::int64_t milliseconds, int amplitude) = 0;

    static constexpr int kDefaultAmplitude = -1;
};

// A vibrator that remembers what it was asked (tests).
class RecordingVibrator final : public IVibratorOutput {
public:
    struct Shot {
        std::int64_t milliseconds = 0;
        int amplitude = 0;
        bool operator==(const Shot&) const = default;
    };

    void CreateOneShot(std::int64_t milliseconds, int amplitude) override {
        shots.push_back({milliseconds, amplitude});
    }

    std::vector<Shot> shots;
};

}  // namespace gr
