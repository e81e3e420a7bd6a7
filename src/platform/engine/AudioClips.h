#pragma once

// Sound clips from the data folder's sounds/ by name: "coin" is sounds/coin.ogg (Ogg Vorbis), or
// sounds/coin.wav (16-bit PCM) when there is no .ogg. Loaded clips are kept, so every caller of one name
// shares its samples.
//
//   AudioClipPtr coin = AudioClips::Load("coin");   // nullptr, with an error logged, when missing or bad
//   source->clip = coin;
//
// Decode turns the bytes of either format into a clip; it is what Load uses, and what tests call directly.

#include <string>
#include <string_view>

#include "platform/engine/AudioOutput.h"

namespace gr {

class AudioClips {
public:
    static AudioClipPtr Load(std::string_view name);
    // Nullptr, with the reason in *error, for bytes that are neither Ogg Vorbis nor 16-bit PCM WAV.
    static AudioClipPtr Decode(std::string name, std::string_view bytes, std::string* error = nullptr);
    // Forgets the loaded clips (tests; a changed data folder).
    static void Clear();
};

}  // namespace gr
