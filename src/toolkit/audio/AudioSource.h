#pragma once

// AudioSource: plays one clip at a time through the installed AudioOutput. AudioListener: the scene's ears;
// disabling it mutes everything (the master switch). AudioMixer: the exposed volume parameters of the
// sound-effect and music groups.
//
//   auto* source = go->AddComponent<AudioSource>();
//   source->clip = clip;  source->outputAudioMixerGroup = "SFX";
//   source->Play();
//   if (!source->isPlaying()) ...
//
// Without an output installed a source plays silently: isPlaying() stays true for the clip's length (in
// real time, divided by the pitch) unless it loops, so objects waiting for their sound still go away.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/AudioOutput.h"
#include "platform/engine/Component.h"

namespace gr {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    std::string outputAudioMixerGroup;
    float spatialBlend = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // plays when enabled, if it has a clip

    // Restarts from the beginning when already playing. Nothing plays without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;

    float volume() const { return volumeValue; }
    void SetVolume(float value);  // clamped to 0...1
    float pitch() const { return pitchValue; }
    void SetPitch(float value);

    VoiceId Voice() const { return voice; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId voice = 0;
    bool playing = false;    // asked to play and not stopped
    double silentEnd = 0.0;  // unscaled time a silent (no output) play ends
    float volumeValue = 1.0f;
    float pitchValue = 1.0f;
};

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Exposed parameters, declared once with their starting value. Values go to the installed output.
class AudioMixer {
public:
    void Expose(std::string parameter, float value = 0.0f);
    // False (and nothing changes) for a parameter that was never exposed.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;

private:
    std::map<std::string, float, std::less<>> parameters;
};

}  // namespace gr
