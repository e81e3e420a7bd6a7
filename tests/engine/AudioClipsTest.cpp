/*
 * Feeds the sound decoder WAV bytes built in memory, damaged input and the game's own sound files,
 * and compares samples, lengths and error texts. MakeWav supplies the in-memory input, and Rms
 * measures loudness where exact samples are not known. Decode hands its failure reason back
 * through a string, while Load reports to the log, so the tests that load by name watch a
 * LogCapture instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {
namespace {

// A RIFF/WAVE file of 16-bit samples, with an extra chunk before the data as some writers put one.
std::string MakeWav(int channels, int rate, const std::vector<std::int16_t>& samples, int bits = 16) {
    std::string out;
    // WAV integers are little-endian. Shifting writes the low byte first whatever the host's byte
    // order: 8000, or 0x1F40, goes out as 40 1F 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    u32(0);  // readers do not need the size
    out += "WAVEfmt ";
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    // The bits argument changes only the header. Samples are still written as two bytes each,
    // which is enough for a case that must be refused for its declared depth.
    u16(static_cast<std::uint32_t>(bits));
    out += "LIST";
    // The declared size leaves out the padding byte: 3 is stated but 4 bytes follow. A reader that
    // ignored the padding would look for the next chunk one byte too early.
    u32(3);
    out += "abc";
    out.push_back('\0');  // odd chunk sizes are padded
    out += "data";
    u32(static_cast<std::uint32_t>(samples.size() * 2));
    // Casting to unsigned 16-bit first keeps the bit pattern, so -1 is written as FF FF.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

// Root mean square of the sample values: a signal alternating between 1000 and -1000 gives 1000.
// Empty data returns 0 instead of dividing by zero.
double Rms(const AudioSamples& s) {
    double sum = 0.0;
    for (std::int16_t v : s.data) sum += static_cast<double>(v) * v;
    return s.data.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.data.size()));
}

TEST(AudioClipsTest, WavSamplesComeBackExactly) {
    // Both ends of the 16-bit range and small negative values are included, so a sign, scaling or
    // clamping error would show.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    std::string error;
    AudioClipPtr clip = AudioClips::Decode("stereo", MakeWav(2, 8000, samples), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "stereo");
    ASSERT_NE(clip->samples, nullptr);
    EXPECT_EQ(clip->samples->channels, 2);
    EXPECT_EQ(clip->samples->sampleRate, 8000);
    EXPECT_EQ(clip->samples->data, samples);
    EXPECT_FLOAT_EQ(clip->length, 4.0f / 8000.0f);  // 8 values, 2 channels: 4 frames
}

TEST(AudioClipsTest, UnreadableBytesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Only the Ogg signature is right and the rest is zeros, so the expected reason is the Ogg one
    // rather than "not a WAV file".
    std::string oggCut = "OggS";
    oggCut += std::string(40, '\0');
    const Case cases[] = {
        {"empty", "", "not a WAV file"},
        {"text", "hello, not a sound at all", "not a WAV file"},
        {"8-bit WAV", MakeWav(1, 8000, {1, 2}, 8), "WAV samples are not 16-bit PCM"},
        {"cut Ogg", oggCut, "not a readable Ogg Vorbis stream"},
        {"WAV cut inside a chunk", MakeWav(1, 8000, {1, 2, 3, 4}).substr(0, 60),
         "WAV chunk runs past the end of the file"},
    };
    // The cut WAV works out like this: 56 bytes come before the samples and four samples add 8,
    // making 64. Keeping 60 leaves 4 data bytes where the chunk header promises 8.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClips::Decode("bad", c.bytes, &error), nullptr) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

// Every sound the game plays, as tools/make-sounds.mjs writes it: an Ogg Vorbis file that decodes to mono
// 22050 Hz samples of about the length it was made with, and not silence.
TEST(AudioClipsTest, TheGamesSoundsDecode) {
    struct Case {
        const char* name;
        float seconds;
    };
    const Case cases[] = {
        {"coin", 0.22f},        {"coin_done", 0.45f},   {"pickup", 0.28f},      {"beep", 0.09f},
        {"validate", 0.32f},    {"circle_reach", 0.4f}, {"elimination", 0.65f}, {"flag", 0.3f},
        {"tap", 0.06f},         {"victory", 1.5f},      {"defeat", 1.4f},       {"gacha_hop", 0.08f},
        {"gacha_reveal", 1.1f}, {"click", 0.045f},      {"music", 8.0f},        {"music_battle", 6.4f},
        {"guide", 0.1f},
    };
    AudioClips::Clear();
    LogCapture log;
    for (const Case& c : cases) {
        AudioClipPtr clip = AudioClips::Load(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name, c.name);
        ASSERT_NE(clip->samples, nullptr);
        EXPECT_EQ(clip->samples->channels, 1) << c.name;
        EXPECT_EQ(clip->samples->sampleRate, 22050) << c.name;
        // At 22050 Hz the 0.002 s tolerance is about 44 samples.
        EXPECT_NEAR(clip->length, c.seconds, 0.002f) << c.name;
        EXPECT_GT(Rms(*clip->samples), 1000.0) << c.name;  // well above the encoder's noise floor
        // This compares pointers, so the second load must return the very same clip and not an
        // equal copy.
        EXPECT_EQ(AudioClips::Load(c.name), clip) << c.name << ": loaded once, then shared";
    }
    // Covers every level, so even a warning during a successful load fails the test.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioClipsTest, AMissingSoundIsAnErrorNamingTheFile) {
    LogCapture log;
    EXPECT_EQ(AudioClips::Load("no_such_sound"), nullptr);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Stops the test unless there is exactly one error, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sound no_such_sound not loaded: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("sounds/no_such_sound.wav: "), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace gr
