#pragma once

// The sound device through OpenAL: OpenAL Soft natively, Emscripten's OpenAL over Web Audio on the web.
//
//   static OpenALAudioOutput audio;
//   AudioOutput::Install(&audio);   // unopened: keeps mixer values and the listener switch, plays nothing
//   audio.OpenAndInstall();         // no device: one warning, uninstalled, the game's sources play silently
//
// Each voice is one OpenAL source playing its clip's samples (one buffer per clip, made on its first play and
// kept while the output is open). A voice's gain is its volume times its group's volume; a group's volume is
// the mixer parameter named after it plus "Volume" ("SFX" -> "SFXVolume"), in dB: 0 is full, -80 and below
// silent. A voice without a group plays at its volume alone. The listener switch sets the listener's gain to
// 1 or 0. Every voice plays 2D (at the listener): the game's sounds are all interface and match sounds.
//
// Mixer values and the listener switch given before Open are kept and apply once it opens. Finished voices
// give their source back on the next PlayVoice; a voice that ended reads as not playing.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AudioOutput.h"

namespace gr {

class OpenALAudioOutput final : public IAudioOutput {
public:
    OpenALAudioOutput() = default;
    ~OpenALAudioOutput() override;
    OpenALAudioOutput(const OpenALAudioOutput&) = delete;
    OpenALAudioOutput& operator=(const OpenALAudioOutput&) = delete;

    // The default device; false, with one warning logged, when there is none or it has no context. Until
    // it succeeds every call below does nothing and PlayVoice returns 0.
    bool Open();
    // Open, then the installed AudioOutput; without a device, not installed (uninstalled if it was). Close
    // (or destroying it) uninstalls it.
    bool OpenAndInstall();
    void Close();
    bool IsOpen() const { return context != nullptr; }

    VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetMixerParameter(std::string_view parameter, float value) override;
    void SetListenerEnabled(bool enabled) override;

    // The gain a dB value stands for: 10^(dB/20), 0 at -80 dB and below, at most 1.
    static float GainFromDb(float db);
    // What OpenAL is given for a voice (tests): its gain, or -1 for no such voice.
    float VoiceGain(VoiceId voice) const;

private:
    struct Voice {
        unsigned source = 0;
        float volume = 1.0f;
        std::string group;
    };

    unsigned BufferFor(const AudioClip& clip);
    float GroupGain(const std::string& group) const;
    void ApplyGain(const Voice& voice);
    void ReleaseFinished();

    void* device = nullptr;   // ALCdevice*
    void* context = nullptr;  // ALCcontext*
    struct Buffer {
        std::shared_ptr<const AudioSamples> samples;  // kept, so that the address stays this clip's
        unsigned id = 0;
    };
    std::map<const AudioSamples*, Buffer> buffers;
    std::map<VoiceId, Voice> voices;
    std::map<std::string, float, std::less<>> parameters;  // dB
    bool listenerOn = true;
    VoiceId nextVoice = 0;
};

}  // namespace gr
