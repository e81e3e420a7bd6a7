/*
 * Keeps audio calls as plain data in place of sound. PlayVoice adds an entry under a new id, and
 * the other voice calls look that id up to change or report its entry. Calls with an unknown id
 * change nothing, and mixer parameters keep their latest value by name.
 */
#include "platform/engine/RecordingAudioOutput.h"

namespace gr {

VoiceId RecordingAudioOutput::PlayVoice(const AudioClip& clip, const VoiceSettings& settings) {
    // Incremented before use, so the first id is 1 and ids are not reused.
    const VoiceId id = ++nextVoice;
    Voice voice;
    voice.clip = clip.name;
    voice.settings = settings;
    // Volume and pitch get their own copies, so later changes leave the starting settings
    // readable.
    voice.volume = settings.volume;
    voice.pitch = settings.pitch;
    voices.emplace(id, std::move(voice));
    return id;
}

void RecordingAudioOutput::StopVoice(VoiceId voice) {
    // The entry stays in the map, so a stopped voice can still be inspected.
    if (auto it = voices.find(voice); it != voices.end()) it->second.playing = false;
}

bool RecordingAudioOutput::IsVoicePlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
}

void RecordingAudioOutput::SetVoiceVolume(VoiceId voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

void RecordingAudioOutput::SetVoicePitch(VoiceId voice, float pitch) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.pitch = pitch;
}

void RecordingAudioOutput::SetMixerParameter(std::string_view parameter, float value) {
    parameters.insert_or_assign(std::string(parameter), value);
}

void RecordingAudioOutput::Finish(VoiceId voice) {
    StopVoice(voice);
}

int RecordingAudioOutput::PlayingCount() const {
    int count = 0;
    for (const auto& [id, voice] : voices) count += voice.playing ? 1 : 0;
    return count;
}

std::optional<float> RecordingAudioOutput::Parameter(std::string_view name) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

}  // namespace gr
