#pragma once

// An audio output that plays nothing and remembers everything: the voices with their clip, group, volume
// and pitch, the mixer parameters and the listener switch. A voice plays until it is stopped or the test
// ends it with Finish (its clip "ran out").
//
//   RecordingAudioOutput out;  AudioOutput::Install(&out);
//   source->Play();
//   EXPECT_EQ(out.voices.at(source->Voice()).volume, 1.0f);
//   out.Finish(source->Voice());

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/AudioOutput.h"

namespace gr {

class RecordingAudioOutput final : public IAudioOutput {
public:
    struct Voice {
        std::string clip;
        VoiceSettings settings;
        bool playing = true;
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetMixerParameter(std::string_view parameter, float value) override;
    void SetListenerEnabled(bool enabled) override { listenerEnabled = enabled; }

    // The voice's clip ends by itself.
    void Finish(VoiceId voice);
    int PlayingCount() const;
    std::optional<float> Parameter(std::string_view name) const;

    std::map<VoiceId, Voice> voices;
    std::map<std::string, float, std::less<>> parameters;
    std::optional<bool> listenerEnabled;  // unset until first switched

private:
    VoiceId nextVoice = 0;
};

}  // namespace gr
