/*
 * Plays clips through OpenAL, keeping one source per voice and one shared buffer per set of
 * samples. PlayVoice first frees the sources that have stopped, then finds or uploads the buffer,
 * sets up a source and files it under a new id, by which the other voice calls look it up. Mixer
 * parameters and the listener switch are stored whether or not the device is open, and gains are
 * recomputed from them. Close deletes the OpenAL objects but keeps those stored settings for a
 * later Open.
 */
#include "platform/os/OpenALAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace gr {

namespace {

constexpr float kSilentDb = -80.0f;
constexpr float kMinPitch = 0.01f;  // OpenAL refuses a pitch of 0 or below

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

}  // namespace

OpenALAudioOutput::~OpenALAudioOutput() {
    Close();
}

bool OpenALAudioOutput::Open() {
    if (IsOpen()) return true;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (d == nullptr) {
        Log::Warning("No sound device: the game plays silently");
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (c == nullptr || alcMakeContextCurrent(c) != ALC_TRUE) {
        // Each failure undoes what was already acquired, the context before its device.
        if (c != nullptr) alcDestroyContext(c);
        alcCloseDevice(d);
        Log::Warning("The sound device has no context: the game plays silently");
        return false;
    }
    // The members are set only after every step has succeeded, so IsOpen, which tests context,
    // stays false after a failed attempt.
    device = d;
    context = c;
    // Applies a listener switch that was set while the output was closed.
    alListenerf(AL_GAIN, listenerOn ? 1.0f : 0.0f);
    return true;
}

bool OpenALAudioOutput::OpenAndInstall() {
    const bool open = Open();
    if (open)
        AudioOutput::Install(this);
    else if (AudioOutput::Installed() == this)
        AudioOutput::Install(nullptr);
    return open;
}

void OpenALAudioOutput::Close() {
    // Comes before the IsOpen test because an output can be installed without having been opened.
    if (AudioOutput::Installed() == this) AudioOutput::Install(nullptr);
    if (!IsOpen()) return;
    // Sources go first, since OpenAL refuses to delete a buffer still attached to one. Both need
    // the context current, so it is released and destroyed only afterwards, and the device is
    // closed last.
    for (auto& [id, voice] : voices) alDeleteSources(1, &voice.source);
    voices.clear();
    for (auto& [key, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context));
    alcCloseDevice(AsDevice(device));
    context = nullptr;
    device = nullptr;
}

float OpenALAudioOutput::GainFromDb(float db) {
    if (!(db > kSilentDb)) return 0.0f;  // NaN too
    // -20 dB gives 0.1 and 0 dB gives 1; positive values are capped at 1.
    return std::min(1.0f, std::pow(10.0f, db / 20.0f));
}

unsigned OpenALAudioOutput::BufferFor(const AudioClip& clip) {
    const AudioSamples* samples = clip.samples.get();
    if (samples == nullptr || samples->data.empty() || (samples->channels != 1 && samples->channels != 2))
        return 0;
    // Clips that share the same samples object share one buffer. The stored shared_ptr keeps that
    // object alive, so its address cannot be reused by other samples while it is a key.
    if (auto it = buffers.find(samples); it != buffers.end()) return it->second.id;
    ALuint id = 0;
    // Clears any earlier error, so that the checks below report only the calls made here.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, samples->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples->data.data(),
                 static_cast<ALsizei>(samples->data.size() * sizeof(std::int16_t)), samples->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers.emplace(samples, Buffer{clip.samples, id});
    return id;
}

void OpenALAudioOutput::ReleaseFinished() {
    for (auto it = voices.begin(); it != voices.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // Only stopped sources are freed. A looping voice does not stop by itself and holds its
        // source until StopVoice or Close.
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

VoiceId OpenALAudioOutput::PlayVoice(const AudioClip& clip, const VoiceSettings& settings) {
    if (!IsOpen()) return 0;
    ReleaseFinished();
    const unsigned buffer = BufferFor(clip);
    if (buffer == 0) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound is dropped
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A zero offset relative to the listener keeps the voice at the listener's position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, std::max(kMinPitch, settings.pitch));
    Voice voice{source, std::clamp(settings.volume, 0.0f, 1.0f), settings.group};
    // The gain is set before playback starts, so the first samples are not heard at the default
    // volume.
    ApplyGain(voice);
    alSourcePlay(source);
    // Skips 0 if the counter wraps, because PlayVoice returns 0 for failure.
    if (++nextVoice == 0) ++nextVoice;
    voices.emplace(nextVoice, std::move(voice));
    return nextVoice;
}

void OpenALAudioOutput::StopVoice(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices.erase(it);
}

bool OpenALAudioOutput::IsVoicePlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenALAudioOutput::SetVoiceVolume(VoiceId voice, float volume) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(it->second);
}

void OpenALAudioOutput::SetVoicePitch(VoiceId voice, float pitch) {
    auto it = voices.find(voice);
    if (it != voices.end()) alSourcef(it->second.source, AL_PITCH, std::max(kMinPitch, pitch));
}

float OpenALAudioOutput::GroupGain(const std::string& group) const {
    if (group.empty()) return 1.0f;
    // A group whose parameter was never set plays at full volume, not silently.
    auto it = parameters.find(group + "Volume");
    return it == parameters.end() ? 1.0f : GainFromDb(it->second);
}

void OpenALAudioOutput::ApplyGain(const Voice& voice) {
    // A volume of 0.5 in a group at -20 dB gives 0.5 * 0.1 = 0.05.
    alSourcef(voice.source, AL_GAIN, voice.volume * GroupGain(voice.group));
}

void OpenALAudioOutput::SetMixerParameter(std::string_view parameter, float value) {
    parameters.insert_or_assign(std::string(parameter), value);
    if (!IsOpen()) return;
    // Voices already playing follow the change at once; those in other groups are just given the
    // same gain again.
    for (const auto& [id, voice] : voices) ApplyGain(voice);
}

void OpenALAudioOutput::SetListenerEnabled(bool enabled) {
    listenerOn = enabled;
    if (IsOpen()) alListenerf(AL_GAIN, enabled ? 1.0f : 0.0f);
}

float OpenALAudioOutput::VoiceGain(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return -1.0f;
    ALfloat gain = -1.0f;
    alGetSourcef(it->second.source, AL_GAIN, &gain);
    return gain;
}

}  // namespace gr
