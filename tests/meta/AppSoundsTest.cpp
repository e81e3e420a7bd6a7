/*
 * Plays three seeded headless matches with a recording sound output installed, then compares the
 * voices it recorded with the run's own event log. The run leaves two accounts of the same
 * matches, out.voices and the text in log, and both are read only after the runner is gone.
 * Effects are compared by number per clip, music by the order of its tracks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSounds.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/engine/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/RecordingAudioOutput.h"

namespace gr {
namespace {

// Whole headless matches of the application with a recording sound output: every moment that has a sound
// asks for it, as often as the event log says the moment happened, through the right group.
TEST(AppSoundsTest, EachMomentPlaysItsSoundThroughItsGroup) {
    // The process id keeps test processes that run side by side out of each other's saves.
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / ("gr-app-sounds-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise feed old progress into
    // the run.
    std::filesystem::remove_all(saveDir);
    RecordingAudioOutput out;
    // The output is a local handed over by address, so it is taken out again below, before any
    // assertion can leave the test early.
    AudioOutput::Install(&out);
    std::ostringstream log;
    HeadlessOptions options;
    options.application = true;
    options.saveDir = saveDir.string();
    options.matches = 3;
    options.seed = 5;
    options.eventsStream = &log;
    bool ok = false;
    std::string error;
    {
        // Declared before the runner, so it is destroyed after it and still captures what the
        // runner logs while shutting down.
        LogCapture quiet;
        HeadlessRunner runner(options);
        ok = runner.Setup(&error);
        if (ok)
            for (int i = 0; i < options.matches; ++i) runner.PlayMatch();
        // The [0] is evaluated only when the expectation fails, which is when the list has an
        // entry.
        EXPECT_TRUE(quiet.Texts(LogLevel::Error).empty()) << quiet.Texts(LogLevel::Error)[0];
    }
    AudioOutput::Install(nullptr);
    std::filesystem::remove_all(saveDir);
    // Checked only after the clean-up, so a failed setup leaves neither the output nor the folder
    // behind.
    ASSERT_TRUE(ok) << error;

    std::map<std::string, int> events;
    std::vector<std::string> order;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        order.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
        ++events[order.back()];
    }

    std::map<std::string, int> effects;
    std::vector<std::string> tracks;  // the music voices, in the order they started
    for (const auto& [id, voice] : out.voices) {
        if (voice.settings.group == AppSounds::kMusicGroup) {
            tracks.push_back(voice.clip);
            EXPECT_TRUE(voice.settings.loop) << voice.clip;
            continue;
        }
        ++effects[voice.clip];
        EXPECT_EQ(voice.settings.group, AppSounds::kSfxGroup) << voice.clip;
        EXPECT_EQ(voice.settings.spatialBlend, 0.0f) << voice.clip;
        EXPECT_FALSE(voice.settings.loop) << voice.clip;
    }

    const struct {
        const char* clip;
        const char* event;
    } moments[] = {
        {"validate", "onPlayerValidatePosition"},
        {"circle_reach", "confirm"},
        {"elimination", "eliminate"},
        {"flag", "flag"},
        {"pickup", "catch"},
        {"coin", "onWinCurrencies"},
        {"victory", "onGameWon"},
        {"defeat", "onGameOver"},
    };
    // A name missing from either map reads as 0, so a moment that never happened passes as 0 == 0.
    // The checks below make sure the run held some of them.
    for (const auto& m : moments) EXPECT_EQ(effects[m.clip], events[m.event]) << m.clip << " / " << m.event;
    EXPECT_GT(events["eliminate"], 0) << "the run has no round end to hear";
    EXPECT_EQ(events["onGameWon"] + events["onGameOver"], options.matches);
    EXPECT_GT(effects["tap"], 0) << "the final battles' taps";

    // The music: the rounds' loop from the start, the battle's from each final battle, back to the rounds'
    // at the next warm-up.
    std::vector<std::string> expected = {AppSounds::kMusicClip};
    for (const std::string& event : order) {
        const char* next = event == "onFinalBattleStart" ? AppSounds::kBattleMusicClip
                           : event == "onWarmup"         ? AppSounds::kMusicClip
                                                         : nullptr;
        // Only a change of track is expected: warm-up, warm-up, final battle, warm-up gives
        // rounds, battle, rounds, because the first two warm-ups name the track already playing.
        if (next != nullptr && expected.back() != next) expected.push_back(next);
    }
    EXPECT_EQ(tracks, expected);
    EXPECT_GE(expected.size(), 3u) << "the run has no final battle and no way back from one";
}

}  // namespace
}  // namespace gr
