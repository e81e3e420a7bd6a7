// Whole matches played headless by the bot, checked through the event log: the rules of rounds, circles,
// flags, scores, revives and battles, over several seeds and aims.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "actors/battle/TapGameController.h"
#include "actors/contestants/Character.h"
#include "app/headless/EventLog.h"
#include "app/headless/HeadlessBot.h"
#include "app/headless/HeadlessRunner.h"
#include "match/MatchTestKit.h"
#include "match/RuleCheck.h"
#include "platform/engine/Log.h"

namespace gr::testing {
namespace {

using Json = nlohmann::json;

std::string RunLog(std::uint32_t seed, float skill, int matches, HeadlessSummary* summary = nullptr,
                   float autoValidationShare = HeadlessOptions{}.autoValidationShare) {
    std::ostringstream log;
    HeadlessOptions options;
    options.seed = seed;
    options.skill = skill;
    options.matches = matches;
    options.autoValidationShare = autoValidationShare;
    options.maxSeconds = 600.0f;
    options.eventsStream = &log;
    LogCapture quiet;
    HeadlessRunner runner(options);
    std::string error;
    EXPECT_TRUE(runner.Setup(&error)) << error;
    for (int i = 0; i < matches; ++i) runner.PlayMatch();
    if (summary) *summary = runner.Summary();
    return log.str();
}

std::vector<Json> Parse(const std::string& text) {
    std::vector<Json> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) events.push_back(Json::parse(line));
    return events;
}

TEST(ScenarioMatch, WholeMatchesFollowTheRulesForSeveralSeedsAndAims) {
    const std::shared_ptr<CoreDef> def = GameDefinitions();
    Tally total;
    struct Run {
        std::uint32_t seed;
        float skill;
    };
    for (const Run& run : {Run{5, 0.4f}, Run{1, 2.0f}, Run{2, 8.0f}, Run{11, 16.0f}, Run{4, 25.0f}}) {
        SCOPED_TRACE("seed " + std::to_string(run.seed) + " skill " + std::to_string(run.skill));
        HeadlessSummary summary;
        const std::vector<Json> events = Parse(RunLog(run.seed, run.skill, 12, &summary));
        EXPECT_EQ(summary.matches, 12);
        EXPECT_EQ(summary.timeouts, 0);
        RuleCheck check(*def);
        check.Run(events);
        EXPECT_EQ(check.tally.matches, 12);
        total.battlesWon += check.tally.battlesWon;
        total.battlesLost += check.tally.battlesLost;
        total.revives += check.tally.revives;
        total.knocks += check.tally.knocks;
        total.flags += check.tally.flags;
        total.catches += check.tally.catches;
    }
    // The runs went through every path the checks cover.
    EXPECT_GT(total.battlesWon, 0);
    EXPECT_GT(total.battlesLost, 0);
    EXPECT_GT(total.revives, 0);
    EXPECT_GT(total.knocks, 0);
    EXPECT_GT(total.flags, 0);
    EXPECT_GT(total.catches, 0);
}

// The bot's runs never leave the player farthest inside a band that cannot eliminate: a scripted round
// takes the checks down that path (the second farthest goes, the circle stops short of the player).
class ScenarioScripted : public MatchFixture {};

TEST_F(ScenarioScripted, AProtectedPlayerFollowsTheRulesInTheLog) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    std::ostringstream out;
    EventLog log(out);
    log.Attach(*c);
    StartMatch();
    ASSERT_FALSE(def->GetDistanceStep(250.0f)->canEliminate);
    EndRoundWithDistances({250, 50, 120, 200});
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 40.0f));
    RuleCheck check(*def);
    check.Run(Parse(out.str()));
    EXPECT_EQ(check.tally.protectedPlayers, 1);
    EXPECT_EQ(check.tally.rounds, 2);
    EXPECT_TRUE(c->PlayerInMatch());
}

