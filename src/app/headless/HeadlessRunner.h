#pragma once

// Plays whole matches without a window: the real match scene at a fixed 1/60 s per frame, a bot at the
// controls, level 0, 1, 2 ... one after the other (the next level after a win or a loss; a revive taken at
// random when offered).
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

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gr {

class CoreController;
class EventLog;
class Scene;
struct MatchScene;
class HeadlessBot;

struct HeadlessOptions {
    int matches = 1;
    std::uint32_t seed = 1;
    float skill = 2.0f;                    // the bot's aim error, degrees
    std::string eventsFile;                // empty: no event log
    std::string dataDir;                   // empty: the automatic data folder
    float maxSeconds = 900.0f;             // game seconds one match may last before it is abandoned
    bool autoplay = true;                  // without: nobody plays (the match waits at its first round)
    std::ostream* eventsStream = nullptr;  // the event log goes here when set (tests), else to eventsFile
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
};

struct HeadlessSummary {
    int matches = 0;
    int wins = 0;
    int losses = 0;
    int timeouts = 0;
    long long frames = 0;
    double meanFrameMs = 0.0;  // wall time of Scene::Tick
    double worstFrameMs = 0.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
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

    int MatchesPlayed() const { return summary.matches; }
    const HeadlessSummary& Summary() const { return summary; }
    CoreController& Controller();
    Scene& GetScene();
    // The event log, when one was asked for (other parts of the game add their lines to it).
    EventLog* Events() { return eventLog.get(); }
    // One frame of 1/60 s (the bot acts first).
    void Tick();

    // "match 3 level 3 capitals rounds 4 won rank 1 km 120.5,80.1,..."
    static std::string FormatReport(int index, const MatchReport& report);
    static std::string FormatSummary(const HeadlessSummary& summary);

private:
    HeadlessOptions options;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<MatchScene> match;
    std::unique_ptr<HeadlessBot> bot;
    std::unique_ptr<std::ofstream> eventsFile;
    std::unique_ptr<EventLog> eventLog;
    HeadlessSummary summary;
    double tickMsTotal = 0.0;
    std::int64_t nextLevel = 0;
};

// The whole run of the command line: one line per match and the summary on out; exit status.
int RunHeadlessMatches(const HeadlessOptions& options, std::ostream& out);

}  // namespace gr
