/*
 * Decides whether a vibration request reaches the device. Requests come straight to Vibrate or
 * through the installed service object, pass the switch and then the pacing test, and only then
 * update the last time and type and go to the output. All of this state is static, so every caller
 * shares one pacing clock.
 */
#include "toolkit/audio/VibrationManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace gr {

namespace {

IVibratorOutput* output = nullptr;

// Rounding slack of the game clock (see the header).
constexpr double kClockSlack = 1e-6;

// Vibration wants an object with a virtual method while the manager has only static functions;
// this bridges the two.
class ManagerService final : public IVibration {
public:
    void Vibrate(VibrationType type) override { VibrationManager::Vibrate(type); }
};

ManagerService service;

}  // namespace

void VibrationManager::Vibrate(VibrationType type) {
    if (!Enabled) {
        if (LogEnabled) Log::Info("Vibration disabled");
        return;
    }
    const double now = Time::timeAsDouble();
    const double elapsed = now - lastVibrationFrameTime;
    // With a delay of 0.1, a MEDIUM 0.05 s after a BIG is dropped, while a BIG 0.05 s after a
    // SMALL passes. The slack also absorbs the widening of MinDelay, since 0.1f becomes about
    // 0.1000000015 as a double.
    if (elapsed + kClockSlack < static_cast<double>(MinDelay) && lastVibrationType >= type) {
        if (LogEnabled)
            Log::Info("Vibration ignored (lower or equal type {0} / {1} and delay not done {2}) ",
                      VibrationTypeName(type), VibrationTypeName(lastVibrationType),
                      static_cast<float>(elapsed));
        return;
    }
    // Recorded only for requests that pass, so a stream of dropped ones does not prolong the wait.
    lastVibrationFrameTime = now;
    lastVibrationType = type;
    const OneShot shot = GetOneShot(type);
    if (output != nullptr) output->CreateOneShot(shot.milliseconds, shot.amplitude);
    if (LogEnabled) Log::Info("Vibrate {0}", VibrationTypeName(type));
}

VibrationManager::OneShot VibrationManager::GetOneShot(VibrationType type) {
    switch (type) {
        case VibrationType::SMALL:
            return {AndroidSmallLen, AndroidSmallAmplitude};
        case VibrationType::MEDIUM:
            return {AndroidMediumLen, AndroidMediumAmplitude};
        case VibrationType::BIG:
            return {AndroidBigLen, AndroidBigAmplitude};
    }
    return {0, IVibratorOutput::kDefaultAmplitude};
}

void VibrationManager::SetOutput(IVibratorOutput* value) {
    output = value;
}

IVibratorOutput* VibrationManager::Output() {
    return output;
}

void VibrationManager::InstallAsGameService() {
    Vibration::Install(&service);
}

void VibrationManager::UninstallAsGameService() {
    if (Vibration::Installed() == &service) Vibration::Install(nullptr);
}

void VibrationManager::ResetState() {
    Enabled = true;
    MinDelay = 0.1f;
    AndroidSmallLen = 25;
    AndroidSmallAmplitude = 64;
    AndroidMediumLen = 100;
    AndroidMediumAmplitude = 128;
    AndroidBigLen = 300;
    AndroidBigAmplitude = IVibratorOutput::kDefaultAmplitude;
    LogEnabled = true;
    // At game time 0 this already makes 1 s elapsed, well over the 0.1 s delay set above.
    lastVibrationFrameTime = -1.0;
    lastVibrationType = VibrationType::SMALL;
    output = nullptr;
    UninstallAsGameService();
}

}  // namespace gr
