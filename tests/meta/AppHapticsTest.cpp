/*
 * Checks when a vibration request reaches the device, and with what length and strength, using a
 * recording vibrator and a clock moved by hand. A request passes the on/off switch first, then a
 * rule that compares its type and time with the last one that passed, and only then goes to the
 * output. The manager is static, so its state and output are set up afresh for every test and
 * sometimes for every case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/VibratorOutput.h"
#include "toolkit/audio/VibrationManager.h"

namespace gr {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    // The output is set after the reset, here and wherever a test resets the manager again. The
    // clock returns to 0, so times in a test can be read as absolute.
    void SetUp() override {
        VibrationManager::ResetState();
        VibrationManager::SetOutput(&vibrator);
        Time::Reset();
    }
    // The manager would otherwise keep pointing at a vibrator that dies with the fixture.
    void TearDown() override { VibrationManager::ResetState(); }

    static void Advance(float seconds) { Time::Advance(seconds); }

    RecordingVibrator vibrator;
    LogCapture log;
};

TEST_F(HapticsTest, StrengthsGiveTheirAndroidLengthsAndAmplitudes) {
    struct Case {
        VibrationType type;
        RecordingVibrator::Shot shot;
    };
    const std::vector<Case> cases = {
        {VibrationType::SMALL, {25, 64}},
        {VibrationType::MEDIUM, {100, 128}},
        {VibrationType::BIG, {300, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VibrationTypeName(c.type));
        vibrator.shots.clear();
        Advance(1.0f);  // well past the delay
        VibrationManager::Vibrate(c.type);
        ASSERT_EQ(vibrator.shots.size(), 1u);
        EXPECT_EQ(vibrator.shots[0], c.shot);
    }
    // A value outside the named types gives a length of 0 and an amplitude of -1.
    const VibrationManager::OneShot other = VibrationManager::GetOneShot(static_cast<VibrationType>(7));
    EXPECT_EQ(other.milliseconds, 0);
    EXPECT_EQ(other.amplitude, -1);
}

// Pairs of vibrations: only a weaker-or-equal one within 0.1 s of the last is dropped.
TEST_F(HapticsTest, DropRule) {
    struct Case {
        VibrationType first;
        float gap;
        VibrationType second;
        bool secondPasses;
    };
    // The limit itself passes: an equal type is dropped after 0.099 s and accepted after 0.1 s. A
    // stronger type passes even with no gap at all, so a strong effect is not lost behind a weak
    // one.
    const std::vector<Case> cases = {
        {VibrationType::BIG, 0.05f, VibrationType::SMALL, false},
        {VibrationType::SMALL, 0.05f, VibrationType::BIG, true},
        {VibrationType::MEDIUM, 0.05f, VibrationType::MEDIUM, false},
        {VibrationType::MEDIUM, 0.099f, VibrationType::MEDIUM, false},
        {VibrationType::MEDIUM, 0.1f, VibrationType::MEDIUM, true},
        {VibrationType::BIG, 0.1f, VibrationType::SMALL, true},
        {VibrationType::SMALL, 0.0f, VibrationType::MEDIUM, true},
        {VibrationType::BIG, 0.0f, VibrationType::BIG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(VibrationTypeName(c.first)) + " then " + VibrationTypeName(c.second) +
                     " after " + std::to_string(c.gap));
        // Forgets the last vibration of the case before, which could otherwise drop the first one
        // here. Game time itself keeps running from case to case.
        VibrationManager::ResetState();
        VibrationManager::SetOutput(&vibrator);
        vibrator.shots.clear();
        Advance(0.5f);
        VibrationManager::Vibrate(c.first);
        Advance(c.gap);
        VibrationManager::Vibrate(c.second);
        EXPECT_EQ(vibrator.shots.size(), c.secondPasses ? 2u : 1u);
        // A dropped one leaves the clock and type of the last that passed.
        EXPECT_EQ(VibrationManager::lastVibrationType, c.secondPasses ? c.second : c.first);
    }
}

// "0.1 s later" as a game at 60 frames per second sees it, wherever the clock stands.
TEST_F(HapticsTest, SixFramesAfterTheLastAnEqualVibrationPasses) {
    // The late starts test precision. Near 36000 a float moves in steps of 1/256, so a float clock
    // would add 0.015625 per frame, and six frames would give 0.09375 and wrongly drop the
    // vibration.
    for (float start : {0.0f, 1.0f, 2.0f, 37.3f, 1000.0f, 36000.0f}) {
        SCOPED_TRACE(start);
        Time::Reset();
        VibrationManager::ResetState();
        VibrationManager::SetOutput(&vibrator);
        vibrator.shots.clear();
        Advance(start);
        VibrationManager::Vibrate(VibrationType::MEDIUM);
        for (int i = 0; i < 5; ++i) Advance(1.0f / 60.0f);
        // Being dropped, this request must not move the stored time. If it did, the next one would
        // be measured as one frame later and dropped too.
        VibrationManager::Vibrate(VibrationType::MEDIUM);  // 5 frames: too soon
        Advance(1.0f / 60.0f);
        VibrationManager::Vibrate(VibrationType::MEDIUM);  // 6 frames: 0.1 s
        EXPECT_EQ(vibrator.shots.size(), 2u);
    }
}

TEST_F(HapticsTest, FirstVibrationOfARunAlwaysPasses) {
    VibrationManager::Vibrate(VibrationType::SMALL);  // game time 0, clock at -1
    EXPECT_EQ(vibrator.shots.size(), 1u);
}

TEST_F(HapticsTest, LogTexts) {
    Advance(1.0f);
    VibrationManager::Vibrate(VibrationType::BIG);
    Advance(0.05f);
    VibrationManager::Vibrate(VibrationType::SMALL);
    // The gap is measured from the BIG that passed, not from the dropped SMALL: 0.05 + 0.025 gives
    // the 0.075 in the text. Each text names the new type first, then the last that passed.
    Advance(0.025f);
    VibrationManager::Vibrate(VibrationType::MEDIUM);
    VibrationManager::Enabled = false;
    // The delay rule would drop this one as well, but the text is the one for the switch, which
    // shows that the switch is checked first.
    VibrationManager::Vibrate(VibrationType::BIG);

    const std::vector<std::string> expected = {
        "Vibrate BIG",
        "Vibration ignored (lower or equal type SMALL / BIG and delay not done 0.05) ",
        "Vibration ignored (lower or equal type MEDIUM / BIG and delay not done 0.075) ",
        "Vibration disabled",
    };
    EXPECT_EQ(log.Texts(LogLevel::Info), expected);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(HapticsTest, DisabledReachesNoVibratorAndKeepsTheClock) {
    Advance(1.0f);
    VibrationManager::Enabled = false;
    VibrationManager::Vibrate(VibrationType::BIG);
    EXPECT_TRUE(vibrator.shots.empty());
    // Still the value set by the reset, so a disabled request leaves no trace that could hold back
    // a later one.
    EXPECT_EQ(VibrationManager::lastVibrationFrameTime, -1.0);
    VibrationManager::Enabled = true;
    VibrationManager::Vibrate(VibrationType::SMALL);  // the disabled BIG did not count
    EXPECT_EQ(vibrator.shots.size(), 1u);
}

TEST_F(HapticsTest, WithoutLogTheRuleStillApplies) {
    VibrationManager::LogEnabled = false;
    Advance(1.0f);
    VibrationManager::Vibrate(VibrationType::BIG);
    // Refused by the delay rule, and the next one by the switch. Neither writes a line, yet one
    // shot still shows that both checks ran.
    VibrationManager::Vibrate(VibrationType::BIG);
    VibrationManager::Enabled = false;
    VibrationManager::Vibrate(VibrationType::BIG);
    EXPECT_EQ(vibrator.shots.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HapticsTest, GameCallsGoThroughTheManagerOnceInstalled) {
    Advance(1.0f);
    Vibration::Vibrate(VibrationType::MEDIUM);  // nothing installed: dropped by the hook
    EXPECT_TRUE(vibrator.shots.empty());
    VibrationManager::InstallAsGameService();
    Vibration::Vibrate(VibrationType::MEDIUM);
    Vibration::Vibrate(VibrationType::SMALL);  // the manager's rule applies to game calls too
    ASSERT_EQ(vibrator.shots.size(), 1u);
    EXPECT_EQ(vibrator.shots[0].milliseconds, 100);
    // The reset also takes the manager out of the game's vibration hook.
    VibrationManager::ResetState();
    EXPECT_EQ(Vibration::Installed(), nullptr);
}

TEST_F(HapticsTest, WithoutOutputTheRuleAndTextsRemain) {
    VibrationManager::SetOutput(nullptr);
    Advance(1.0f);
    VibrationManager::Vibrate(VibrationType::MEDIUM);
    VibrationManager::Vibrate(VibrationType::MEDIUM);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Vibrate MEDIUM"));
    // One line for the vibration that passed and one for the equal one ignored right after it: the
    // decision does not depend on having a device.
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
}

}  // namespace
}  // namespace gr
