// The sound output on a machine without a sound device (this one, CI). OpenAL Soft reads its driver list
// once per process, before the first device is opened: here it is given none that exists, whatever the
// machine has, so this program always sees "no device".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/engine/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/os/OpenALAudioOutput.h"
#include "toolkit/audio/AudioSource.h"

namespace gr {
namespace {

const bool kNoDrivers = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

TEST(AudioNoDeviceTest, OneWarningThenEveryCallIsHarmless) {
    ASSERT_TRUE(kNoDrivers);
    LogCapture log;
    OpenALAudioOutput out;
    EXPECT_FALSE(out.Open());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"No sound device: the game plays silently"});
    EXPECT_EQ(log.Lines().size(), 1u);

    AudioClip clip{"beep", 0.5f, std::make_shared<AudioSamples>(AudioSamples{22050, 1, {0, 100, -100}})};
    const VoiceId voice = out.PlayVoice(clip, VoiceSettings{});
    EXPECT_EQ(voice, 0u);
    EXPECT_FALSE(out.IsVoicePlaying(voice));
    out.SetVoiceVolume(voice, 0.5f);
    out.SetVoicePitch(voice, 2.0f);
    out.StopVoice(voice);
    out.SetMixerParameter("SFXVolume", -100.0f);
    out.SetListenerEnabled(false);
    out.Close();
    EXPECT_EQ(log.Lines().size(), 1u) << "only the one warning";
}

// What the app does with it: no device, nothing installed, and sources keep their silent timing.
TEST(AudioNoDeviceTest, SourcesPlaySilentlyForTheirLength) {
    OpenALAudioOutput out;
    LogCapture log;
    AudioOutput::Install(&out);  // as the app does, while the scene is built
    EXPECT_FALSE(out.OpenAndInstall());
    ASSERT_EQ(AudioOutput::Installed(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    Scene scene;
    auto* source = scene.CreateObject("Music")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"music", 1.0f, nullptr});
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 70; ++i) scene.Tick(1.0f / 60.0f);  // a little over the clip's second
    EXPECT_FALSE(source->isPlaying());
}

// The mixer's dB values as gains: the game's two switch positions, and what lies around them.
TEST(AudioNoDeviceTest, DecibelsToGain) {
    const struct {
        float db;
        float gain;
    } cases[] = {
        {0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-79.9f, 1.0116e-4f},
        {-80.0f, 0.0f}, {-100.0f, 0.0f},  {6.0f, 1.0f},   {NAN, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(OpenALAudioOutput::GainFromDb(c.db), c.gain, 1e-5f) << c.db;
}

}  // namespace
}  // namespace gr
