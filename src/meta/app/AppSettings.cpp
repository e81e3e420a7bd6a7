/*
 * Applies the saved vibration and audio choices to the running managers, and writes changes back.
 * Init pushes the stored values out and is repeated after a data reset; the setters update the
 * manager first, then save. Without saved data, changes still take effect but are not kept.
 */
#include "meta/app/AppSettings.h"

#include "meta/save/SavedDataController.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/VibrationManager.h"

namespace gr {

AppSettings::AppSettings(SavedDataController* savedDataController, AudioManager* audioManager)
    : savedDataController(savedDataController), audioManager(audioManager) {}

void AppSettings::Init() {
    if (savedDataController == nullptr) return;
    VibrationManager::Enabled = VibrationsEnabled();
    if (AudioManager* audio = audioManager.Get()) {
        // One saved flag drives both sound effects and music.
        const bool on = AudioEnabled();
        audio->SetSFXEnabled(on);
        audio->SetMusicEnabled(on);
    }
}

bool AppSettings::VibrationsEnabled() const {
    // Without a record, the manager's live flag is the only answer.
    return savedDataController ? savedDataController->SavedData().vibrationEnabled
                               : VibrationManager::Enabled;
}

void AppSettings::SetVibrationsEnabled(bool value) {
    // Set before the null check, so the choice applies even when it can't be stored.
    VibrationManager::Enabled = value;
    if (savedDataController == nullptr) return;
    savedDataController->SavedData().vibrationEnabled = value;
    savedDataController->SaveData();
}

bool AppSettings::AudioEnabled() const {
    return savedDataController ? savedDataController->SavedData().audioEnabled : true;
}

void AppSettings::SetAudioEnabled(bool value) {
    if (AudioManager* audio = audioManager.Get()) {
        audio->SetSFXEnabled(value);
        audio->SetMusicEnabled(value);
    }
    if (savedDataController == nullptr) return;
    savedDataController->SavedData().audioEnabled = value;
    savedDataController->SaveData();
}

}  // namespace gr
