#pragma once

// Plays whole matches without a window: the real match scene at a fixed 1/60 s per frame, a bot at the
// controls, level 0, 1, 2 ... one after the other (the next level after a win or a loss; a revive taken at
// random when offered). In a bare match (no screens) the runner looks at the auto-validation gauge after
// each frame as the in-match HUD would (match/AutoValidation.h); the bot leaves some matches' validations
// to it.
//
//   globerush --headless --autoplay --matches 20 --seed 7 --skill 3 --events run.jsonl
//
//   HeadlessOptions options;  options.matches = 5;  options.seed = 7;
//   HeadlessRunner runner(options);
//   if (!runner.Setup(&error)) ...
//   while (runner.MatchesPlayed() < options.matches) runner.PlayMatch();
//
// Every random source is seeded from the seed (the level's, the engine's shared one, and those the game seeds
// from the clock), so a run with the same options writes the same event log.
//
// With `application` (the command line's runs) the whole application plays (AppScene.h): the level comes from
// the save, coins are banked, the publisher's videos and the A/B features are live, and the bot plays it
// through its screens with the window's finger (HeadlessBot.h), tapping the buttons it finds on show: at the
// menu now and then the shop (unless `shop` is off: every fifth visit the free-coins video; otherwise the
// cheaper of the next planet prop and a gacha draw, or a skin bought outright, when affordable) or the
// category selection, then play; in the match the joystick and validate; at the end the victory screen's
// Continue or multiplier, the level-reward popup's buttons, Revive or No thanks, and Retry. The runner
// only watches: a match is over once the application is back at the menu after its end.
// The save folder is `saveDir` (a second run continues from it), else a fresh temporary folder removed at
// the end; the player's own save is never touched.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/util/UtcDay.h"

namespace gr {

class AppEventLog;
class AppPointer;
class AppScene;
class CoreController;
class EventLog;
class Scene;
struct MatchScene;
struct InputEvent;
class HeadlessBot;
class OutputFile;

struct HeadlessOptions {
    int matches = 1;
    std::uint32_t seed = 1;
    float skill = 2.0f;  // the bot's aim error, degrees
    // With tapPace: the bot's taps per second in the final battle, drawn per battle in [low, high] (0: it
    // does not tap); without: its own pace (HeadlessBot.h).
    bool tapPace = false;
    float tapHzLow = 0.0f;
    float tapHzHigh = 0.0f;
    std::string eventsFile;                // empty: no event log
    std::string dataDir;                   // empty: the automatic data folder
    float maxSeconds = 900.0f;             // game seconds one match may last before it is abandoned
    bool autoplay = true;                  // without: nobody plays (the match waits at its first round)
    float autoValidationShare = 0.25f;     // the share of matches the bot lets the auto-validation validate
    std::ostream* eventsStream = nullptr;  // the event log goes here when set (tests), else to eventsFile
    bool application = false;              // the whole application around the match (see above)
    std::string saveDir;                   // application: the save folder; empty: a temporary one
    std::optional<std::string> cohort;     // application: the player's cohort from now on ("": none)
    bool shop = true;                      // application: the bot spends its coins at the menu
    // Application: every match is the day's (`day`, else today in UTC), or the challenge code's when one
    // is given; their draws come from the day or the code alone, the seed only drives the bot.
    bool daily = false;
    std::optional<UtcDay> day;
    std::string challenge;
    // The device language the run reports, whatever the machine's locale: a run's texts and log do not
    // depend on where it is played.
    SystemLanguage language = SystemLanguage::English;
    // Application: preferences written into the save folder's store before the application starts (the
    // player's choices a run starts with: text size, palette...).
    std::vector<std::pair<std::string, int>> preferences;
    // Application: every event the bot's finger sends, as it sends it (a test replays them).
    std::function<void(const InputEvent&)> fingerEvents;
    // Called after every frame; the window draws the frame there. Returning false stops the run: the match
    // under way ends as abandoned and no other starts.
    std::function<bool()> afterFrame;
};

struct MatchReport {
    std::int64_t level = 0;
    std::string category;
    int rounds = 0;      // rounds played
    std::string result;  // "won", "lost" or "timeout"
    int rank = 0;        // the player's final rank
    bool revived = false;
    std::vector<float> distancesKm;  // the player's measured distance per round
    double gameSeconds = 0.0;
    long long frames = 0;
    std::int64_t coins = -1;  // application: the coins in the save once back at the menu
    // Application: game seconds and frames from the menu before the match to the menu after it.
};

struct HeadlessSummary {
    int matches = 0;
    int wins = 0;
    int losses = 0;
    int timeouts = 0;
    long long frames = 0;
    // The player validated by a full auto-validation gauge (application: every validation of the player that
    // no tap on the validate button made).
    int autoValidations = 0;
    int validations = 0;       // the player's validations, however made
    double meanFrameMs = 0.0;  // wall time of Scene::Tick
    double worstFrameMs = 0.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t playerLevel = -1;  // application: the save's player level and coins at the end
    std::int64_t coins = -1;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Seeds, data, definitions, the match scene and the event log; false with *error on failure.
    bool Setup(std::string* error);
    // Warms the next level up and plays it to its end (or to the guard).
    MatchReport PlayMatch();
    // PlayMatch in pieces, for a caller that must give the frame back between steps (the page, whose
    // browser draws between animation frames): StartMatch, then StepMatch (one frame, true once the match
    // is over; no frame is played then) until it says so, then FinishMatch for its report. The same frames
    // as PlayMatch, so the same event log.
    void StartMatch();
    bool StepMatch();
    MatchReport FinishMatch();
    bool MatchUnderWay() const { return underWay != nullptr; }

