// The sound output on a real OpenAL Soft device, without a sound card: its "wave" back end mixes in real
// time into a WAV file, so the test can hear what was played. OpenAL Soft reads its configuration once per
// process, before the first device opens; this program's is set up before main().

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/engine/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/os/OpenALAudioOutput.h"

namespace gr {
namespace {

std::string TempBase() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/gr-audio-wave-" +
           std::to_string(getpid());
}

// The device writes mono 16-bit samples at the clips' rate, so frames of the output are frames of a clip.
const std::string kWavPath = TempBase() + ".wav";
const bool kConfigured = [] {
    const std::string conf = TempBase() + ".conf";
    std::ofstream(conf) << "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
                        << "[wave]\nfile = " << kWavPath << "\n";
    return setenv("ALSOFT_CONF", conf.c_str(), 1) == 0 && setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}();

// What the device wrote: the 16-bit values of its data chunk.
std::vector<std::int16_t> ReadWaveOutput() {
    std::ifstream in(kWavPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out;
    const std::size_t data = bytes.find("data");
    if (data == std::string::npos) return out;
    for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                (static_cast<unsigned char>(bytes[at + 1]) << 8)));
    return out;
}

struct Heard {
    int peak = 0;
    std::size_t span = 0;  // frames from the first to the last clearly audible one
};

Heard Listen(const std::vector<std::int16_t>& samples) {
    Heard h;
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int v = std::abs(static_cast<int>(samples[i]));
        h.peak = std::max(h.peak, v);
        if (v > 300) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first <= last) h.span = last - first + 1;
    return h;
}

struct Play {
    const char* what;
    float volume = 1.0f;
    float sfxDb = 0.0f;
    bool listener = true;
    float pitch = 1.0f;
};

// Opens the device, plays the clip once through the "SFX" group, waits for its end, closes the device.
Heard PlayOnce(const AudioClip& clip, const Play& p, float* gainSeen) {
    OpenALAudioOutput out;
    out.SetMixerParameter("SFXVolume", p.sfxDb);
    out.SetListenerEnabled(p.listener);
    if (!out.Open()) return {};
    VoiceSettings settings;
    settings.volume = p.volume;
    settings.pitch = p.pitch;
    settings.group = "SFX";
    const VoiceId voice = out.PlayVoice(clip, settings);
    EXPECT_NE(voice, 0u) << p.what;
    *gainSeen = out.VoiceGain(voice);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.IsVoicePlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(out.IsVoicePlaying(voice)) << p.what << ": the clip never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the last mixed period reaches the file
    out.Close();
    return Listen(ReadWaveOutput());
}

TEST(AudioWaveTest, VolumesGroupsListenerAndPitchReachTheMix) {
    ASSERT_TRUE(kConfigured);
    AudioClipPtr clip = AudioClips::Load("validate");
    ASSERT_NE(clip, nullptr);
    const Heard source = Listen(clip->samples->data);

    float gain = -1.0f;
    const Heard full = PlayOnce(*clip, {"full"}, &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    ASSERT_GT(full.peak, source.peak / 2) << "the clip was not heard at full volume";
    EXPECT_NEAR(static_cast<double>(full.span), static_cast<double>(source.span), 0.02 * source.span);

    struct Case {
        Play play;
        float gain;       // what OpenAL is given
        double loudness;  // peak heard, relative to the full play
        double length;    // audible span, relative to the clip's
    };
    const Case cases[] = {
        {{"half volume", 0.5f}, 0.5f, 0.5, 1.0},
        {{"group at -6 dB", 1.0f, -6.0206f}, 0.5f, 0.5, 1.0},
        {{"half volume, group at -20 dB", 0.5f, -20.0f}, 0.05f, 0.05, 1.0},
        {{"group switched off (-100 dB)", 1.0f, -100.0f}, 0.0f, 0.0, 0.0},
        {{"listener off", 1.0f, 0.0f, false}, 1.0f, 0.0, 0.0},
        {{"pitch 2", 1.0f, 0.0f, true, 2.0f}, 1.0f, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        const Heard h = PlayOnce(*clip, c.play, &gain);
        EXPECT_NEAR(gain, c.gain, 1e-4f) << c.play.what;
        EXPECT_NEAR(h.peak, c.loudness * full.peak, 0.03 * full.peak + 2) << c.play.what;
        if (c.loudness >= 0.5) {  // quieter plays fall partly under the audible threshold
            EXPECT_NEAR(static_cast<double>(h.span), c.length * source.span, 0.03 * source.span)
                << c.play.what;
        }
    }
    std::remove(kWavPath.c_str());
}

TEST(AudioWaveTest, StoppedAndLoopingVoices) {
    AudioClipPtr clip = AudioClips::Load("beep");
    ASSERT_NE(clip, nullptr);
    OpenALAudioOutput out;
    ASSERT_TRUE(out.Open());
    VoiceSettings loop;
    loop.loop = true;
    const VoiceId looping = out.PlayVoice(*clip, loop);
    const VoiceId once = out.PlayVoice(*clip, VoiceSettings{});
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, looping);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // four times the clip's length
    EXPECT_TRUE(out.IsVoicePlaying(looping));
    EXPECT_FALSE(out.IsVoicePlaying(once));
    out.StopVoice(looping);
    EXPECT_FALSE(out.IsVoicePlaying(looping));
    EXPECT_EQ(out.VoiceGain(looping), -1.0f) << "a stopped voice is gone";
    // A clip without samples (a length only) plays nothing on a device.
    EXPECT_EQ(out.PlayVoice(AudioClip{"nothing", 1.0f, nullptr}, VoiceSettings{}), 0u);
    out.Close();
    std::remove(kWavPath.c_str());
}

}  // namespace
}  // namespace gr
