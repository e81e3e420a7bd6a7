/*
 * Drives the installed audio output for the components while keeping enough local state to answer
 * without one. A source holds a voice number from Play until Stop, with 0 meaning none; volume and
 * pitch are stored first, then passed to a live voice. The mixer likewise keeps its own values and
 * forwards changes.
 */
#include "toolkit/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace gr {

void AudioSource::Play() {
    // Without this a restart would overwrite the old voice number and leave that voice beyond the
    // reach of Stop.
    Stop();
    if (!clip) return;
    playing = true;
    if (IAudioOutput* out = AudioOutput::Installed()) {
        VoiceSettings settings;
        settings.volume = volumeValue;
        settings.pitch = pitchValue;
        settings.spatialBlend = spatialBlend;
        settings.loop = loop;
        settings.group = outputAudioMixerGroup;
        voice = out->PlayVoice(*clip, settings);
        // With no voice, isPlaying() would otherwise take the silent branch and judge by a
        // silentEnd this play never set.
        if (voice == 0) playing = false;
    } else {
        // A negative pitch counts by its size, and zero falls back to the plain length instead of
        // dividing by zero. A 3 s clip at pitch 1.5 ends after 2 s.
        const float speed = std::abs(pitchValue);
        silentEnd = Time::unscaledTimeAsDouble() + (speed > 0.0f ? static_cast<double>(clip->length) / speed
                                                                 : static_cast<double>(clip->length));
    }
}

void AudioSource::Stop() {
    if (voice != 0) {
        if (IAudioOutput* out = AudioOutput::Installed()) out->StopVoice(voice);
    }
    voice = 0;
    playing = false;
}

bool AudioSource::isPlaying() const {
    if (!playing) return false;
    if (voice != 0) {
        IAudioOutput* out = AudioOutput::Installed();
        // The playing flag stays true when a clip runs out by itself, so the output has the last
        // word.
        return out != nullptr && out->IsVoicePlaying(voice);
    }
    return loop || Time::unscaledTimeAsDouble() < silentEnd;
}

void AudioSource::SetVolume(float value) {
    volumeValue = std::clamp(value, 0.0f, 1.0f);
    if (voice != 0)
        if (IAudioOutput* out = AudioOutput::Installed()) out->SetVoiceVolume(voice, volumeValue);
}

void AudioSource::SetPitch(float value) {
    pitchValue = value;
    if (voice != 0)
        if (IAudioOutput* out = AudioOutput::Installed()) out->SetVoicePitch(voice, pitchValue);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioListener::OnEnable() {
    if (IAudioOutput* out = AudioOutput::Installed()) out->SetListenerEnabled(true);
}

void AudioListener::OnDisable() {
    if (IAudioOutput* out = AudioOutput::Installed()) out->SetListenerEnabled(false);
}

void AudioMixer::Expose(std::string parameter, float value) {
    auto [it, inserted] = parameters.insert_or_assign(std::move(parameter), value);
    (void)inserted;
    // The name is read from the map entry because the argument may have been moved into it.
    if (IAudioOutput* out = AudioOutput::Installed()) out->SetMixerParameter(it->first, value);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return false;
    it->second = value;
    if (IAudioOutput* out = AudioOutput::Installed()) out->SetMixerParameter(it->first, value);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = parameters.find(parameter);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

}  // namespace gr