    int MatchesPlayed() const { return summary.matches; }
    // afterFrame asked to stop.
    bool Stopped() const { return stopped; }
    const HeadlessSummary& Summary() const { return summary; }
    CoreController& Controller();
    Scene& GetScene();
    // The application (with `application` only; nullptr otherwise).
    AppScene* Application() { return appScene.get(); }
    const std::string& SaveFolder() const { return saveFolder; }
    // The event log, when one was asked for (other parts of the game add their lines to it).
    EventLog* Events() { return eventLog.get(); }
    // False, with the file and the reason in *error, once a write to options.eventsFile has failed.
    bool EventsWritten(std::string* error) const;
    // False, with *error, when the application's last save failed: the progress made is not in the folder.
    bool ProgressKept(std::string* error) const;
    // Stops the event log and closes options.eventsFile: false, with *error, when any of it was not written.
    bool CloseEvents(std::string* error);
    // The bot at the controls.
    const HeadlessBot& Bot() const { return *bot; }
    HeadlessBot& Bot() { return *bot; }
    // Application: the window's pointer (the UI's dispatch and the joystick's finger) the bot taps with; a
    // run without autoplay can be played through it by hand.
    AppPointer* Pointer() { return pointer.get(); }
    // One frame of 1/60 s: the bot acts first; after the frame the bare match's auto-validation gauge is
    // looked at (the HUD does it in the application) and the finger's frame ends.
    void Tick();

    // "match 3 level 3 capitals rounds 4 won rank 1 km 120.5,80.1,..."
    static std::string FormatReport(int index, const MatchReport& report);
    static std::string FormatSummary(const HeadlessSummary& summary);

private:
    bool SetupApplication(std::string* error);
    // The event log on options.eventsStream or options.eventsFile, when one is asked for; not attached yet.
    bool OpenEventLog(std::string* error);
    // Frames until the match is won or lost ("won", "lost"), or "timeout" past maxSeconds of game time from
    // `start`. At a game over, revive() may bring the player back (true: report.revived, and play goes on).
    struct UnderWay;
    void StartBareMatch();
    void StartApplicationMatch();
    // One frame of the match under way; true once it is over (then without a frame).
    bool StepBareMatch();
    bool StepApplicationMatch();

    HeadlessOptions options;
    FixedSystemLanguage language;
    const ISystemLanguage* previousLanguage = nullptr;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<AppScene> appScene;
    std::unique_ptr<AppEventLog> appEventLog;
    std::unique_ptr<AppPointer> pointer;
    std::vector<Subscription> appNotices;
    bool validateTapped = false;  // a tap reached the validate button, its validation not seen yet
    std::string saveFolder;
    std::string previousFolder;
    bool temporaryFolder = false;
    std::unique_ptr<MatchScene> match;
    std::unique_ptr<HeadlessBot> bot;
    std::unique_ptr<OutputFile> eventsFile;
    std::unique_ptr<EventLog> eventLog;
    HeadlessSummary summary;
    double tickMsTotal = 0.0;
    bool stopped = false;
    std::int64_t nextLevel = 0;
    std::unique_ptr<UnderWay> underWay;
};

// The whole run of the command line: one line per match and the summary on out; exit status.
int RunHeadlessMatches(const HeadlessOptions& options, std::ostream& out);

// RunHeadlessMatches one frame at a time, for the page: Step() plays a frame (setting up at the first, and
// closing the run after the last match) and answers false once the run is over, with Status() its exit
// status. While it lives, only warnings and errors reach stderr.
class HeadlessRun {
public:
    HeadlessRun(HeadlessOptions options, std::ostream& out);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    bool Step();
    bool Over() const { return over; }
    int Status() const { return status; }
    // Set up once the first Step has returned true.
    HeadlessRunner& Runner() { return runner; }
    bool Ready() const { return setUp && !over; }

private:
    void Close(std::string error);

    HeadlessOptions options;
    std::ostream& out;
    Log::Sink previousSink;
    HeadlessRunner runner;
    bool setUp = false;
    bool over = false;
    int status = 0;
    int matchesStarted = 0;
};

}  // namespace gr