// The bot's thumb set to a steady pace, in the application: the tap meter sees one tap every 60 / pace
// frames, and a battle against an army is lost by a player who never taps and won by an eager one. (On the
// first levels' long hops the rivals are often caught in flight and score nothing: those battles are won
// without a fight and say nothing here.)
TEST(ScenarioMatch, AThumbAtAGivenPaceTapsAtItAndDecidesTheBattle) {
    struct Pace {
        float hz;
        std::set<int> gaps;  // frames between two taps the meter saw
    };
    for (Pace pace : {Pace{0.0f, {}}, Pace{6.0f, {10}}, Pace{10.0f, {6}}}) {
        int fought = 0;  // battles against a rival with soldiers
        int won = 0;
        int taps = 0;
        std::set<int> gaps;
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("pace " + std::to_string(pace.hz) + " seed " + std::to_string(seed));
            HeadlessOptions options;
            options.seed = seed;
            options.skill =
                1.0f;  // never farther than a band that keeps the player in: every battle is reached
            options.matches = 5;
            options.application = true;  // the tap battle is an A/B feature: the player's cohort has it
            options.tapPace = true;
            options.tapHzLow = options.tapHzHigh = pace.hz;
            LogCapture quiet;
            HeadlessRunner runner(options);
            std::string error;
            ASSERT_TRUE(runner.Setup(&error)) << error;
            CoreController& c = runner.Controller();
            ASSERT_TRUE(c.finalBattleTapGame);
            int last = -1;
            const Subscription tapSub = c.finalBattleTapGame->OnTap.Subscribe([&](glm::vec2) {
                ++taps;
                if (last >= 0 && Time::frameCount() - last < 120) gaps.insert(Time::frameCount() - last);
                last = Time::frameCount();
            });
            bool contested = false;
            const Subscription battleSub = c.onFinalBattleStart.Subscribe([&] {
                contested = false;
                for (const Ref<Opponent>& op : c.Opponents)
                    if (op && !op->IsPlayer && !op->army.empty()) contested = true;
            });
            for (int i = 0; i < options.matches; ++i) {
                contested = false;
                const MatchReport report = runner.PlayMatch();
                ASSERT_LE(report.rank, 2) << "the player left before the final battle";
                if (!contested) continue;
                ++fought;
                if (report.result == "won") ++won;
            }
        }
        SCOPED_TRACE("pace " + std::to_string(pace.hz));
        EXPECT_GE(fought, 4);
        EXPECT_EQ(gaps, pace.gaps);
        if (pace.hz == 0.0f) {
            EXPECT_EQ(taps, 0);
            EXPECT_EQ(won, 0);
        } else if (pace.hz >= 10.0f) {
            EXPECT_EQ(won, fought);
        }
    }
}

TEST(ScenarioMatch, TheSameSeedWritesTheSameLogByteForByte) {
    const std::string first = RunLog(7, 6.0f, 4);
    EXPECT_EQ(RunLog(7, 6.0f, 4), first);
    EXPECT_NE(RunLog(8, 6.0f, 4), first);
    EXPECT_GT(first.size(), 1000u);

    // Half the matches left to the auto-validation: which ones is drawn from the seed too.
    HeadlessSummary summary;
    const std::string mixed = RunLog(7, 6.0f, 6, &summary, 0.5f);
    EXPECT_EQ(RunLog(7, 6.0f, 6, nullptr, 0.5f), mixed);
    int playerValidations = 0;
    for (const Json& e : Parse(mixed))
        if (e["event"] == "validate" && e["contestant"] == "Player") ++playerValidations;
    EXPECT_GT(summary.autoValidations, 0);
    EXPECT_LT(summary.autoValidations, playerValidations);
}

