#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchTestKit.h"
#include "meta/SaveTestKit.h"
#include "meta/app/GuideMe.h"
#include "platform/engine/AudioOutput.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/RecordingAudioOutput.h"
#include "platform/engine/VibratorOutput.h"
#include "toolkit/audio/VibrationManager.h"

namespace gr {
namespace {

using testing::kFrame;

// ---- The mapping from distance to tone and rhythm
// ----------------------------------------------------------

TEST(GuideMeMapping, NearerIsHigherAndQuickerClampedAtBothEnds) {
    // From beyond the far end to the target itself, in decreasing order.
    const float degrees[] = {180.0f, 120.0f, 90.0f, 45.0f, 20.0f, 8.0f, 3.0f, 1.0f, 0.6f, 0.5f, 0.1f, 0.0f};
    for (size_t i = 1; i < std::size(degrees); ++i) {
        SCOPED_TRACE(std::to_string(degrees[i - 1]) + " -> " + std::to_string(degrees[i]));
        const bool inside = degrees[i - 1] > GuideMe::kNearDegrees && degrees[i] < GuideMe::kFarDegrees;
        if (inside) {
            EXPECT_GT(GuideMe::PitchAt(degrees[i]), GuideMe::PitchAt(degrees[i - 1]));
            EXPECT_LT(GuideMe::IntervalAt(degrees[i]), GuideMe::IntervalAt(degrees[i - 1]));
        } else {
            EXPECT_EQ(GuideMe::PitchAt(degrees[i]), GuideMe::PitchAt(degrees[i - 1]));
            EXPECT_EQ(GuideMe::IntervalAt(degrees[i]), GuideMe::IntervalAt(degrees[i - 1]));
        }
    }
    EXPECT_FLOAT_EQ(GuideMe::PitchAt(180.0f), GuideMe::kLowPitch);
    EXPECT_FLOAT_EQ(GuideMe::PitchAt(0.0f), GuideMe::kHighPitch);
    EXPECT_FLOAT_EQ(GuideMe::IntervalAt(180.0f), GuideMe::kSlowInterval);
    EXPECT_FLOAT_EQ(GuideMe::IntervalAt(0.0f), GuideMe::kFastInterval);
    // No distance to speak of is the far end, never a wild pitch.
    EXPECT_FLOAT_EQ(GuideMe::PitchAt(std::numeric_limits<float>::quiet_NaN()), GuideMe::kLowPitch);
    EXPECT_FLOAT_EQ(GuideMe::PitchAt(std::numeric_limits<float>::infinity()), GuideMe::kLowPitch);
    // The tones do not outrun the vibrations' minimum delay, so every tone keeps its pulse.
    EXPECT_GE(GuideMe::kFastInterval, 0.1f);
}

// Log of the distance: halving the distance raises the tone by the same ratio anywhere on the scale.
TEST(GuideMeMapping, EveryHalvingOfTheDistanceIsTheSameStep) {
    const float ratio = GuideMe::PitchAt(50.0f) / GuideMe::PitchAt(100.0f);
    EXPECT_GT(ratio, 1.0f);
    for (float d : {64.0f, 20.0f, 6.0f, 2.0f, 1.0f})
        EXPECT_NEAR(GuideMe::PitchAt(d / 2.0f) / GuideMe::PitchAt(d), ratio, 1e-4f) << d;
}

// ---- In a match ------------------------------------------------------------------------------------------

// The device's vibrator as the haptics manager drives it, with the game time of each one-shot; the manager
// is the game's haptics service while it lives.
class TimedVibrator : public IVibratorOutput {
public:
    TimedVibrator() {
        VibrationManager::ResetState();
        VibrationManager::SetOutput(this);
        VibrationManager::LogEnabled = false;
        VibrationManager::InstallAsGameService();
    }
    ~TimedVibrator() override { VibrationManager::ResetState(); }
    void CreateOneShot(std::int64_t milliseconds, int amplitude) override {
        shots.push_back({milliseconds, amplitude, Time::timeAsDouble()});
    }
    struct Shot {
        std::int64_t milliseconds;
        int amplitude;
        double time;
    };
    std::vector<Shot> shots;
};

class GuideMeMatchTest : public testing::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        testing::PlayTargets(*def, testing::EquatorTargets(3));
        AudioOutput::Install(&audio);
        Preferences::DeleteKey(GuideMe::kPreference);
    }
    void TearDown() override {
        AudioOutput::Install(nullptr);
        MatchFixture::TearDown();
    }

