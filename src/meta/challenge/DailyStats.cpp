/*
 * Holds the record of daily attempts: its JSON form, the changes an attempt makes and the figures
 * shown for a day. An attempt goes from BeginAttempt to FinishAttempt, or to MarkAssisted if the
 * guide joins it. No field says how far it has come; that is read by comparing the day's name with
 * lastPlayedDay, last.day and assistedAttemptDay.
 */
#include "meta/challenge/DailyStats.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/JsonReader.h"

namespace gr {

using nlohmann::json;

namespace {

// Collects into a local list and hands it over only when the whole array was read, so a bad item
// leaves `out` unchanged.
bool ReadInts(JsonReadContext& ctx, const json& v, const std::string& pointer, std::vector<int>& out) {
    std::vector<int> values;
    const bool ok = ReadArray(ctx, v, pointer, false, [&](const json& item, const std::string& at) {
        int n = 0;
        if (!ReadInt(ctx, item, at, n, IntRange::AtLeast(0))) return false;
        values.push_back(n);
        return true;
    });
    if (ok && !ctx.failed()) out = std::move(values);
    return ok;
}

// A day name the file holds: empty or a real "YYYY-MM-DD".
void ReadDay(JsonReadContext& ctx, JsonObjectReader& r, std::string_view key, std::string& out) {
    std::string day = out;
    r.String(key, day, Need::Optional);
    if (ctx.failed()) return;
    // Day names are later compared as plain text with UtcDay::ToString, so a date in another form
    // would never match.
    if (!day.empty() && !UtcDay::Parse(day)) {
        ctx.Fail(r.PointerOf(key), "expected a date as YYYY-MM-DD");
        return;
    }
    out = day;
}

}  // namespace

std::string DailyStatsToJson(const DailyStats& s) {
    // A new field needs a line here and one in DailyStatsFromJson under the same key, or its value
    // is lost at the next load.
    nlohmann::ordered_json doc = {
        {"played", s.played},
        {"won", s.won},
        {"currentStreak", s.currentStreak},
        {"bestStreak", s.bestStreak},
        {"lastPlayedDay", s.lastPlayedDay},
        {"lastWonDay", s.lastWonDay},
        {"distanceSumKm", s.distanceSumKm},
        {"guesses", s.guesses},
        {"ranks", s.ranks},
        {"last", {{"day", s.last.day}, {"rank", s.last.rank}, {"won", s.last.won}, {"bands", s.last.bands}}},
        {"assisted", s.assisted},
        {"assistedAttemptDay", s.assistedAttemptDay}};
    return doc.dump();
}

// Reads over a copy of `base`, so a key missing from the file keeps the base value. Errors gather
// in `ctx`, and `record` is filled only when there are none, never with half a file.
DailyStatsReadResult DailyStatsFromJson(std::string_view text, std::string_view fileLabel,
                                        const DailyStats& base) {
    DailyStatsReadResult result;
    JsonReadContext ctx{std::string(fileLabel)};
    std::optional<json> doc = ParseJsonText(ctx, text);
    if (!doc) {
        result.error = ctx.error();
        return result;
    }
    DailyStats s = base;
    JsonObjectReader r(ctx, *doc, "");
    if (r.ok()) {
        r.Int("played", s.played, IntRange::AtLeast(0), Need::Optional);
        r.Int("won", s.won, IntRange::AtLeast(0), Need::Optional);
        r.Int("currentStreak", s.currentStreak, IntRange::AtLeast(0), Need::Optional);
        r.Int("bestStreak", s.bestStreak, IntRange::AtLeast(0), Need::Optional);
        ReadDay(ctx, r, "lastPlayedDay", s.lastPlayedDay);
        ReadDay(ctx, r, "lastWonDay", s.lastWonDay);
        float distance = static_cast<float>(s.distanceSumKm);
        r.Float("distanceSumKm", distance, FloatRange::AtLeast(0), Need::Optional);
        s.distanceSumKm = distance;
        r.Int("guesses", s.guesses, IntRange::AtLeast(0), Need::Optional);
        if (const json* v = r.Field("ranks", Need::Optional, ""))
            ReadInts(ctx, *v, r.PointerOf("ranks"), s.ranks);
        if (const json* v = r.Field("last", Need::Optional, "")) {
            JsonObjectReader last(ctx, *v, r.PointerOf("last"));
            if (last.ok()) {
                ReadDay(ctx, last, "day", s.last.day);
                last.Int("rank", s.last.rank, IntRange::AtLeast(0), Need::Optional);
                last.Bool("won", s.last.won, Need::Optional);
                if (const json* b = last.Field("bands", Need::Optional, ""))
                    ReadInts(ctx, *b, last.PointerOf("bands"), s.last.bands);
            }
        }
        r.Int("assisted", s.assisted, IntRange::AtLeast(0), Need::Optional);
        ReadDay(ctx, r, "assistedAttemptDay", s.assistedAttemptDay);
    }
    if (!ctx.failed() && s.won > s.played) ctx.Fail("/won", "more days won than played");
    if (ctx.failed()) {
        result.error = ctx.error();
        return result;
    }
    result.ok = true;
    result.record = std::move(s);
    return result;
}

DailyStatsController::DailyStatsController(std::string dataPath)
    : toolkit::SavedDataController<DailyStats>(std::move(dataPath)) {}

bool DailyStatsController::Attempted(UtcDay day) {
    return SavedData().lastPlayedDay == day.ToString();
}

void DailyStatsController::BeginAttempt(UtcDay day) {
    if (Attempted(day)) return;
    DailyStats& s = SavedData();
    ++s.played;
    s.lastPlayedDay = day.ToString();
    SaveData();
}

void DailyStatsController::FinishAttempt(UtcDay day, bool won, int rank,
                                         const std::vector<float>& distancesKm,
                                         const std::vector<int>& bands) {
    DailyStats& s = SavedData();
    const std::string name = day.ToString();
    // Goes on only for an open attempt: started on this day, not recorded yet and not joined by
    // the guide. A second call for the day changes nothing.
    if (s.lastPlayedDay != name || s.last.day == name || s.assistedAttemptDay == name) return;
    if (won) {
        ++s.won;
        // Reads lastWonDay before it is overwritten below. A streak of 4 last won the day before
        // becomes 5; after a gap it restarts at 1.
        s.currentStreak = s.lastWonDay == day.Previous().ToString() ? s.currentStreak + 1 : 1;
        s.bestStreak = std::max(s.bestStreak, s.currentStreak);
        s.lastWonDay = name;
    } else {
        s.currentStreak = 0;
    }
    for (float d : distancesKm) {
        // Left out of both sum and count, so the mean is not skewed. A NaN once added would stay
        // in the sum for good.
        if (!std::isfinite(d) || d < 0.0f) continue;
        s.distanceSumKm += d;
        ++s.guesses;
    }
    if (rank >= 1) {
        // Grows to the worst place reached so far: with two entries, place 4 resizes the list to
        // four, filled with zeros, then raises ranks[3].
        if (s.ranks.size() < static_cast<size_t>(rank)) s.ranks.resize(static_cast<size_t>(rank), 0);
        ++s.ranks[static_cast<size_t>(rank - 1)];
    }
    s.last = {name, rank, won, bands};
    SaveData();
}

void DailyStatsController::MarkAssisted(UtcDay day, bool scoredAttempt) {
    DailyStats& s = SavedData();
    const std::string name = day.ToString();
    ++s.assisted;
    const bool running = s.lastPlayedDay == name && s.last.day != name && s.assistedAttemptDay != name;
    if (scoredAttempt && running) {
        // The play is taken back but lastPlayedDay stays, so Attempted still answers true, and the
        // name set below makes FinishAttempt refuse the day.
        s.played = std::max(0, s.played - 1);
        s.assistedAttemptDay = name;
    }
    SaveData();
}

DailyStatsView DailyStatsController::View(UtcDay today) {
    const DailyStats& s = SavedData();
    DailyStatsView v;
    v.played = s.played;
    v.won = s.won;
    // The 100.0 makes the division floating point: 2 wins of 3 give 66.7, rounded to 67.
    v.winPercent = s.played > 0 ? static_cast<int>(std::lround(100.0 * s.won / s.played)) : 0;
    // The stored streak is not lowered as days pass, so View decides whether it still runs. With 4
    // wins up to yesterday it shows 4 until today's attempt starts, 0 while that is under way and
    // 5 once won.
    const std::string todayName = today.ToString();
    // A streak lives while its last win is today or yesterday, and today has not been lost.
    if (s.lastWonDay == todayName)
        v.currentStreak = s.currentStreak;
    else if (s.lastPlayedDay != todayName && s.lastWonDay == today.Previous().ToString())
        v.currentStreak = s.currentStreak;
    v.bestStreak = s.bestStreak;
    v.hasGuesses = s.guesses > 0;
    v.meanDistanceKm = v.hasGuesses ? static_cast<float>(s.distanceSumKm / s.guesses) : 0.0f;
    v.ranks = s.ranks;
    v.playedToday = s.lastPlayedDay == todayName;
    v.resultToday = s.last.day == todayName;
    v.assisted = s.assisted;
    v.assistedToday = s.assistedAttemptDay == todayName;
    return v;
}

}  // namespace gr
