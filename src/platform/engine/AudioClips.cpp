/*
 * Finds a sound file by name, decodes it to 16-bit samples and shares the finished clip through a
 * process-wide map. Load checks the map, reads the file and passes the bytes to Decode, which
 * picks the Ogg or WAV decoder from the first four bytes, not from the extension. Both decoders
 * fill the same AudioSamples and leave a positive channel count and rate on success, which the
 * length calculation relies on.
 */
#include "platform/engine/AudioClips.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

extern "C" {
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
}

namespace gr {

namespace {

// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, AudioClipPtr, std::less<>>& Loaded() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

// Builds a little-endian number from its highest byte down: bytes 44 AC 00 00 (hex) give 0xAC44,
// or 44100. The caller must make sure that at + size lies within bytes.
std::uint32_t ReadLE(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool DecodeOgg(std::string_view bytes, AudioSamples& out, std::string* error) {
    int channels = 0;
    int rate = 0;
    short* data = nullptr;
    // The returned count is per channel, and the decoder allocates data, so both ways out below
    // must free it.
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &data);
    if (frames < 0 || data == nullptr || channels <= 0 || rate <= 0) {
        std::free(data);
        if (error) *error = "not a readable Ogg Vorbis stream";
        return false;
    }
    out.sampleRate = rate;
    out.channels = channels;
    out.data.assign(data, data + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(data);
    return true;
}

// RIFF/WAVE with a PCM "fmt " chunk of 16-bit samples; other chunks are skipped.
bool DecodeWav(std::string_view bytes, AudioSamples& out, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return fail("not a WAV file");
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = ReadLE(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Compared by subtraction because body + size could wrap with a 32-bit size_t; the loop
        // condition ensures body is not past the end.
        if (size > bytes.size() - body) return fail("WAV chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("WAV format chunk too short");
            if (ReadLE(bytes, body, 2) != 1 || ReadLE(bytes, body + 14, 2) != 16)
                return fail("WAV samples are not 16-bit PCM");
            out.channels = static_cast<int>(ReadLE(bytes, body + 2, 2));
            out.sampleRate = static_cast<int>(ReadLE(bytes, body + 4, 4));
            // A rate too large for int turns negative in the cast and is refused here too. The
            // channel check prevents a division by zero below and in Decode.
            if (out.channels <= 0 || out.sampleRate <= 0) return fail("WAV format without channels or rate");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("WAV data before its format");
            // Keeps whole frames only: 10 bytes of stereo hold 5 values, and 5 / 2 * 2 leaves 4.
            const std::size_t values =
                size / 2 / static_cast<std::size_t>(out.channels) * static_cast<std::size_t>(out.channels);
            out.data.resize(values);
            for (std::size_t i = 0; i < values; ++i)
                out.data[i] = static_cast<std::int16_t>(ReadLE(bytes, body + 2 * i, 2));
            return true;
        }
        // Chunks are padded to an even length, so a body of 5 bytes advances by 6.
        at = body + size + (size & 1);
    }
    return fail("WAV file without data");
}

}  // namespace

AudioClipPtr AudioClips::Decode(std::string name, std::string_view bytes, std::string* error) {
    auto samples = std::make_shared<AudioSamples>();
    const bool ok =
        bytes.substr(0, 4) == "OggS" ? DecodeOgg(bytes, *samples, error) : DecodeWav(bytes, *samples, error);
    if (!ok) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    const std::size_t frames = samples->data.size() / static_cast<std::size_t>(samples->channels);
    // 22050 frames at 44100 per second give 0.5. This must come before samples is moved into the
    // clip.
    clip->length = static_cast<float>(static_cast<double>(frames) / samples->sampleRate);
    clip->samples = std::move(samples);
    return clip;
}

// Only successes are kept, so a missing or bad sound is read again, and its error logged again, on
// each call.
AudioClipPtr AudioClips::Load(std::string_view name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    const std::string base = "sounds/" + std::string(name);
    const std::string path = Resources::Exists(base + ".ogg") ? base + ".ogg" : base + ".wav";
    std::string error;
    std::optional<std::string> bytes = Resources::ReadText(path, &error);
    AudioClipPtr clip;
    if (bytes) clip = Decode(std::string(name), *bytes, &error);
    if (!clip) {
        Log::Error("Sound {0} not loaded: {1}", name,
                   bytes ? Resources::FullPath(path) + ": " + error : error);
        return nullptr;
    }
    loaded.emplace(std::string(name), clip);
    return clip;
}

// Clips still held by callers stay alive through their shared pointers; a later Load makes a
// separate one.
void AudioClips::Clear() {
    Loaded().clear();
}

}  // namespace gr