    struct Heard {
        std::vector<float> pitches;  // the guide's tones, in order
        // The pitches of the marker's distance at each tone's frame and at the frame before: the marker
        // floats over the turned globe from the frame's updates on, so the guide may hear either.
        std::vector<float> nearer, farther;
        std::vector<double> pulses;  // game times of the vibrator's one-shots
        int tonesAfterValidation = 0;
        int pulsesAfterValidation = 0;
    };

    // A round where the player's marker glides along the equator from 100 degrees east of the target to
    // 0.6 degrees from it, just short of where the guide's scale ends (each frame a fixed share nearer); then
    // the player validates and a second passes (the round's end sequence, with vibrations of its own, comes
    // later).
    // The match with a guide, at its first round; the round's target. The rivals wait far off, where nobody
    // bumps into the player's figure.
    glm::vec2 StartGuidedRound() {
        Build();
        auto clip = std::make_shared<AudioClip>();
        clip->name = GuideMe::kClip;
        clip->length = 0.1f;
        GameObject* object = scene->CreateObject("Guide");
        object->AddComponent<GuideMe>()->Setup(c, clip, "SFX");
        StartMatch();
        for (size_t i = 0; i < c->Ais.size(); ++i) PlaceAtCoord(*Ai(i), {-60.0f, 100.0f + 15.0f * i});
        return c->CurrentTarget->Def()->coordinates;
    }

    Heard Approach() {
        const glm::vec2 target = StartGuidedRound();
        Earth* earth = c->CurrentEarth.Get();

        // What the guide said before the approach (the round's first frame, wherever the globe stood) is
        // left out.
        size_t toneCount = Tones().size();
        Heard heard;
        TimedVibrator vibrations;
        constexpr int kFrames = 900;
        auto offsetAt = [](int f) { return 100.0f * std::pow(0.006f, static_cast<float>(f) / kFrames); };
        for (int f = 0; f <= kFrames; ++f) {
            const float offset = offsetAt(f);
            earth->RotateToPos({target.x, target.y + offset});
            Frame();
            const std::vector<const RecordingAudioOutput::Voice*> tones = Tones();
            if (tones.size() == toneCount) continue;
            EXPECT_EQ(tones.size(), toneCount + 1) << "one tone a frame at most";
            toneCount = tones.size();
            heard.pitches.push_back(tones.back()->pitch);
            heard.nearer.push_back(GuideMe::PitchAt(offset));
            heard.farther.push_back(GuideMe::PitchAt(offsetAt(f - 1)));
        }
        const size_t pulsesBefore = vibrations.shots.size();
        c->ValidatePlayerPos();
        Frames(60);
        heard.tonesAfterValidation = static_cast<int>(Tones().size() - toneCount);
        for (size_t i = 0; i < vibrations.shots.size(); ++i) {
            if (i >= pulsesBefore) {
                ++heard.pulsesAfterValidation;
                continue;
            }
            // SMALL's one-shot: a short, light pulse.
            EXPECT_EQ(vibrations.shots[i].milliseconds, VibrationManager::AndroidSmallLen);
            EXPECT_EQ(vibrations.shots[i].amplitude, VibrationManager::AndroidSmallAmplitude);
            heard.pulses.push_back(vibrations.shots[i].time);
        }
        return heard;
    }

    std::vector<const RecordingAudioOutput::Voice*> Tones() const {
        std::vector<const RecordingAudioOutput::Voice*> tones;
        for (const auto& [id, voice] : audio.voices)
            if (voice.clip == GuideMe::kClip) tones.push_back(&voice);
        return tones;
    }

    savetest::TempSaveFolder folder;
    RecordingAudioOutput audio;
};

