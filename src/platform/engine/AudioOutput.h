#pragma once

// The sound device as the toolkit's audio components (AudioSource, AudioManager) see it: voices (one clip
// playing with a volume, a pitch and a mixer group), the mixer's exposed volume parameters in dB, and the
// listener's on/off switch. The device back end is platform/os's OpenALAudioOutput, which the window and the
// page install when there is a device. Without one (headless runs, no sound card), sources play silently for
// their clip's length, so game code behaves the same everywhere.
//
//   AudioOutput::Install(&deviceOutput);    // the app, once; nullptr uninstalls
//   RecordingAudioOutput out;  AudioOutput::Install(&out);   // tests: see what was asked

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

// Decoded sound: interleaved 16-bit frames.
struct AudioSamples {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> data;  // frames x channels values
};

// A sound resource. length in seconds at pitch 1. Clips loaded from the data folder (AudioClips.h) carry
// their samples; a clip without samples has a length only (tests, silent play), and a device plays nothing
// for it.
struct AudioClip {
    std::string name;
    float length = 0.0f;
    std::shared_ptr<const AudioSamples> samples;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

using VoiceId = std::uint32_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1.0f;        // 0...1
    float pitch = 1.0f;         // playback speed factor
    float spatialBlend = 0.0f;  // 0: 2D, 1: positioned in the world
    bool loop = false;
    std::string group;  // mixer group the voice plays through; empty: the master
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    // 0 when the device cannot play it.
    virtual VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // False for a voice that ended (its clip ran out), was stopped, or never existed.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;

    // A mixer's exposed parameter (the volume of a group, in dB: 0 full, -80 and below silent).
    virtual void SetMixerParameter(std::string_view parameter, float value) = 0;
    virtual void SetListenerEnabled(bool enabled) = 0;
};

class AudioOutput {
public:
    static void Install(IAudioOutput* output) { installed = output; }
    static IAudioOutput* Installed() { return installed; }

private:
    static inline IAudioOutput* installed = nullptr;
};

}  // namespace gr
