#pragma once

// The daily challenge's statistics: their own file, stats.json in the persistent folder, beside the saved
// record and never inside it. Written like the save (a whole file at a time through the durable writer);
// a file that cannot be read is moved aside ("stats.json.corrupt-<UTC stamp>") and fresh statistics start.
//
//   DailyStatsController stats;                                  // "stats.json"
//   stats.BeginAttempt(today);                                   // the day's one scored attempt starts
//   stats.FinishAttempt(today, won, rank, distancesKm, bands);   // and ends
//   stats.View(today).currentStreak ...
//
// An attempt counts from its start: one that is never finished (the game closed mid-match) is a played day,
// not won. Streaks count days won in a row; a day skipped or lost ends the current one.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/save/JsonSerializer.h"
#include "toolkit/save/SavedDataController.h"
#include "toolkit/util/UtcDay.h"

namespace gr {

struct DailyResult {
    std::string day;  // "YYYY-MM-DD"; empty: none yet
    int rank = 0;     // the player's final place
    bool won = false;
    std::vector<int> bands;  // the distance band of the player's guess, per round played

    friend bool operator==(const DailyResult&, const DailyResult&) = default;
};

struct DailyStats {
    int played = 0;
    int won = 0;
    int currentStreak = 0;  // as of lastWonDay
    int bestStreak = 0;
    std::string lastPlayedDay;  // the last day whose scored attempt started
    std::string lastWonDay;
    double distanceSumKm = 0.0;  // over every guess of the scored attempts
    int guesses = 0;
    std::vector<int> ranks;  // ranks[k]: scored attempts that ended at place k + 1
    DailyResult last;        // the last scored attempt that ended
    int assisted = 0;        // daily matches played with Guide me on, none of them scored
    // The last day whose scored attempt Guide me joined after it started: that attempt counts for nothing
    // and the day stays spent.
    std::string assistedAttemptDay;

    friend bool operator==(const DailyStats&, const DailyStats&) = default;
};

struct DailyStatsReadResult {
    bool ok = false;
    DailyStats record;
    std::string error;
};

std::string DailyStatsToJson(const DailyStats& stats);
DailyStatsReadResult DailyStatsFromJson(std::string_view text, std::string_view fileLabel,
                                        const DailyStats& base = {});

template <>
struct JsonSerializer<DailyStats> {
    static std::string ToJson(DailyStats& record) { return DailyStatsToJson(record); }
    static DailyStatsReadResult FromJson(std::string_view text, std::string_view fileLabel,
                                         const DailyStats& base) {
        return DailyStatsFromJson(text, fileLabel, base);
    }
};

// What the stats view shows on a given day.
struct DailyStatsView {
    int played = 0;
    int won = 0;
    int winPercent = 0;  // rounded; 0 before any attempt
    int currentStreak = 0;
    int bestStreak = 0;
    float meanDistanceKm = 0.0f;  // 0 before any guess
    bool hasGuesses = false;
    std::vector<int> ranks;
    bool playedToday = false;  // today's scored attempt has started: more plays are practice
    bool resultToday = false;  // and ended: `last` is today's
    int assisted = 0;
    bool assistedToday = false;  // today's scored attempt was turned into an assisted one
};

class DailyStatsController : public toolkit::SavedDataController<DailyStats> {
public:
    static constexpr const char* kDefaultDataPath = "stats.json";
    explicit DailyStatsController(std::string dataPath = kDefaultDataPath);

    // True once the day's scored attempt has started.
    bool Attempted(UtcDay day);
    // Counts the day as played (and saves); nothing when it already is.
    void BeginAttempt(UtcDay day);
    // The day's attempt ended (and saves); nothing unless that attempt was begun and not yet finished.
    void FinishAttempt(UtcDay day, bool won, int rank, const std::vector<float>& distancesKm,
                       const std::vector<int>& bands);
    // A daily match played with Guide me (and saves): counted as assisted, never as the day's scored
    // attempt. `scoredAttempt`: it was that attempt, begun without the guide; it leaves the days played,
    // its result is never taken, and the day stays spent, so that switching the guide on cannot buy a second
    // try at a match going badly.
    void MarkAssisted(UtcDay day, bool scoredAttempt);
    DailyStatsView View(UtcDay today);
};

}  // namespace gr