TEST_F(GuideMeMatchTest, NearingTheTargetRaisesTheToneAndQuickensThePulses) {
    GuideMe::SetEnabled(true);
    const Heard heard = Approach();

    ASSERT_GE(heard.pitches.size(), 12u);
    for (size_t i = 0; i < heard.pitches.size(); ++i) {
        EXPECT_LE(heard.pitches[i], heard.nearer[i] * 1.00001f) << "tone " << i;
        EXPECT_GE(heard.pitches[i], heard.farther[i] * 0.99999f) << "tone " << i;
        if (i > 0) {
            EXPECT_GT(heard.pitches[i], heard.pitches[i - 1]) << "tone " << i;
        }
    }
    EXPECT_LT(heard.pitches.back(), GuideMe::kHighPitch) << "the approach stops short of the scale's end";

    // One pulse with each tone, and the gaps between pulses shrink (whole frames: a gap may equal the last).
    ASSERT_EQ(heard.pulses.size(), heard.pitches.size());
    std::vector<double> gaps;
    for (size_t i = 1; i < heard.pulses.size(); ++i) gaps.push_back(heard.pulses[i] - heard.pulses[i - 1]);
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_LE(gaps[i], gaps[i - 1] + 1e-6) << "gap " << i;
    EXPECT_GT(gaps.front(), 3.0 * gaps.back());
    EXPECT_LT(gaps.back(), 0.2);

    // Validated: the round no longer waits for the player, the guide goes quiet.
    EXPECT_EQ(heard.tonesAfterValidation, 0);
    EXPECT_EQ(heard.pulsesAfterValidation, 0);

    for (const RecordingAudioOutput::Voice* voice : Tones()) {
        EXPECT_EQ(voice->settings.group, "SFX");
        EXPECT_FLOAT_EQ(voice->settings.volume, GuideMe::kVolume);
        EXPECT_FALSE(voice->settings.loop);
    }
}

// A player who cannot see the globe at all, only hearing the tone: from the far side of the world, stepping
// north, south, east or west and keeping a step when the next tone is higher (halving the step when none
// is), they end up inside the best distance band. The target's place is never looked at, only the tones.
TEST_F(GuideMeMatchTest, TheToneAloneLeadsToTheTarget) {
    GuideMe::SetEnabled(true);
    const glm::vec2 target = StartGuidedRound();
    Earth* earth = c->CurrentEarth.Get();
    glm::vec2 at{target.x + 47.3f, target.y - 108.9f};
    int frames = 0;
    // The pitch of the first tone played once the marker stands at `spot` (two frames to settle).
    auto listen = [&](glm::vec2 spot) -> float {
        earth->RotateToPos(spot);
        Frames(2);
        const size_t heard = Tones().size();
        for (int f = 0; f < 120; ++f) {
            Frame();
            ++frames;
            if (Tones().size() > heard) return Tones().back()->pitch;
        }
        ADD_FAILURE() << "no tone within two seconds";
        return 0.0f;
    };
    float pitch = listen(at);
    const glm::vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (float step = 16.0f; step >= 0.125f && pitch < GuideMe::kHighPitch;) {
        bool better = false;
        for (glm::vec2 d : directions) {
            const glm::vec2 next = at + step * d;
            if (std::abs(next.x) > 85.0f) continue;
            const float heard = listen(next);
            if (heard > pitch) {
                at = next;
                pitch = heard;
                better = true;
                break;
            }
        }
        if (!better) step /= 2.0f;
    }
    const float km = GeoMath::AngleToKm(GeoMath::AngleBetween(at, target));
    EXPECT_LT(km, c->def->distancesSteps.front().maxDistance)
        << "ended " << km << " km away at " << at.x << ", " << at.y;
    EXPECT_LT(frames, 60 * 120) << "within two minutes of listening";
}

TEST_F(GuideMeMatchTest, OffByDefaultAndSilentWhenOff) {
    EXPECT_FALSE(GuideMe::Enabled()) << "a fresh install has the guide off";
    const Heard off = Approach();
    EXPECT_TRUE(off.pitches.empty());
    EXPECT_TRUE(off.pulses.empty());

    // The switch lives in the preference store: read back from the file, as after a restart.
    GuideMe::SetEnabled(true);
    Preferences::Reload();
    EXPECT_TRUE(GuideMe::Enabled());
    GuideMe::SetEnabled(false);
    Preferences::Reload();
    EXPECT_FALSE(GuideMe::Enabled());

    // The run's override wins over the stored switch, either way, and leaves the store alone.
    GuideMe::SetRunOverride(true);
    EXPECT_TRUE(GuideMe::Enabled());
    GuideMe::SetEnabled(true);
    GuideMe::SetRunOverride(false);
    EXPECT_FALSE(GuideMe::Enabled());
    GuideMe::SetRunOverride(std::nullopt);
    EXPECT_TRUE(GuideMe::Enabled());
}

}  // namespace
}  // namespace gr
