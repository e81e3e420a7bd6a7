/*
 * Plays whole matches headless in temporary save folders and compares what they log, to check that
 * a day or a challenge code leads to the same match on any install and that the daily statistics
 * count the right attempts. A run writes one JSON line per event; the onWarmup lines tell what was
 * drawn, and stats.json in the install's folder tells what was counted. Reusing a folder name
 * continues that install, while a new name starts a fresh one. The later tests use the statistics
 * controller and the share text without running a match.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/ai/AI.h"
#include "actors/contestants/Opponent.h"
#include "app/AppScene.h"
#include "app/headless/HeadlessRunner.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "meta/SaveTestKit.h"
#include "meta/app/GuideMe.h"
#include "meta/challenge/ChallengeController.h"
#include "meta/challenge/DailyStats.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/screens/UIChallengeCode.h"

namespace gr {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Opened as binary so that the bytes arrive unchanged. A missing file gives an empty string, which
// the callers notice when they parse the text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Expects one complete JSON value per line. Blank lines are skipped because the parser would throw
// on them.
std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

// What a warm-up draws: everything of its onWarmup line but the frame and time it came at.
json Draw(const json& warmup) {
    json draw = warmup;
    // These two depend on when the warm-up happened, so they would make equal draws from different
    // runs compare as different.
    draw.erase("frame");
    draw.erase("t");
    return draw;
}

// Whole application runs, headless, each install in its own save folder.
class DailyChallengeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run side by side out of each other's
        // folders. What an earlier process with the same id may have left behind is removed first.
        root = fs::temp_directory_path() /
               ("gr-daily-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not end the test with an exception.
        std::error_code ec;
        fs::remove_all(root, ec);
        // The override is static and would otherwise carry over into whichever test runs next in
        // this process.
        Random::SetClockSeedOverride(std::nullopt);
    }

    struct Run {
        std::vector<MatchReport> reports;
        std::vector<json> events;
        std::vector<json> warmups;  // onWarmup lines, in order
    };

    // `install` names the save folder; the options given are applied over an application run.
    Run Play(const std::string& install, int matches, std::uint32_t seed, const HeadlessOptions& extra) {
        Run run;
        std::ostringstream log;
        // The caller's options are copied first and then partly overwritten, so application,
        // saveDir, matches, seed, maxSeconds and eventsStream from extra have no effect. Settings
        // such as the day, the code or the cohort pass through.
        HeadlessOptions options = extra;
        options.application = true;
        options.saveDir = (root / install).string();
        options.matches = matches;
        options.seed = seed;
        options.maxSeconds = 600.0f;
        options.eventsStream = &log;
        {
            // Declared before the runner and therefore destroyed after it, so messages from the
            // runner's shutdown are captured too. The block ends the run before its log is parsed
            // and before another run can open the same folder.
            LogCapture quiet;
            HeadlessRunner runner(options);
            std::string error;
            EXPECT_TRUE(runner.Setup(&error)) << error;
            for (int i = 0; i < matches; ++i) run.reports.push_back(runner.PlayMatch());
        }
        run.events = Lines(log.str());
        for (const json& line : run.events)
            if (line["event"] == "onWarmup") run.warmups.push_back(line);
        return run;
    }

    static HeadlessOptions Daily(const char* day) {
        // The day is fixed by the caller, so the match does not depend on the date on which the
        // tests are run.
        HeadlessOptions o;
        o.daily = true;
        o.day = UtcDay::Parse(day);
        return o;
    }

    // The warm-up of the day's match: the one after the menu's (the application warms its level up first).
    static json DailyDraw(const Run& run) {
        // A run with too few warm-ups is recorded as a failure and gives a null value, so the
        // missing second entry is never read.
        EXPECT_GE(run.warmups.size(), 2u);
        return run.warmups.size() >= 2 ? Draw(run.warmups[1]) : json();
    }

    fs::path root;
};

TEST_F(DailyChallengeTest, EveryInstallDrawsTheSameDayAndANewOneTheNextDay) {
    // Install B has played on, in another A/B cohort whose level list is not the default one.
    HeadlessOptions other;
    other.cohort = "ProgressionAlt1";
    // Four matches in another cohort move this install away from a fresh one, in both its progress
    // and its level list, before the daily is compared.
    const Run progress = Play("b", 4, 11, other);
    ASSERT_EQ(progress.reports.size(), 4u);

    const Run a = Play("a", 1, 1, Daily("2026-12-25"));
    const Run b = Play("b", 1, 7, Daily("2026-12-25"));
    // Warm-up 0 is the menu's and follows the install's own progress. If both installs stood at
    // the same level, equal dailies would prove little, so the test stops here in that case.
    ASSERT_NE(Draw(a.warmups[0])["level"], Draw(b.warmups[0])["level"]) << "the installs' own levels differ";
    const json dayA = DailyDraw(a);
    EXPECT_EQ(dayA, DailyDraw(b)) << "same targets, category, rivals and code for both players";
    // Guards against two draws that agree merely because neither has any targets.
    EXPECT_FALSE(dayA["targets"].empty());

    // The install and the seed stay as they were for the first day, so the date is what makes the
    // draw differ.
    const Run next = Play("a", 1, 1, Daily("2026-12-26"));
    const json dayNext = DailyDraw(next);
    EXPECT_NE(dayNext["seed"], dayA["seed"]);
    EXPECT_NE(dayNext["targets"], dayA["targets"]);

    // The daily does not move the player's own level: the menu warms the same level up after it.
    EXPECT_EQ(Draw(next.warmups[0])["level"], Draw(a.warmups[0])["level"]);
}

TEST_F(DailyChallengeTest, EveryRivalAimsAtTheSameCityWhateverTheBotsSeed) {
    // Each rival's destination in the first round, by name: the guesses come from the day, and so does
    // which rival guesses tightest (not from the engine's shared generator, which the run's seed sets).
    auto aims = [this](const std::string& install, std::uint32_t seed) {
        // Set up by hand instead of through Play, because the rivals' targets have to be read from
        // the live match before it is played.
        HeadlessOptions options = Daily("2026-12-25");
        options.application = true;
        options.saveDir = (root / install).string();
        options.seed = seed;
        LogCapture quiet;
        HeadlessRunner runner(options);
        std::string error;
        EXPECT_TRUE(runner.Setup(&error)) << error;
        // Prepares the daily without starting to play it, which leaves the rivals with the aims of
        // their first round.
        runner.Application()->challenges->WarmupDaily();
        std::vector<std::pair<std::string, std::vector<float>>> out;
        for (const Ref<AI>& ai : runner.Controller().Ais)
            out.push_back({ai->Opponent()->Name, {ai->currentTargetCoord.x, ai->currentTargetCoord.y}});
        // Names and coordinates are copied into plain values, since the rivals go away with the
        // runner at the end of this function.
        return out;
    };
    const auto first = aims("one", 1);
    // With fewer than two rivals the comparison would say nothing about which of them guesses
    // tightest.
    ASSERT_GE(first.size(), 2u);
    // Each seed gets a save folder of its own, so no run inherits progress from the one before.
    for (std::uint32_t seed : {2u, 7u, 1234u})
        EXPECT_EQ(aims("s" + std::to_string(seed), seed), first) << seed;
}

TEST_F(DailyChallengeTest, AMatchReplayedFromItsCodeGivesTheSameLog) {
    // Sender and friend both use seed 3, because the bots' play follows the run's seed; the code
    // settles the match but not how it is played.
    const Run day = Play("sender", 1, 3, Daily("2026-12-25"));
    const std::string code = DailyDraw(day)["code"];
    HeadlessOptions fromCode;
    fromCode.challenge = code;
    const Run replay = Play("friend", 1, 3, fromCode);
    // Equal lengths are required first, as the loop below uses the same index into both logs.
    ASSERT_EQ(replay.events.size(), day.events.size());
    // The start is searched for and not assumed, so the number of lines before the first warm-up
    // does not matter.
    size_t firstWarmup = 0;
    while (firstWarmup < day.events.size() && day.events[firstWarmup]["event"] != "onWarmup") ++firstWarmup;
    // From the menu's warm-up on (the analytics' build line before it names no match), line by line.
    for (size_t i = firstWarmup; i < day.events.size(); ++i)
        ASSERT_EQ(replay.events[i], day.events[i]) << "line " << i + 1;
    EXPECT_EQ(replay.reports[0].distancesKm, day.reports[0].distancesKm);

    // Another bot seed plays the same match differently: the rivals' cities are the code's, the play is not.
    const Run otherPlayer = Play("third", 1, 9, fromCode);
    // Seed 9 replaces seed 3 here. The whole draw, code included, must still equal the sender's,
    // while the course of the match is left free.
    EXPECT_EQ(Draw(otherPlayer.warmups[1]), DailyDraw(day));
}

// What a code must give back of a match: its category, targets and contestants.
json Match(const json& warmup) {
    // Leaves out fields such as the level and the code flags, which may differ between a level
    // match and the same match played from its code.
    return {warmup["category"], warmup["targets"], warmup["contestants"]};
}

TEST_F(DailyChallengeTest, EveryCodeTheEndScreensShowReplaysItsMatch) {
    // Level matches draw around what the player has seen lately; a code cannot carry that. Every warm-up of
    // a long run says whether its code plays it again, and each code is played to see that it does (or that
    // it plays another match); the end screens show only the codes that replay.
    int replaying = 0, steered = 0, ends = 0;
    // For each seed, an install plays 20 level matches, a second install warms up every code from
    // that run, and the two sets of warm-ups are compared. The flag in the log and the text on the
    // end screen must both agree with what the comparison finds.
    for (std::uint32_t seed : {5u, 12u, 31u}) {
        std::ostringstream log;
        // The code of a finished match together with the line its end screen would show for it.
        struct End {
            std::string code, line;
        };
        std::vector<End> endScreens;
        std::string noCode;
        {
            HeadlessOptions options;
            options.application = true;
            options.saveDir = (root / ("s" + std::to_string(seed))).string();
            options.matches = 20;
            options.seed = seed;
            options.maxSeconds = 600.0f;
            options.eventsStream = &log;
            LogCapture quiet;
            HeadlessRunner runner(options);
            std::string error;
            ASSERT_TRUE(runner.Setup(&error)) << error;
            AppController* app = runner.Application()->app;
            CoreController& core = runner.Controller();
            // Both values are read inside the end event, while the finished match is still the
            // current one.
            auto atEnd = [&] {
                endScreens.push_back(
                    {runner.Application()->challenges->CurrentCode(), UIChallengeCode::MatchCodeLine(app)});
            };
            // A match ends through either of two events, so both feed the same list. The
            // subscriptions are declared after the runner and so are released before it.
            const Subscription won = core.onGameWon.Subscribe(atEnd);
            const Subscription over = core.onGameOver.Subscribe(atEnd);
            for (int i = 0; i < options.matches; ++i) runner.PlayMatch();
            ASSERT_NE(LocalizationManager::Instance(), nullptr);
            // The text is copied out while the run is alive, because the localization manager is
            // reached through an instance that need not outlast it.
            noCode = LocalizationManager::Instance()->Localize(TextKeys::matchNoCode);
        }
        std::vector<json> warmups;
        for (const json& line : Lines(log.str()))
            if (line["event"] == "onWarmup") warmups.push_back(line);
        // A friend's install types every code in turn: each warm-up is the code's draw alone.
        std::ostringstream friendLog;
        {
            // This install plays no match. It warms up one code after another, so its own history
            // of matches cannot steer the draws.
            HeadlessOptions options;
            options.application = true;
            options.saveDir = (root / ("friend" + std::to_string(seed))).string();
            options.seed = 3;
            options.eventsStream = &friendLog;
            LogCapture quiet;
            HeadlessRunner runner(options);
            std::string error;
            ASSERT_TRUE(runner.Setup(&error)) << error;
            for (const json& w : warmups)
                ASSERT_EQ(runner.Application()->challenges->WarmupCode(w["code"].get<std::string>()),
                          ChallengeCode::Problem::None);
        }
        std::vector<json> typed;
        for (const json& line : Lines(friendLog.str()))
            if (line["event"] == "onWarmup") typed.push_back(line);
        // The menu's warm-up comes first in the friend's log, so the replay of warm-up i stands at
        // index i + 1. With a different count, the pairs below would be shifted against each
        // other.
        ASSERT_EQ(typed.size(), warmups.size() + 1) << "the menu's warm-up, then one per code";
        std::map<std::string, bool> replays;  // by code: does it play its match again
        for (size_t i = 0; i < warmups.size(); ++i) {
            const json& w = warmups[i];
            const json& replay = typed[i + 1];
            const bool same = Match(replay) == Match(w);
            // The flag is a prediction made when the match was drawn; here it is checked against
            // an actual replay, in both directions.
            EXPECT_EQ(w["codeReplays"].get<bool>(), same)
                << "seed " << seed << ", code " << w["code"] << ": " << w["targets"].dump();
            EXPECT_TRUE(replay["codeReplays"].get<bool>()) << "a code's own match replays";
            // Remembered by code, so that the end screens, which know nothing but their code, can
            // be checked against it.
            replays[w["code"]] = same;
            (same ? replaying : steered) += 1;
        }
        for (const End& end : endScreens) {
            // Must come before the lookups below, since the map's index operator would insert
            // false for an unknown code and the end screen would then be judged by the wrong rule.
            ASSERT_TRUE(replays.count(end.code)) << end.code << " was never warmed up";
            if (replays[end.code])
                EXPECT_NE(end.line.find(end.code), std::string::npos) << end.line;
            else
                EXPECT_EQ(end.line, noCode) << "the end screen of " << end.code;
            ++ends;
        }
    }
    // Both kinds have to occur across the three seeds; otherwise one branch of the end screen
    // check above would never have run.
    EXPECT_GT(replaying, 0) << "some level matches are drawn as their code draws them";
    EXPECT_GT(steered, 0) << "and some from the player's history";
    // Three seeds with 20 matches each make 60 end screens.
    EXPECT_GE(ends, 60) << "every match ends on a screen";
}

TEST_F(DailyChallengeTest, ABadCodeStopsTheRunWithItsReason) {
    // Encoded with a fixed version text, so that the cases start from a known code and spoil it in
    // one way each.
    const std::string good = ChallengeCode::Encode({4, 3, 1}, "0.1.1");
    // The first case replaces the tenth character, at index 9, with one that is certain to differ:
    // a 7 becomes an 8 and anything else becomes a 7.
    const struct {
        std::string code;
        const char* says;
    } cases[] = {
        {good.substr(0, 9) + (good[9] == '7' ? "8" : "7"), "mistyped"},
        {"HELLO", "not a Globe Rush code"},
        {ChallengeCode::Encode({4, 3, 1}, "9.9.9-other"), "another version"},
    };
    for (const auto& c : cases) {
        // Codes carry a tag made from the version, and two version texts may lead to the same tag.
        // The code would then not count as foreign, so the case is skipped.
        if (ChallengeCode::VersionTag("9.9.9-other") == ChallengeCode::VersionTag("0.1.1") &&
            std::string(c.says) == "another version")
            continue;
        HeadlessOptions options;
        options.application = true;
        options.saveDir = (root / "bad").string();
        options.challenge = c.code;
        LogCapture quiet;
        HeadlessRunner runner(options);
        std::string error;
        // The refusal has to come from Setup, before a match is played, and the error must contain
        // the phrase that belongs to the case.
        EXPECT_FALSE(runner.Setup(&error)) << c.code;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(DailyChallengeTest, OnlyTheDaysFirstAttemptIsScored) {
    // The same day is played three times in one install. The first report is the one that the
    // statistics are compared with.
    const Run run = Play("player", 3, 2, Daily("2026-12-25"));
    ASSERT_EQ(run.reports.size(), 3u);
    const DailyStatsReadResult stats = DailyStatsFromJson(ReadFile(root / "player" / "stats.json"), "stats");
    ASSERT_TRUE(stats.ok) << stats.error;
    EXPECT_EQ(stats.record.played, 1) << "the replays were practice";
    // The test does not know how the match will end, so the expected count is taken from the
    // report.
    EXPECT_EQ(stats.record.won, run.reports[0].result == "won" ? 1 : 0);
    EXPECT_EQ(stats.record.last.day, "2026-12-25");
    EXPECT_EQ(stats.record.last.rank, run.reports[0].rank);
    // One band is kept for each measured guess, and the number of guesses is checked the same way.
    EXPECT_EQ(stats.record.last.bands.size(), run.reports[0].distancesKm.size());
    EXPECT_EQ(stats.record.guesses, static_cast<int>(run.reports[0].distancesKm.size()));
    // Added up as a double and compared within 0.01 km, which leaves room for rounding in the sum
    // and in the saved text.
    double sum = 0;
    for (float d : run.reports[0].distancesKm) sum += d;
    EXPECT_NEAR(stats.record.distanceSumKm, sum, 0.01);
    // The saved record keeps its format: nothing of the daily in it.
    EXPECT_EQ(ReadFile(root / "player" / "SavedData.json").find("daily"), std::string::npos);
    EXPECT_EQ(ReadFile(root / "player" / "SavedData.json").find("stats"), std::string::npos);

    // The next day scores again.
    Play("player", 1, 2, Daily("2026-12-26"));
    const DailyStatsReadResult after = DailyStatsFromJson(ReadFile(root / "player" / "stats.json"), "stats");
    ASSERT_TRUE(after.ok) << after.error;
    EXPECT_EQ(after.record.played, 2);
}

// Guide me on for as long as it lives (the run's override, as --guide sets it).
struct GuideOn {
    // The override is shared by the whole process. Tying it to an object's lifetime clears it even
    // when a failed ASSERT leaves the scope early; nullopt removes the override instead of forcing
    // the guide off.
    GuideOn() { GuideMe::SetRunOverride(true); }
    ~GuideOn() { GuideMe::SetRunOverride(std::nullopt); }
};

// Reads the file, not a live controller, so the tests see what the finished run has really
// written.
DailyStats StatsOf(const fs::path& folder) {
    const DailyStatsReadResult read = DailyStatsFromJson(ReadFile(folder / "stats.json"), "stats");
    EXPECT_TRUE(read.ok) << read.error;
    return read.record;
}

TEST_F(DailyChallengeTest, AMatchPlayedWithGuideMeIsAssistedAndNeverScored) {
    const char* day = "2026-12-25";
    {
        // The guide lasts for this block only, so the second run of the same day further down is
        // played without it.
        GuideOn guide;
        const Run helped = Play("helped", 1, 2, Daily(day));
        ASSERT_EQ(helped.reports.size(), 1u);
    }
    DailyStats stats = StatsOf(root / "helped");
    EXPECT_EQ(stats.assisted, 1);
    EXPECT_EQ(stats.played, 0);
    EXPECT_EQ(stats.won, 0);
    EXPECT_EQ(stats.guesses, 0);
    EXPECT_TRUE(stats.last.day.empty()) << "no result to share";
    EXPECT_TRUE(stats.lastPlayedDay.empty()) << "guided from its start, it leaves the day's attempt open";

    // Same install and same day as the guided run. It still counts as the scored attempt, because
    // a match guided from its start does not use up the day.
    const Run scored = Play("helped", 1, 2, Daily(day));
    stats = StatsOf(root / "helped");
    EXPECT_EQ(stats.played, 1) << "the day's unaided match is its scored attempt";
    EXPECT_EQ(stats.last.day, day);
    EXPECT_EQ(stats.last.rank, scored.reports[0].rank);
    EXPECT_EQ(stats.assisted, 1);
}

// Switched on in the middle of the day's scored attempt: the attempt counts for nothing, and the day is spent
// (no second try at a match that was going badly).
TEST_F(DailyChallengeTest, GuideMeSwitchedOnMidAttemptWithdrawsIt) {
    const char* day = "2026-12-25";
    // The runner is handled directly here, since the guide has to be switched on from one of its
    // events in the middle of a match.
    HeadlessOptions options = Daily(day);
    options.application = true;
    options.saveDir = (root / "midway").string();
    options.seed = 2;
    {
        LogCapture quiet;
        HeadlessRunner runner(options);
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        // Empty until the guide is wanted. It is declared after the runner, so the override is
        // cleared before the runner shuts down.
        std::optional<GuideOn> guide;
        bool scoredWhenSwitched = false;
        // Acts on the first completed round and returns early on later ones. Whether the attempt
        // is scored is read before the guide comes on, because switching it on is what withdraws
        // the attempt.
        Subscription switchOn = runner.Controller().onRoundCompleted.Subscribe([&] {
            if (guide) return;
            scoredWhenSwitched = runner.Application()->challenges->CurrentIsScoredDaily();
            guide.emplace();
        });
        // Optional, so that a match whose end event never came stays empty and fails the check
        // below instead of passing for false.
        std::optional<bool> assistedAtEnd;
        auto atEnd = [&] { assistedAtEnd = runner.Application()->challenges->CurrentIsAssisted(); };
        Subscription won = runner.Controller().onGameWon.Subscribe(atEnd);
        Subscription lost = runner.Controller().onGameOver.Subscribe(atEnd);
        runner.PlayMatch();
        EXPECT_TRUE(scoredWhenSwitched) << "the guide came on during the scored attempt";
        EXPECT_EQ(assistedAtEnd, true);
    }
    DailyStats stats = StatsOf(root / "midway");
    EXPECT_EQ(stats.played, 0);
    EXPECT_EQ(stats.won, 0);
    EXPECT_EQ(stats.assisted, 1);
    EXPECT_EQ(stats.assistedAttemptDay, day);
    EXPECT_TRUE(stats.ranks.empty());
    EXPECT_TRUE(stats.last.day.empty());

    // The guide went off with the block above, so this is an unaided match; it still adds nothing,
    // because the day was spent by the withdrawn attempt.
    Play("midway", 1, 2, Daily(day));
    stats = StatsOf(root / "midway");
    EXPECT_EQ(stats.played, 0) << "the replay is practice";
    EXPECT_TRUE(stats.last.day.empty());
    EXPECT_EQ(stats.assisted, 1);
}

// ---- The statistics' own rules --------------------------------------------------------------------------

TEST(DailyStats, StreaksCountDaysWonInARow) {
    // Declared ahead of the controller, so that the folder is in place before the statistics are
    // opened and outlives them.
    savetest::TempSaveFolder folder;
    DailyStatsController stats;
    const UtcDay d0 = *UtcDay::Parse("2026-03-01");
    // Each played day gets distances of 120 and 80 km, so the mean stays at 100 however many days
    // are added.
    auto play = [&stats](UtcDay day, bool won, int rank) {
        stats.BeginAttempt(day);
        stats.FinishAttempt(day, won, rank, {120.0f, 80.0f}, {1, 0});
    };
    play(d0, true, 1);
    play(d0.Next(), true, 1);
    // View takes the day that counts as today, so one record can be looked at from several dates.
    EXPECT_EQ(stats.View(d0.Next()).currentStreak, 2);
    EXPECT_EQ(stats.View(d0.Next().Next()).currentStreak, 2) << "alive until the next day is played";
    play(d0.Next().Next(), false, 3);
    EXPECT_EQ(stats.View(d0.Next().Next()).currentStreak, 0);
    // March 5, with March 4 left out; the play after it falls on March 7. Two single wins with
    // gaps before them bring the current streak to 1 and leave the best at 2.
    const UtcDay d4 = d0.Next().Next().Next().Next();
    play(d4, true, 1);
    play(d4.Next().Next(), true, 2);  // a day skipped: a new streak
    const DailyStatsView v = stats.View(d4.Next().Next());
    EXPECT_EQ(v.currentStreak, 1);
    EXPECT_EQ(v.bestStreak, 2);
    EXPECT_EQ(v.played, 5);
    EXPECT_EQ(v.won, 4);
    // Four wins out of five days played are 80 percent.
    EXPECT_EQ(v.winPercent, 80);
    EXPECT_FLOAT_EQ(v.meanDistanceKm, 100.0f);
    // Days by final place: rank 1 on March 1, 2 and 5, rank 2 on March 7 and rank 3 on March 3.
    EXPECT_EQ(v.ranks, (std::vector<int>{3, 1, 1}));
    EXPECT_TRUE(v.resultToday);
    // Seen from March 9, the last win is two days old and March 8 was missed.
    EXPECT_EQ(stats.View(d4.Next().Next().Next().Next()).currentStreak, 0) << "a day missed ends it";

    // A second finish of the same day, or one never begun, changes nothing.
    const DailyStats before = stats.SavedData();
    // The day has been finished already, so neither the better rank nor the new distance may
    // replace its result. The next call is for a day that was never begun.
    stats.FinishAttempt(d4.Next().Next(), true, 1, {1.0f}, {0});
    stats.FinishAttempt(d4.Next().Next().Next(), true, 1, {1.0f}, {0});
    EXPECT_EQ(stats.SavedData(), before);
}

TEST(DailyStats, AnAttemptLeftUnfinishedIsAPlayedDayLost) {
    savetest::TempSaveFolder folder;
    const UtcDay day = *UtcDay::Parse("2026-05-10");
    {
        // The controller goes out of scope with the attempt still open, and the one created below
        // has to learn of it from the folder.
        DailyStatsController stats;
        stats.BeginAttempt(day.Previous());
        stats.FinishAttempt(day.Previous(), true, 1, {}, {});
        stats.BeginAttempt(day);  // the game is closed mid-match
    }
    DailyStatsController reopened;
    EXPECT_TRUE(reopened.Attempted(day));
    const DailyStatsView v = reopened.View(day);
    // The win of the day before and the open attempt: beginning is enough to count as played, and
    // no result is needed.
    EXPECT_EQ(v.played, 2);
    EXPECT_EQ(v.won, 1);
    EXPECT_EQ(v.currentStreak, 0) << "today was started and not won";
    EXPECT_TRUE(v.playedToday);
    EXPECT_FALSE(v.resultToday);
}

TEST(DailyStats, AssistedMatchesAreCountedApart) {
    savetest::TempSaveFolder folder;
    const UtcDay day = *UtcDay::Parse("2026-06-02");
    DailyStatsController stats;
    stats.BeginAttempt(day.Previous());
    stats.FinishAttempt(day.Previous(), true, 1, {50.0f}, {0});

    // Guided from the start: only the assisted count moves; the day's attempt is still to come.
    stats.MarkAssisted(day, false);
    // The false passed above says that the guide was not switched on during the scored attempt, so
    // the day stays unattempted.
    EXPECT_EQ(stats.SavedData().assisted, 1);
    EXPECT_EQ(stats.SavedData().played, 1);
    EXPECT_FALSE(stats.Attempted(day));
    EXPECT_EQ(stats.View(day).currentStreak, 1) << "yesterday's win still stands";

    // The scored attempt, joined by the guide: withdrawn from the days played, its finish ignored.
    stats.BeginAttempt(day);
    // Beginning the attempt had raised the days played from 1 to 2; withdrawing it takes that back
    // to 1, while the assisted count goes from 1 to 2.
    stats.MarkAssisted(day, true);
    stats.FinishAttempt(day, true, 1, {10.0f}, {0});
    const DailyStatsView v = stats.View(day);
    EXPECT_EQ(v.played, 1);
    EXPECT_EQ(v.won, 1);
    EXPECT_EQ(v.assisted, 2);
    EXPECT_TRUE(v.assistedToday);
    EXPECT_TRUE(v.playedToday) << "the day is spent: more plays are practice";
    EXPECT_FALSE(v.resultToday);
    EXPECT_EQ(v.currentStreak, 0) << "an assisted day is no win";
    // The mean comes from the day before alone; with the ignored 10 km included it would be 30.
    EXPECT_FLOAT_EQ(v.meanDistanceKm, 50.0f);
    EXPECT_EQ(v.ranks, (std::vector<int>{1}));
    EXPECT_EQ(stats.SavedData().last.day, day.Previous().ToString());

    // Kept in the file, and a file from before the guide reads with none.
    const DailyStatsReadResult back = DailyStatsFromJson(DailyStatsToJson(stats.SavedData()), "stats.json");
    // Writing and reading back must keep the whole record, including the assisted fields.
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.record, stats.SavedData());
    // Fields that a file does not contain take their empty values and are no reason to refuse it.
    const DailyStatsReadResult old = DailyStatsFromJson("{\"played\":2,\"won\":1}", "stats.json");
    ASSERT_TRUE(old.ok) << old.error;
    EXPECT_EQ(old.record.assisted, 0);
    EXPECT_TRUE(old.record.assistedAttemptDay.empty());
    // Month 13 does not exist. A field that is present but invalid is refused, and the error has
    // to name it.
    const DailyStatsReadResult bad =
        DailyStatsFromJson("{\"assistedAttemptDay\":\"2026-13-01\"}", "stats.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("/assistedAttemptDay"), std::string::npos) << bad.error;
}

TEST(DailyStats, AnUnreadableFileIsKeptAsideAndTheSaveLeftAlone) {
    savetest::TempSaveFolder folder;
    folder.Write("SavedData.json", "{\"audioEnabled\":false}");
    // Each text is wrong in its own way, and why is a fragment that the error must contain. Valid
    // JSON is not enough: more wins than plays, February 30 and a text among the ranks are refused
    // too, the last with its index.
    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"{not json", "syntax"},
        {"{\"played\":-1}", "/played"},
        {"{\"played\":1,\"won\":2}", "/won"},
        {"{\"lastPlayedDay\":\"2026-02-30\"}", "/lastPlayedDay"},
        {"{\"ranks\":[1,\"x\"]}", "/ranks/1"},
    };
    for (const auto& c : bad) {
        const DailyStatsReadResult read = DailyStatsFromJson(c.text, "stats.json");
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
    }

    // Breaks off in the middle of a value, as a file might after an interrupted write.
    folder.Write("stats.json", "{\"played\": 3, \"won\": ");
    {
        LogCapture quiet;
        DailyStatsController stats;
        stats.BeginAttempt(*UtcDay::Parse("2026-05-10"));
        // Writes the new record out now, so that the folder can be examined afterwards.
        stats.Flush();
    }
    std::vector<std::string> entries = folder.Entries();
    // The indexes below depend on this count and on the entries coming in name order, where the
    // capital S sorts before the lower-case names.
    ASSERT_EQ(entries.size(), 3u) << "the save, the fresh stats and the old ones kept aside";
    EXPECT_EQ(entries[0], "SavedData.json");
    EXPECT_EQ(entries[1], "stats.json");
    // Searching backwards from position 0 makes this a test for a prefix; the rest of the name is
    // left open.
    EXPECT_EQ(entries[2].rfind("stats.json.corrupt-", 0), 0u) << entries[2];
    EXPECT_EQ(folder.Read(entries[2]), "{\"played\": 3, \"won\": ");
    EXPECT_EQ(folder.Read("SavedData.json"), "{\"audioEnabled\":false}");
    const DailyStatsReadResult fresh = DailyStatsFromJson(folder.Read("stats.json"), "stats.json");
    ASSERT_TRUE(fresh.ok) << fresh.error;
    // The fresh record holds just the attempt begun above; the 3 in the damaged file is not
    // carried over.
    EXPECT_EQ(fresh.record.played, 1);
}

TEST(DailyShare, OneSquarePerRoundByBandAndNoPlaceNames) {
    // Seven bands give seven squares. The last two byte sequences are the same, so 9, which lies
    // beyond the scale, is drawn like band 5.
    EXPECT_EQ(ChallengeController::BandSquares({0, 1, 2, 3, 4, 5, 9}),
              "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA6\xF0\x9F\x9F\xA8\xF0\x9F\x9F\xA7\xF0\x9F\x9F\xA5\xE2\xAC\x9B"
              "\xE2\xAC\x9B");
    savetest::TempSaveFolder folder;
    DailyStatsController stats;
    ChallengeController challenges;  // not in a scene: only its share text is used
    challenges.stats = &stats;
    // No attempt has been finished yet, so the text is empty and not a line without a rank.
    EXPECT_EQ(challenges.ShareText(nullptr), "") << "nothing to share before a result";
    const UtcDay day = *UtcDay::Parse("2026-12-25");
    stats.BeginAttempt(day);
    stats.FinishAttempt(day, false, 3, {150.0f, 2500.0f}, {1, 4});
    // The text has the day, the rank and one square for each band: 1 and 4 give the second and
    // fifth squares of the check above. The distances in kilometres do not appear.
    EXPECT_EQ(challenges.ShareText(nullptr),
              "Globe Rush daily 2026-12-25: #3\n\xF0\x9F\x9F\xA6\xF0\x9F\x9F\xA5");
}

}  // namespace
}  // namespace gr
