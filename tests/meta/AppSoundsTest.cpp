#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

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
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / ("gr-app-sounds-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    RecordingAudioOutput out;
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
        LogCapture quiet;
        HeadlessRunner runner(options);
        ok = runner.Setup(&error);
        if (ok)
            for (int i = 0; i < options.matches; ++i) runner.PlayMatch();
        EXPECT_TRUE(quiet.Texts(LogLevel::Error).empty()) << quiet.Texts(LogLevel::Error)[0];
    }
    AudioOutput::Install(nullptr);
    std::filesystem::remove_all(saveDir);
    ASSERT_TRUE(ok) << error;

    std::map<std::string, int> events;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) ++events[nlohmann::json::parse(line)["event"].get<std::string>()];

    std::map<std::string, int> effects;
    int music = 0;
    for (const auto& [id, voice] : out.voices) {
        if (voice.clip == AppSounds::kMusicClip) {
            ++music;
            EXPECT_EQ(voice.settings.group, AppSounds::kMusicGroup);
            EXPECT_TRUE(voice.settings.loop);
            EXPECT_GT(voice.volume, 0.99f) << "faded in (a cross-fade ends one frame short of 1)";
            continue;
        }
        ++effects[voice.clip];
        EXPECT_EQ(voice.settings.group, AppSounds::kSfxGroup) << voice.clip;
        EXPECT_EQ(voice.settings.spatialBlend, 0.0f) << voice.clip;
        EXPECT_FALSE(voice.settings.loop) << voice.clip;
    }
    EXPECT_EQ(music, 1);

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
    for (const auto& m : moments) EXPECT_EQ(effects[m.clip], events[m.event]) << m.clip << " / " << m.event;
    EXPECT_GT(events["eliminate"], 0) << "the run has no round end to hear";
    EXPECT_EQ(events["onGameWon"] + events["onGameOver"], options.matches);
    EXPECT_GT(effects["tap"], 0) << "the final battles' taps";
}

}  // namespace
}  // namespace gr
