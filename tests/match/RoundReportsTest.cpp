// The round reports the match's review reads: written when each round is ranked, they carry the very
// distance, eliminee and spots the round was decided on, for every round of whole matches played by the bot
// (won, lost, revived).

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "app/headless/HeadlessRunner.h"
#include "match/CoreController.h"
#include "match/MatchTestKit.h"
#include "platform/engine/Log.h"

namespace gr::testing {
namespace {

// What the ranking of one round saw, taken by a listener of the round's end, independently of the report.
struct Ranked {
    float playerDistance = 0.0f;
    std::string eliminee;
    glm::vec2 target{0.0f};
};

TEST(RoundReports, EveryRoundOfPlayedMatchesReportsWhatItWasRankedOn) {
    struct Run {
        std::uint32_t seed;
        float skill;
    };
    int rounds = 0, revives = 0, wins = 0, losses = 0;
    for (const Run& run : {Run{5, 0.4f}, Run{1, 2.0f}, Run{2, 8.0f}, Run{11, 16.0f}, Run{4, 25.0f}}) {
        SCOPED_TRACE("seed " + std::to_string(run.seed) + " skill " + std::to_string(run.skill));
        HeadlessOptions options;
        options.seed = run.seed;
        options.skill = run.skill;
        options.matches = 10;
        options.maxSeconds = 600.0f;
        LogCapture quiet;
        HeadlessRunner runner(options);
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        CoreController& c = runner.Controller();

        std::vector<Ranked> ranked;
        std::vector<std::string> revivedOut;
        auto roundSub = c.onRoundCompleted.Subscribe([&] {
            Ranked r;
            r.playerDistance = c.PlayerOpponent->LastGuessDistance;
            r.eliminee = c.RoundEliminee ? c.RoundEliminee->Name : "";
            r.target = c.CurrentTarget->Def()->coordinates;
            ranked.push_back(r);
        });
        // A revive puts out the farthest of those left: the one the report must add to that round.
        auto eliminatingSub = c.onOpponentEliminating.Subscribe([&](Opponent& op, bool) {
            if (c.IsState(c.GS_GAME_OVER)) revivedOut.push_back(op.Name);
        });
        auto check = [&] {
            const std::vector<RoundReport>& reports = c.RoundReports();
            ASSERT_EQ(reports.size(), ranked.size());
            for (size_t i = 0; i < reports.size(); ++i) {
                SCOPED_TRACE("round " + std::to_string(i + 1));
                const RoundReport& r = reports[i];
                EXPECT_EQ(r.roundIndex, static_cast<int>(i));
                ASSERT_TRUE(r.playerGuessed);
                // Bit for bit the ranking's figure, not a second measure that could round differently.
                EXPECT_EQ(std::memcmp(&r.playerDistance, &ranked[i].playerDistance, sizeof(float)), 0)
                    << r.playerDistance << " vs " << ranked[i].playerDistance;
                EXPECT_EQ(r.targetCoord, ranked[i].target);
                // The arc the review draws between the two spots is as long as the figure written on it.
                EXPECT_NEAR(GeoMath::AngleToKm(GeoMath::AngleBetween(r.targetCoord, r.playerGuess)),
                            r.playerDistance, 1.0f);
                const DistanceStep* band = c.def->GetDistanceStep(r.playerDistance);
                EXPECT_EQ(r.bandIndex, static_cast<int>(band - c.def->distancesSteps.data()));
                EXPECT_EQ(r.lastRound, i + 1 == static_cast<size_t>(c.RoundsCount()));
                if (r.lastRound) {
                    EXPECT_TRUE(r.eliminated.empty());
                } else {
                    ASSERT_FALSE(r.eliminated.empty());
                    EXPECT_EQ(r.eliminated.front(), ranked[i].eliminee);
                    EXPECT_EQ(r.playerEliminated, ranked[i].eliminee == "Player");
                }
            }
            if (!revivedOut.empty()) {
                ++revives;
                // The round the player was out in names the rival the revive cost, after the player.
                bool named = false;
                for (const RoundReport& r : reports)
                    if (r.playerEliminated && r.eliminated.size() == 2 &&
                        r.eliminated[1] == revivedOut.front())
                        named = true;
                EXPECT_TRUE(named) << revivedOut.front();
            }
            rounds += static_cast<int>(reports.size());
        };
        auto wonSub = c.onGameWon.Subscribe([&] {
            ++wins;
            check();
        });
        // A game over that a revive follows is checked again at the match's real end.
        auto overSub = c.onGameOver.Subscribe([&] {
            ++losses;
            check();
        });
        auto warmupSub = c.onWarmup.Subscribe([&] {
            ranked.clear();
            revivedOut.clear();
            EXPECT_TRUE(c.RoundReports().empty());
        });
        for (int i = 0; i < options.matches; ++i) runner.PlayMatch();
    }
    // The runs went down every path the reports have.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    EXPECT_GT(revives, 0);
    EXPECT_GT(rounds, 30);
}

}  // namespace
}  // namespace gr::testing
