#pragma once

// The globerush command line, parsed in one place. Parsing never throws: the result says whether to stop
// and what to print.

#include <cstdint>
#include <string>

#include "platform/engine/SystemLanguage.h"

namespace gr {

struct CommandLine {
    std::string screenshot;  // --screenshot FILE: write a PNG of the last frame, then quit
    // --shot-screen NAME: with --screenshot, go to that screen (app/shots/ScreenShotRun.h) the way a player
    // would, with the bot playing the match screens, and write the PNG once it is on show
    std::string shotScreen;
    int frames = 0;  // --frames N: stop after N frames (0: until closed; 60 with --headless or --screenshot)
    bool headless = false;  // --headless: no window, no GPU
    // Headless matches (app/headless/HeadlessRunner.h): --autoplay --matches N --seed S --skill DEG
    // --tap-hz HZ --events FILE --data-dir DIR --max-seconds T, and the application's --save-dir DIR --cohort
    // NAME
    // --language CODE
    bool autoplay = false;    // without --headless: the bot plays in the window, drawn at fixed 1/60 s frames
    std::string screenshots;  // --screenshots DIR: with --autoplay in the window, PNG frames written there
    float everySeconds = 1.0f;  // --every SECONDS: of game time between two of those frames
    bool shotsOnly = false;     // --shots-only: draw only the frames that --screenshots writes (quick runs)
    int matches = 1;
    std::uint32_t seed = 1;
    float skill = 2.0f;
    // --tap-hz HZ or LOW-HIGH (tapPace): the bot's taps per second in the final battle, drawn per battle in
    // the range, 0 for none; without it the bot's own pace, from lazy to frantic
    bool tapPace = false;
    float tapHzLow = 0.0f;
    float tapHzHigh = 0.0f;
    std::string events;
    std::string dataDir;
    float maxSeconds = 900.0f;
    std::string saveDir;  // empty: a temporary save folder
    std::string cohort;   // with cohortGiven: the player's cohort from now on ("" clears it)
    bool cohortGiven = false;
    // The device language of a headless run: English unless asked, never the machine's locale.
    SystemLanguage language = SystemLanguage::English;
    // --daily: headless matches are the day's match (--date YYYY-MM-DD sets the day, default today in UTC);
    // --challenge CODE: they are the code's match. The seed still drives the bot.
    bool daily = false;
    std::string date;  // checked: empty or a real YYYY-MM-DD
    std::string challenge;
    // --text-size with --shot-screen: the picture at that text size (100, 125 or 150 %); 0: as stored
    int textSize = 0;
    // --guide: Guide me on for this run, whatever the stored switch says (not stored)
    bool guide = false;
    // --trace-player: in the window, print the player's marker and the globe's pose
    bool tracePlayer = false;
    // --set-debug-password: read the debug panel's password from stdin, store its salted hash in the
    // persistent folder (or --save-dir), and stop
    bool setDebugPassword = false;
};

struct CommandLineResult {
    CommandLine options;
    bool exit = false;  // stop now with exitCode (help was asked for, or the line is wrong)
    int exitCode = 0;
    std::string output;  // the help text (for stdout) or the error (for stderr)
};

inline constexpr int kDefaultRunFrames = 60;  // a run that has to end, without --frames
// Bounds of the headless options: past them a number says nothing more (half a turn of aim error; a match
// lasts minutes, so a day of game time is a guard that never bites).
inline constexpr int kMaxMatches = 1000000;
inline constexpr double kMaxSkill = 180.0;
// A finger that goes down and comes up on alternate frames taps 30 times a second at 60 frames a second.
inline constexpr double kMaxTapHz = 30.0;
inline constexpr double kMaxMatchSeconds = 86400.0;

CommandLineResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace gr
