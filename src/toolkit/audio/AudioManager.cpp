/*
 * Switches sound groups through the mixer and the master through the listener, and keeps one
 * current music track. A music change halts the running fade, stops the track that fade was taking
 * away, and then replaces the current one.
 */
#include "toolkit/audio/AudioManager.h"

#include "platform/engine/Time.h"

namespace gr {

void AudioManager::SetGroupEnabled(std::string_view paramName, bool enabled) {
    if (mixer != nullptr) mixer->SetFloat(paramName, enabled ? kEnabledDb : kDisabledDb);
}

void AudioManager::SetMasterEnabled(bool enabled) {
    if (AudioListener* l = listener.Get()) l->SetEnabled(enabled);
}

void AudioManager::Setup(bool master, bool sfx, bool music) {
    SetMasterEnabled(master);
    SetMusicEnabled(music);
    SetSFXEnabled(sfx);
}

void AudioManager::PlayMusic(AudioSource* source) {
    StopCrossFade();
    StopFadingOut(source);
    StopCurrentMusic();
    currentMusic = Ref<AudioSource>(source);
    if (source != nullptr) {
        // An earlier fade may have left this source at a partial volume.
        source->SetVolume(1.0f);
        source->Play();
    }
}

void AudioManager::StopCurrentMusic() {
    if (AudioSource* music = currentMusic.Get()) music->Stop();
    currentMusic.Reset();
}

void AudioManager::CrossFadeMusic(AudioSource* newSource, float duration) {
    StopCrossFade();
    StopFadingOut(newSource);
    Ref<AudioSource> previous = currentMusic;
    if (previous.Get() == newSource) previous.Reset();  // fading a track into itself would stop it
    // A null newSource turns this into a fade to silence, with no current music.
    Ref<AudioSource> next(newSource);
    currentMusic = next;
    fadingOut = previous;
    crossFade = StartRoutine(CrossFade(previous, next, duration));
}

void AudioManager::StopCrossFade() {
    crossFade.Stop();
}

void AudioManager::StopFadingOut(const AudioSource* keep) {
    AudioSource* old = fadingOut.Get();
    fadingOut.Reset();
    // The track about to play may be the one fading out, so it is no longer tracked but not
    // stopped.
    if (old != nullptr && old != keep) old->Stop();
}

Routine AudioManager::CrossFade(Ref<AudioSource> previous, Ref<AudioSource> next, float duration) {
    if (AudioSource* n = next.Get()) n->Play();
    float t = 0.0f;
    while (t < duration) {
        // Both sources are looked up again each frame because either may go away during the wait.
        // With a duration of 2 and t at 0.5, the old one gets 0.75 and the new one 0.25.
        if (AudioSource* p = previous.Get()) p->SetVolume(1.0f - t / duration);
        if (AudioSource* n = next.Get()) n->SetVolume(t / duration);
        co_await Wait::EndOfFrame();
        t += Time::deltaTime();
    }
    if (AudioSource* p = previous.Get()) p->Stop();
    if (fadingOut.Get() == previous.Get()) fadingOut.Reset();
}

}  // namespace gr