// The bot lifts its finger on its aim and waits: the auto-validation, looked at after each frame as the HUD
// does, validates the player once the figure has stood still for autoValidationDelay, never earlier, and the
// bot never presses.
TEST(ScenarioMatch, ABotThatWaitsIsValidatedByTheGaugeAfterTheDelayOfStandingStill) {
    std::ostringstream log;
    HeadlessOptions options;
    options.seed = 12;
    options.skill = 3.0f;
    options.autoValidationShare = 1.0f;
    options.eventsStream = &log;
    LogCapture quiet;
    HeadlessRunner runner(options);
    std::string error;
    ASSERT_TRUE(runner.Setup(&error)) << error;
    CoreController& c = runner.Controller();
    const double delay = c.def->autoValidationDelay;
    ASSERT_GT(delay, 0.0);

    // The last frame the player's figure moved as the gauge counts it, seen from outside after each frame.
    struct Move {
        double t = -1.0;
        int frame = -1;
    };
    Move lastMove;
    std::vector<Move> movedBeforeValidation;
    const Subscription roundStart = c.onRoundStart.Subscribe([&] { lastMove = {}; });
    const Subscription validated =
        c.onPlayerValidatePosition.Subscribe([&] { movedBeforeValidation.push_back(lastMove); });

    for (int level = 0; level < 3; ++level) {
        c.Warmup(level);
        runner.Tick();
        c.PreStart();
        const double start = Time::timeAsDouble();
        while (!c.IsState(c.GS_WON) && !c.IsState(c.GS_GAME_OVER) && Time::timeAsDouble() - start < 600.0) {
            runner.Tick();
            const Opponent* player = c.PlayerOpponent.Get();
            const Character* figure = player != nullptr ? player->GetCharacter() : nullptr;
            if (c.IsState(c.GS_STARTED) && figure != nullptr && figure->SmoothedSpeed > 0.01f)
                lastMove = {Time::timeAsDouble(), Time::frameCount()};
        }
        ASSERT_TRUE(c.IsState(c.GS_WON) || c.IsState(c.GS_GAME_OVER)) << "level " << level;
    }

    std::vector<Json> byGauge;
    for (const Json& e : Parse(log.str()))
        if (e["event"] == "validate" && e["contestant"] == "Player") byGauge.push_back(e);
    ASSERT_EQ(byGauge.size(), movedBeforeValidation.size());
    ASSERT_GE(byGauge.size(), 4u);
    EXPECT_EQ(runner.Bot().Validations(), 0);
    EXPECT_EQ(runner.Summary().autoValidations, static_cast<int>(byGauge.size()));
    // The gauge is read after the figure's frame: it fills on the first frame at least `delay` after the
    // last move, or the frame after when the contestant saw that move a frame late.
    const int delayFrames = static_cast<int>(std::lround(delay * 60.0));
    for (size_t i = 0; i < byGauge.size(); ++i) {
        SCOPED_TRACE("validation " + std::to_string(i + 1) + ": " + byGauge[i].dump());
        const Move& moved = movedBeforeValidation[i];
        ASSERT_GE(moved.frame, 0) << "validated without having moved";
        const double stood = byGauge[i]["t"].get<double>() - moved.t;
        EXPECT_GE(stood, delay - 1e-3);
        EXPECT_LT(stood, delay + 2.0 * kFrame + 1e-3);
        const int frames = byGauge[i]["frame"].get<int>() - moved.frame;
        EXPECT_GE(frames, delayFrames);
        EXPECT_LE(frames, delayFrames + 2);
    }
}

TEST(ScenarioMatch, TheSummaryCountsEveryMatchAndRunsFasterThanRealTime) {
    HeadlessSummary summary;
    RunLog(3, 10.0f, 5, &summary);
    EXPECT_EQ(summary.matches, 5);
    EXPECT_EQ(summary.wins + summary.losses, 5);
    EXPECT_GT(summary.frames, 0);
    EXPECT_GT(summary.worstFrameMs, 0.0);
    EXPECT_GE(summary.worstFrameMs, summary.meanFrameMs);
    EXPECT_GT(summary.gameSeconds / summary.wallSeconds, 20.0);
}

TEST(ScenarioMatch, AHundredMatchesStayUnder64MegabytesResident) {
    HeadlessSummary summary;
    const std::string log = RunLog(5, 8.0f, 100, &summary);
    EXPECT_EQ(summary.matches, 100);
    EXPECT_EQ(summary.timeouts, 0);
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    const double residentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    EXPECT_LT(residentMb, 64.0);
    std::printf("100 matches: %.1f MB resident at most, event log %.1f MB\n", residentMb,
                static_cast<double>(log.size()) / (1024.0 * 1024.0));
}

}  // namespace
}  // namespace gr::testing
