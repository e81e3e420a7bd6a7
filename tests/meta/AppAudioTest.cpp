/*
 * Checks music tracks and sound effects by what reaches a recording output in place of a sound
 * device. The tests drive AudioManager, SFX and SFXInstance, let time pass with Scene::Tick, then
 * read the recorded voices, pitches, volumes and mixer parameters. The output is installed
 * process-wide but owned by the test, which removes it at the end; the fixtures destroy their
 * scene first, while it is still installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RecordingAudioOutput.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/AudioSource.h"
#include "toolkit/audio/SFX.h"

namespace gr {
namespace {

// The length is in seconds. It decides when a sound ends if no output is installed, as the
// SilentAudio tests show.
AudioClipPtr Clip(const char* name, float length = 2.0f) {
    return std::make_shared<AudioClip>(AudioClip{name, length, nullptr});
}

// Sets up a manager, a mixer with two exposed volumes, a listener and three looping tracks that
// are silent until a test starts them.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioOutput::Install(&output);
        scene = std::make_unique<Scene>();
        GameObject* root = scene->CreateObject("Audio");
        manager = root->AddComponent<AudioManager>();
        // The mixer accepts a value only for an exposed name, so both are exposed before the
        // manager is given the names.
        mixer.Expose("SFXVolume");
        mixer.Expose("MusicVolume");
        manager->mixer = &mixer;
        manager->sfxVolumeParamName = "SFXVolume";
        manager->musicVolumeParamName = "MusicVolume";
        listener = root->AddComponent<AudioListener>();
        manager->listener = listener;
        a = Track("A");
        b = Track("B");
        c = Track("C");
    }
    void TearDown() override {
        // The scene goes while the output is still installed, so that sources still playing can
        // stop their voices on it.
        scene.reset();
        AudioOutput::Install(nullptr);
    }

    AudioSource* Track(const char* name) {
        auto* source = scene->CreateObject(name)->AddComponent<AudioSource>();
        // Nothing may start by itself: the tests count playing voices and expect only what the
        // manager started.
        source->playOnAwake = false;
        source->loop = true;
        source->clip = Clip(name, 60.0f);
        return source;
    }
    // Looks the voice up with at(), which throws if the source has none, so the track must have
    // been played first.
    const RecordingAudioOutput::Voice& VoiceOf(const AudioSource* s) { return output.voices.at(s->Voice()); }

    RecordingAudioOutput output;
    AudioMixer mixer;
    std::unique_ptr<Scene> scene;
    // This and the pointers below are owned by the scene and dangle once it is reset.
    AudioManager* manager = nullptr;
    AudioListener* listener = nullptr;
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
    AudioSource* c = nullptr;
};

TEST_F(AudioTest, GroupSwitchesSetTheMixerVolumesInDecibels) {
    manager->SetSFXEnabled(false);
    // Off is -100 dB and on is 0 dB. The value has to arrive both at the output and in the mixer's
    // own copy.
    EXPECT_EQ(output.Parameter("SFXVolume"), -100.0f);
    EXPECT_EQ(mixer.GetFloat("SFXVolume"), -100.0f);
    manager->SetMusicEnabled(false);
    manager->SetSFXEnabled(true);
    EXPECT_EQ(output.Parameter("SFXVolume"), 0.0f);
    EXPECT_EQ(output.Parameter("MusicVolume"), -100.0f);

    // The first argument is the master switch, which acts on the listener and not on a mixer
    // volume. The music comes back to 0 dB although the master is off.
    manager->Setup(false, true, true);
    EXPECT_EQ(output.listenerEnabled, false);
    EXPECT_EQ(output.Parameter("MusicVolume"), 0.0f);
    manager->SetMasterEnabled(true);
    EXPECT_EQ(output.listenerEnabled, true);

    // An authored name the mixer does not expose changes nothing.
    EXPECT_FALSE(mixer.SetFloat("Voices", -100.0f));
    EXPECT_FALSE(output.Parameter("Voices").has_value());
}

TEST_F(AudioTest, PlayMusicStopsTheCurrentAndPlaysAtFullVolume) {
    manager->PlayMusic(a);
    // Lowered beforehand, so that the full volume read below must have been set by PlayMusic.
    b->SetVolume(0.3f);
    manager->PlayMusic(b);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(VoiceOf(b).volume, 1.0f);
    EXPECT_EQ(manager->CurrentMusic(), b);
    manager->StopCurrentMusic();
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(manager->CurrentMusic(), nullptr);
}

// Volumes are set at the end of each frame from the game seconds gone since the start.
TEST_F(AudioTest, CrossFadeRampsBothTracksThenStopsTheOldOne) {
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 1.0f);
    // The new track counts as current from the start of the fade, not from its end.
    EXPECT_EQ(manager->CurrentMusic(), b);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(a->volume(), 1.0f);
    EXPECT_FLOAT_EQ(b->volume(), 0.0f);

    // For a 1 s fade the old track has 1 - t and the new one t: after one tick of 0.25 s that is
    // 0.75 and 0.25. Quarters add up exactly in floating point, so the fourth tick lands on t = 1.
    const std::vector<std::pair<float, float>> expected = {{0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}};
    for (const auto& [oldVolume, newVolume] : expected) {
        scene->Tick(0.25f);
        EXPECT_FLOAT_EQ(VoiceOf(a).volume, oldVolume);
        EXPECT_FLOAT_EQ(VoiceOf(b).volume, newVolume);
        EXPECT_TRUE(a->isPlaying());
    }
    scene->Tick(0.25f);  // t = 1: over
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // The tick that reaches the end only stops the old track, so the new one stays at the level of
    // the last frame before it.
    EXPECT_FLOAT_EQ(b->volume(), 0.75f);  // the last volume set, not raised to 1
    EXPECT_FALSE(manager->CrossFadeRunning());
}

TEST_F(AudioTest, CrossFadeOfNoDurationStopsTheOldTrackAtOnce) {
    manager->PlayMusic(a);
    b->SetVolume(0.4f);
    manager->CrossFadeMusic(b, 0.0f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // With no duration there is no ramp and the volume is not touched, whereas PlayMusic would
    // have set it to 1.
    EXPECT_FLOAT_EQ(b->volume(), 0.4f);
}

TEST_F(AudioTest, StopCrossFadeFreezesBothTracks) {
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 1.0f);
    scene->Tick(0.25f);
    manager->StopCrossFade();
    scene->Tick(0.25f);
    // Goes well past the moment the 1 s fade would have ended, which would have stopped the old
    // track and changed the volumes.
    scene->Tick(2.0f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->volume(), 0.75f);
    EXPECT_FLOAT_EQ(b->volume(), 0.25f);
}

// A track being faded out must not be left playing, untracked, when the music changes again.
TEST_F(AudioTest, InterruptedCrossFadeStopsTheTrackItWasFadingOut) {
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 1.0f);
    scene->Tick(0.25f);
    // The fade has two tracks playing. Both must stop, the incoming one as well as the outgoing
    // one.
    manager->PlayMusic(c);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(output.PlayingCount(), 1);

    manager->CrossFadeMusic(a, 1.0f);  // c -> a
    scene->Tick(0.25f);
    manager->CrossFadeMusic(b, 1.0f);  // a -> b: c, still fading, goes
    EXPECT_FALSE(c->isPlaying());
    // Four quarters complete the 1 s fade from a to b, which leaves b alone.
    for (int i = 0; i < 4; ++i) scene->Tick(0.25f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(output.PlayingCount(), 1);

    // Frozen by StopCrossFade, then a new track: the frozen old one goes too.
    manager->CrossFadeMusic(c, 1.0f);
    scene->Tick(0.25f);
    manager->StopCrossFade();
    // After StopCrossFade the manager still has to remember the frozen outgoing track. Here b
    // stands at 0.75 and c at 0.25, and both must stop before a plays alone.
    manager->PlayMusic(a);
    EXPECT_EQ(output.PlayingCount(), 1);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioTest, CrossFadeIntoTheCurrentTrackKeepsItPlaying) {
    manager->PlayMusic(a);
    // The old and the new track are the same source here, so stopping the old one at the end of
    // the fade would silence the current music. The four ticks make 1 s, past the 0.5 s fade.
    manager->CrossFadeMusic(a, 0.5f);
    for (int i = 0; i < 4; ++i) scene->Tick(0.25f);
    EXPECT_TRUE(a->isPlaying());
}

TEST(PitchScales, StepsAndPitch) {
    struct Case {
        std::span<const int> scale;
        int count;
        int steps;
    };
    // The steps are semitones. In majorScale seven notes make an octave of 12, so count 7 gives 12
    // and count 8 gives 12 + 2 = 14. majorScaleLoop sinks by 2 with each seven notes: 7 gives -2
    // and 14 gives -4.
    const std::vector<Case> cases = {
        {SFXInstance::majorScale, 7, 12},
        {SFXInstance::majorScale, 8, 14},
        {SFXInstance::majorScale, 0, 0},
        {SFXInstance::majorScaleLoop, 7, -2},
        {SFXInstance::majorScaleLoop, 14, -4},
        {SFXInstance::majorScaleMirrored, 14, 0},
        {SFXInstance::majorScaleMirrored, 8, 11},
        {SFXInstance::test, 10, 0},
        {SFXInstance::test, 4, 0},
        {SFXInstance::test, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SFXInstance::ScaleSteps(c.scale, c.count), c.steps);
    }

    RecordingAudioOutput output;
    AudioOutput::Install(&output);
    Scene scene;
    GameObject* go = scene.CreateObject("Coin");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Clip("coin");
    // Played before any pitch change, so there is a voice on which the new pitch can be read.
    source->Play();
    auto* instance = go->AddComponent<SFXInstance>();
    EXPECT_EQ(instance->audioSource.Get(), source);  // its own object's source
    // Each semitone multiplies the pitch by 1.06, so twelve give 2.0122, slightly more than the 2
    // of an exact octave.
    instance->RisingPitchShiftingScale(SFXInstance::majorScale, 7);
    EXPECT_NEAR(source->pitch(), 2.0122f, 1e-4f);  // 1.06^12
    EXPECT_NEAR(output.voices.at(source->Voice()).pitch, 2.0122f, 1e-4f);
    instance->RisingPitchShiftingScale(SFXInstance::majorScaleLoop, 7);
    EXPECT_NEAR(source->pitch(), 1.0f / (1.06f * 1.06f), 1e-5f);
    // The pitch is set from 1 each time and does not build on the previous one: one semitone gives
    // 1.06, not 1.06 times the 0.89 left by the line above.
    instance->RisingPitchShiftingSemiTone(1);
    EXPECT_FLOAT_EQ(source->pitch(), 1.06f);
    AudioOutput::Install(nullptr);
}

class SFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioOutput::Install(&output);
        scene = std::make_unique<Scene>();
        parent = scene->CreateObject("Parent")->transform();
        // Away from the origin, so a sound placed at the world origin would show a local x of -3
        // instead of 0.
        parent->SetLocalPosition({3.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        scene.reset();
        AudioOutput::Install(nullptr);
    }
    RecordingAudioOutput output;
    std::unique_ptr<Scene> scene;
    Transform* parent = nullptr;
};

TEST_F(SFXTest, NothingToPlay) {
    SFX none;
    // With neither a clip nor a template Play returns null and starts no voice, so callers have to
    // check the result.
    EXPECT_EQ(none.Play(parent), nullptr);
    EXPECT_TRUE(output.voices.empty());
}

TEST_F(SFXTest, AClipPlaysOnA2DSourceUnderTheParentAndGoesWhenItEnds) {
    SFX sfx;
    sfx.clip = Clip("coin");
    sfx.group = "SFX";
    SFXInstance* instance = sfx.Play(parent);
    ASSERT_NE(instance, nullptr);
    GameObject* object = instance->gameObject();
    EXPECT_EQ(object->name(), "SFX_coin");
    EXPECT_EQ(object->transform()->parent(), parent);
    EXPECT_EQ(object->transform()->localPosition(), glm::vec3(0.0f));
    AudioSource* source = instance->audioSource.Get();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(output.voices.size(), 1u);  // played once, not twice
    const RecordingAudioOutput::Voice& voice = output.voices.at(source->Voice());
    EXPECT_EQ(voice.clip, "coin");
    EXPECT_EQ(voice.settings.group, "SFX");
    EXPECT_EQ(voice.settings.spatialBlend, 0.0f);
    EXPECT_TRUE(instance->autoDestroyOnEnd);

    // The Ref turns false when the object is destroyed. The raw pointers taken above do not, and
    // must not be used after that.
    Ref<GameObject> ref(object);
    scene->Tick(1.0f / 60.0f);
    EXPECT_TRUE(ref);  // still playing
    // The recording output ends a voice when told to. The sound's object is removed by the next
    // tick, not by this call.
    output.Finish(source->Voice());
    scene->Tick(1.0f / 60.0f);  // the next frame sees it ended
    EXPECT_FALSE(ref);
}

TEST_F(SFXTest, ATemplateWithoutClipIsNamedNoclip) {
    scene->templates().Register("Beep", [](Scene& s, Transform* p) {
        GameObject* go = s.CreateObject("Beep", p);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        // Play must respect this setting of the template, while a sound made from a bare clip has
        // it on.
        go->AddComponent<SFXInstance>()->autoDestroyOnEnd = false;
        return go;
    });
    SFX sfx;
    sfx.customPrefab = "Beep";
    SFXInstance* instance = sfx.Play(parent);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject()->name(), "SFX_noclip");
    EXPECT_FALSE(instance->autoDestroyOnEnd);

    // With a clip, the description's clip replaces the template's.
    sfx.clip = Clip("beep");
    // Each Play builds a new object from the template, so the first sound stays as it was.
    SFXInstance* second = sfx.Play(parent);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->name(), "SFX_beep");
    Ref<GameObject> kept(instance->gameObject());
    scene->Tick(1.0f);
    EXPECT_TRUE(kept);  // not auto-destroyed
}

TEST_F(SFXTest, DisablingAnAutoDestroyingSoundRemovesIt) {
    SFX sfx;
    sfx.clip = Clip("coin");
    SFXInstance* instance = sfx.Play(parent);
    ASSERT_NE(instance, nullptr);
    Ref<GameObject> ref(instance->gameObject());
    // A disabled sound will not play to its end, so disabling it has to stop the voice and let the
    // object go.
    instance->gameObject()->SetActive(false);
    scene->Tick(1.0f / 60.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(output.PlayingCount(), 0);
}

TEST(SilentAudio, WithoutOutputASoundLastsItsClipLength) {
    AudioOutput::Install(nullptr);
    Scene scene;
    SFX sfx;
    sfx.clip = Clip("whoosh", 0.5f);
    SFXInstance* instance = sfx.Play(nullptr);
    ASSERT_NE(instance, nullptr);
    Ref<GameObject> ref(instance->gameObject());
    scene.Tick(0.25f);
    EXPECT_TRUE(ref);
    // The time adds up to 0.55 s, past the clip's 0.5 s. At 0.25 s the sound was still there.
    scene.Tick(0.3f);
    EXPECT_FALSE(ref);
}

TEST(SilentAudio, SceneTeardownWithLiveSounds) {
    RecordingAudioOutput output;
    AudioOutput::Install(&output);
    {
        Scene scene;
        SFX sfx;
        sfx.clip = Clip("coin");
        for (int i = 0; i < 3; ++i) ASSERT_NE(sfx.Play(nullptr), nullptr);
        scene.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(output.PlayingCount(), 0);
    AudioOutput::Install(nullptr);
}

}  // namespace
}  // namespace gr
