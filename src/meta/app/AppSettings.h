#pragma once

// AppSettings: the player's audio and vibration switches, kept in the saved record and applied to the audio
// manager and the haptics. One shared instance (AppSettings::Instance()); a second one only warns.
//
//   auto* settings = go->AddComponent<AppSettings>(&saves, audioManager);   // Init() runs at creation
//   settings->SetVibrationsEnabled(false);                                   // applied and saved
//
// Init(): VibrationManager::Enabled = the saved vibration switch; with an audio manager, its sound-effect and
// music groups both follow the saved audio switch. Setting a switch applies it, stores it and saves.

#include "platform/engine/Ref.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class AudioManager;
class SavedDataController;

class AppSettings : public UniqueInstance<AppSettings> {
public:
    AppSettings() = default;
    // The saved-data controller must outlive the settings; the audio manager may be absent.
    explicit AppSettings(SavedDataController* savedDataController, AudioManager* audioManager = nullptr);

    SavedDataController* savedDataController = nullptr;
    Ref<AudioManager> audioManager;

    void Init();

    bool VibrationsEnabled() const;
    void SetVibrationsEnabled(bool value);
    bool AudioEnabled() const;
    void SetAudioEnabled(bool value);

protected:
    void OnCreate() override { Init(); }
};

}  // namespace gr
