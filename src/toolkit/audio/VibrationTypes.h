#pragma once

// Haptics as the game asks for them: three strengths, ordered (a larger value is a stronger vibration).
//
//   Vibration::Vibrate(VibrationType::MEDIUM);        // game code
//   Vibration::Install(&myService);                    // the app (or a test) plugs the real service in
//
// Until a service is installed every request is dropped, so headless runs and unit tests need no vibrator.
// The pacing between vibrations and the on/off switch belong to the service, not to the callers: the game's
// service is VibrationManager (VibrationManager.h, installed with VibrationManager::InstallAsGameService()).

namespace gr {

enum class VibrationType { SMALL = 0, MEDIUM = 1, BIG = 2 };

inline const char* VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::SMALL:
            return "SMALL";
        case VibrationType::MEDIUM:
            return "MEDIUM";
        case VibrationType::BIG:
            return "BIG";
    }
    return "UNKNOWN";
}

class IVibration {
public:
    virtual ~IVibration() = default;
    virtual void Vibrate(VibrationType type) = 0;
};

class Vibration {
public:
    // nullptr uninstalls. The caller keeps the service alive while it is installed.
    static void Install(IVibration* service) { installed = service; }
    static IVibration* Installed() { return installed; }

    static void Vibrate(VibrationType type) {
        if (installed != nullptr) installed->Vibrate(type);
    }

private:
    static inline IVibration* installed = nullptr;
};

}  // namespace gr
