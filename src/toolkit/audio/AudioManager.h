#pragma once

// AudioManager: the sound-effect and music switches (mixer volumes at 0 dB or -100 dB), the master switch
// (the listener), and the music: one current track, changed at once or cross-faded.
//
//   auto* audio = go->AddComponent<AudioManager>();
//   audio->mixer = &mixer;  audio->listener = listener;              // authored
//   audio->sfxVolumeParamName = "SFXVolume";  audio->musicVolumeParamName = "MusicVolume";
//   audio->Setup(true, settings.AudioEnabled(), settings.AudioEnabled());
//   audio->CrossFadeMusic(menuTrack, 1.5f);
//
// Cross-fade over d seconds: the new track starts at once and becomes the current music; each frame, at its
// end, the old track is at 1 - t/d and the new one at t/d (t the game seconds since the start); at t >= d
// the old track stops, and the new one keeps the last volume set (so with d = 0 the old one stops at once
// and the new one keeps the volume it had).
//
// A cross-fade interrupted by PlayMusic or another CrossFadeMusic would leave the track it was fading out
// playing, untracked, for ever: that track is stopped first (StopCrossFade alone freezes both where they
// are, and the next music change stops the frozen one).

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "toolkit/audio/AudioSource.h"

namespace gr {

class AudioManager : public Component {
public:
    static constexpr float kEnabledDb = 0.0f;
    static constexpr float kDisabledDb = -100.0f;

    AudioMixer* mixer = nullptr;  // outlives the manager
    Ref<AudioListener> listener;
    std::string sfxVolumeParamName;
    std::string musicVolumeParamName;

    void SetGroupEnabled(std::string_view paramName, bool enabled);
    void SetSFXEnabled(bool enabled) { SetGroupEnabled(sfxVolumeParamName, enabled); }
    void SetMusicEnabled(bool enabled) { SetGroupEnabled(musicVolumeParamName, enabled); }
    void SetMasterEnabled(bool enabled);
    void Setup(bool master, bool sfx, bool music);

    void PlayMusic(AudioSource* source);
    void StopCurrentMusic();
    void CrossFadeMusic(AudioSource* newSource, float duration);
    void StopCrossFade();

    AudioSource* CurrentMusic() const { return currentMusic.Get(); }
    bool CrossFadeRunning() const { return crossFade.IsRunning(); }

private:
    void StopFadingOut(const AudioSource* keep);
    Routine CrossFade(Ref<AudioSource> previous, Ref<AudioSource> next, float duration);

    Ref<AudioSource> currentMusic;
    Ref<AudioSource> fadingOut;  // the track the last cross-fade was taking away, until it stops it
    RoutineHandle crossFade;
};

}  // namespace gr
