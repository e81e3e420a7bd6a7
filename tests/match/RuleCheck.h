/*
 * Replays a match log in one pass against a small model of the match: who is left, their
 * distances, scores and armies, and the current phase. Run hands each known event to a handler,
 * which compares it with what the model and the CoreDef predict, then moves the model on. Order
 * matters: a round goes from its start through validations to a ranking, which sets the expected
 * eliminee and circle radius, and the confirm, flag and eliminate events are then held to these
 * until the removal. The phase flags decide how an eliminate event is read: round, revive or
 * battle.
 */
#pragma once

// The rules of whole matches, checked on an event log (one JSON object per line, as the headless runner
// writes it): rounds, circles, flags, scores, revives and battles. GoogleTest expectations report each
// broken rule with the line it broke on. The scenario tests run it on their own runs; gr_event_log_check runs
// it on a log written elsewhere (the web build's autoplay in a browser).

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CoreDef.h"

namespace gr::testing {

// The headless runner's fixed frame.
inline constexpr float kRuleCheckFrame = 1.0f / 60.0f;

using Json = nlohmann::json;

// What the checks saw over a run.
struct Tally {
    int matches = 0;
    // Counted when a round starts, not when it is ranked.
    int rounds = 0;
    int battlesWon = 0;
    int battlesLost = 0;
    int revives = 0;
    int knocks = 0;
    int flags = 0;
    int catches = 0;
    int protectedPlayers = 0;  // rounds where the player was farthest and its band kept it in
};

// Replays the log against the rules and counts what happened.
class RuleCheck {
public:
    // Keeps a reference, so the definitions must outlive the checker and be the ones the logged
    // match was played with.
    explicit RuleCheck(const CoreDef& def) : def(def) {}

    // A failed ASSERT in a handler leaves only that handler, so the replay goes on with the state
    // as it was at that point and later lines may fail as a consequence.
    void Run(const std::vector<Json>& events) {
        for (size_t i = 0; i < events.size(); ++i) {
            const Json& e = events[i];
            const std::string name = e["event"];
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + e.dump());
            if (name == "onWarmup")
                Warmup(e);
            else if (name == "onGameStarted")
                gameStartedAt = e["t"];
            else if (name == "onRoundStart")
                RoundStart(e);
            else if (name == "validate")
                Validate(e);
            else if (name == "unvalidate") {
                // The contestant must validate again before the round completes, or RoundCompleted
                // reports it.
                validated[e["contestant"]] = false;
                ++tally.knocks;
            } else if (name == "onRoundCompleted")
                RoundCompleted(e);
            else if (name == "confirm")
                Confirm(e);
            else if (name == "flag")
                Flag(e);
            else if (name == "eliminate")
                Eliminate(e);
            else if (name == "onOpponentEliminated")
                Eliminated(e);
            else if (name == "onRevive")
                Revive();
            else if (name == "onFinalBattleStart")
                BattleStart(e);
            else if (name == "battleKill")
                BattleKill(e);
            else if (name == "onGameWon" || name == "onGameOver")
                End(name);
            else if (name == "pickup")
                Pickup(e);
            else if (name == "catch") {
                // Only the player's character takes pickups.
                EXPECT_EQ(e["contestant"], "Player");
                ++tally.catches;
            } else if (name == "onSectionChanged") {
                // The round index moves on at the round's start, so here it is still the finished
                // round: after round 0 the event must carry 1.
                EXPECT_EQ(e["round"], round + 1);
                EXPECT_EQ(pickupsSinceSection, -1);
                pickupsSinceSection = 0;
                expectedPickups += perRound();
                afterGameOver = false;
            }
            // Kept after the handler has run, so that a handler sees the event just before its
            // own. Events without a handler count too.
            previous = e;
        }
        // Both totals run over the whole log, across matches: addPerLevel for each warm-up and
        // addPerRound for each section change.
        EXPECT_EQ(pickupsTotal, expectedPickups);
    }

    Tally tally;

private:
    int Band(float km) const { return static_cast<int>(def.GetDistanceStep(km) - def.distancesSteps.data()); }
    // Uses the band of the latest validation this round; at() throws for a contestant that has
    // none.
    const DistanceStep& Step(const std::string& who) const { return def.distancesSteps.at(band.at(who)); }

    // The sort is stable, so at equal distances the later one in the list counts as farther. With
    // Player and A1 both at 500 km, A1 ranks last and goes out.
    std::vector<std::string> ByDistance() const {
        std::vector<std::string> sorted = order;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
            return distance.at(a) < distance.at(b);
        });
        return sorted;
    }

    // Needs a non-empty list. The size test ensures there is a second-last contestant to go out
    // instead.
    bool PlayerProtected() const {
        const std::vector<std::string> sorted = ByDistance();
        return sorted.back() == "Player" && sorted.size() >= 2 &&
               !def.GetDistanceStep(distance.at("Player"))->canEliminate;
    }

    // With A1 at 300 km, A2 at 900 and Player at 1200 in a band that cannot eliminate, A2 is the
    // one to go.
    std::string ExpectedEliminee() const {
        const std::vector<std::string> sorted = ByDistance();
        return PlayerProtected() ? sorted[sorted.size() - 2] : sorted.back();
    }

    void Warmup(const Json& e) {
        ++tally.matches;
        order.clear();
        for (const Json& c : e["contestants"]) order.push_back(c["name"]);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), "Player");
        EXPECT_TRUE(e["contestants"][0]["isPlayer"]);
        // With 4 targets, and neither maxOpponents nor the opponents list below 4, there are 4
        // rivals: 5 contestants lose one in each of three rounds, which leaves two for the fourth.
        rounds = static_cast<int>(e["targets"].size());
        // One rival per round, capped; the last round is fought by two.
        EXPECT_EQ(static_cast<int>(order.size()) - 1,
                  std::clamp(std::min(def.maxOpponents, rounds), 1, static_cast<int>(def.opponents.size())));
        scores.clear();
        army.clear();
        reviveDone = false;
        afterGameOver = false;
        playerArrowFlying = false;
        inBattle = false;
        round = -1;
        // Added, not assigned, because the pickup totals are not reset between matches.
        for (const PickupDef& p : def.pickups) expectedPickups += p.addPerLevel;
        // -1 means that no section's pickups are being counted; the warm-up's go to the total
        // alone.
        pickupsSinceSection = -1;
    }

    void RoundStart(const Json& e) {
        ++tally.rounds;
        round = e["round"];
        validated.clear();
        band.clear();
        if (round == 0) {
            // The pre-start lasts prestartDuration, then the first frame after it starts the round.
            const float waited = e["t"].get<float>() - gameStartedAt;
            EXPECT_GT(waited, def.prestartDef.prestartDuration);
            // The upper bound leaves two and a half frames, about 0.042 s.
            EXPECT_LT(waited, def.prestartDef.prestartDuration + 2.5f * kRuleCheckFrame);
        } else {
            // From the section change to this start, exactly one round's share must have appeared.
            EXPECT_EQ(pickupsSinceSection, perRound());
        }
        pickupsSinceSection = -1;
    }

    int perRound() const {
        int n = 0;
        for (const PickupDef& p : def.pickups) n += p.addPerRound;
        return n;
    }

    void Pickup(const Json& e) {
        ++pickupsTotal;
        if (pickupsSinceSection >= 0) ++pickupsSinceSection;
        const float lat = e["lat"];
        const float lon = e["lon"];
        EXPECT_NEAR(lat, std::round(lat), 1e-3f);
        EXPECT_NEAR(lon, std::round(lon), 1e-3f);
        EXPECT_LE(std::abs(lat), 90.0f);
        EXPECT_LE(std::abs(lon), 180.0f);
    }

    void Validate(const Json& e) {
        const std::string who = e["contestant"];
        validated[who] = true;
        band[who] = e["band"];
        // A contestant may validate again after being knocked, and the latest band replaces the
        // earlier one.
        EXPECT_EQ(band[who], Band(e["distanceKm"]));
    }

    void RoundCompleted(const Json& e) {
        EXPECT_EQ(e["round"], round);
        distance.clear();
        for (const std::string& who : order) {
            EXPECT_TRUE(validated[who]) << who << " did not validate";
            ASSERT_TRUE(e["distances"].contains(who)) << who;
            distance[who] = e["distances"][who];
        }
        // Each listed contestant was found above, so equal sizes mean that nobody else has a
        // distance.
        EXPECT_EQ(e["distances"].size(), order.size());
        // Two contestants can be left before the targets run out: with 5 targets and 2 rivals, the
        // second round is already the last.
        lastRound = round + 1 == rounds || order.size() == 2;
        const std::string expected = ExpectedEliminee();
        if (lastRound) {
            EXPECT_TRUE(e["eliminee"].is_null());
        } else {
            EXPECT_EQ(e["eliminee"], expected);
        }
        // Empty stands for nobody, so in a last round no name matches it and each contestant
        // reached must confirm.
        eliminee = lastRound ? std::string() : expected;
        if (!lastRound && PlayerProtected()) ++tally.protectedPlayers;
        // The circle stops at the expected eliminee, even in a last round. With A2 at 900 km and a
        // protected Player at 1200, the radius is 900, so Player is not reached and gains nothing.
        circleRadius = distance.at(expected);
        reached.clear();
        lastReached = 0.0f;
        flagThisRound = false;
        resolving = true;
    }

    void Reach(const std::string& who) {
        EXPECT_TRUE(resolving);
        const float d = distance.at(who);
        // Nearest first; contestants reached by the same pass of the circle go in the list's order.
        if (d < lastReached) {
            // If A1 was reached at 400 km and A3 comes next at 380, that passes only because A3
            // stands after A1 in the list.
            const auto at = [&](const std::string& name) {
                return std::find(order.begin(), order.end(), name);
            };
            EXPECT_GT(at(who), at(lastReachedBy)) << who << " reached out of order";
        }
        EXPECT_LE(d, circleRadius) << who << " is beyond the circle";
        // Keeps the farthest distance so far, so a nearer contestant from the same pass does not
        // lower the bar for the next.
        lastReached = std::max(lastReached, d);
        lastReachedBy = who;
        reached.insert(who);
    }

    void Confirm(const Json& e) {
        const std::string who = e["contestant"];
        Reach(who);
        EXPECT_NE(who, eliminee);
        EXPECT_EQ(e["gained"], Step(who).score);
        scores[who] += Step(who).score;
        // The army is set to the whole score, not added to; battle kills later lower the army and
        // leave the score alone.
        army[who] = scores[who];
        EXPECT_EQ(e["score"], scores[who]);
        EXPECT_EQ(e["army"], scores[who]);
    }

    void Flag(const Json& e) {
        const std::string who = e["contestant"];
        EXPECT_EQ(previous["event"], "confirm");
        EXPECT_EQ(previous["contestant"], who);
        EXPECT_FALSE(flagThisRound) << "two flags in a round";
        flagThisRound = true;
        ++tally.flags;
        EXPECT_TRUE(Step(who).canPlantFlag);
        // When the player's band may plant and has priority, a rival's flag breaks the rule even
        // if the rival's own band allows it.
        const DistanceStep& player = Step("Player");
        if (player.canPlantFlag && player.playerFlagPrio) {
            EXPECT_EQ(who, "Player");
        }
    }

    void Eliminate(const Json& e) {
        const std::string who = e["contestant"];
        // The player has already left the list, so the ranking covers the rivals alone, still by
        // the last round's distances.
        if (afterGameOver) {
            // A revive: the farthest of those left goes in the player's place, chosen like a round's.
            EXPECT_EQ(who, ExpectedEliminee());
            EXPECT_FALSE(e["pending"]);
            // Removed here because no onOpponentEliminated may follow: the round's resolution is
            // closed by then.
            order.erase(std::remove(order.begin(), order.end(), who), order.end());
            reviveEliminated = true;
            return;
        }
        if (inBattle) {
            battleLoser = who;
            EXPECT_FALSE(e["pending"]);
            return;
        }
        // The list still holds the player while the round resolves. With 4 contestants pending is
        // then required, but if the arrow lands after the removal the list has 3 and either value
        // passes.
        if (who != "Player" || reviveDone) {
            EXPECT_FALSE(e["pending"]);
        } else if (order.size() > 3) {
            EXPECT_TRUE(e["pending"]);
        }
        EXPECT_EQ(who, eliminee);
        // A late landing skips Reach, since the set of those reached has already been compared.
        if (!resolving) {
            // The arrow that carries the player's death may land after the removal.
            EXPECT_TRUE(playerArrowFlying);
            playerArrowFlying = false;
            return;
        }
        Reach(who);
    }

    void Eliminated(const Json& e) {
        ASSERT_TRUE(resolving);
        resolving = false;
        if (lastRound) {
            EXPECT_TRUE(e["contestants"].empty());
        } else {
            ASSERT_EQ(e["contestants"].size(), 1u);
            EXPECT_EQ(e["contestants"][0], eliminee);
        }
        // Everyone the circle reached was dealt with; nobody beyond it.
        std::set<std::string> expected;
        for (const std::string& who : order)
            if (distance.at(who) <= circleRadius) expected.insert(who);
        // The player's removal may be logged before its eliminate event. It is then left out of
        // the comparison, and the flag lets that event arrive later.
        if (eliminee == "Player" && reached.count("Player") == 0) {
            expected.erase("Player");
            playerArrowFlying = true;
        }
        EXPECT_EQ(reached, expected);
        // After a last round the list stays as it is, and its two contestants go on to the battle.
        if (!eliminee.empty()) order.erase(std::remove(order.begin(), order.end(), eliminee), order.end());
    }

    // Needs a game over outside a battle, then one elimination, and happens at most once per
    // match. One rival leaves and the player returns, so the match has as many contestants as
    // after an ordinary round.
    void Revive() {
        EXPECT_TRUE(afterGameOver);
        EXPECT_TRUE(reviveEliminated);
        EXPECT_FALSE(reviveDone);
        afterGameOver = false;
        reviveDone = true;
        ++tally.revives;
        // Back to the front, where the battle expects the player and where it wins ties in
        // distance. Its earlier score was never cleared.
        order.insert(order.begin(), "Player");
    }

    void BattleStart(const Json& e) {
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order.front(), "Player");
        for (const std::string& who : order) EXPECT_EQ(e["armies"][who], army[who]) << who;
        inBattle = true;
        battleLoser.clear();
    }

    void BattleKill(const Json& e) {
        ASSERT_TRUE(inBattle);
        // The army number is an index into the list: 0 is the player, 1 the rival.
        const std::string who = order.at(e["army"].get<size_t>());
        army[who] -= 1;
        EXPECT_EQ(e["remaining"], army[who]);
    }

    void End(const std::string& name) {
        // Without a battle only a loss is possible, and the player's arrow must have landed. This
        // opens the way to a revive; a lost battle does not.
        if (!inBattle) {
            EXPECT_EQ(name, "onGameOver");
            EXPECT_FALSE(playerArrowFlying);
            afterGameOver = true;
            reviveEliminated = false;
            return;
        }
        inBattle = false;
        const bool won = name == "onGameWon";
        won ? ++tally.battlesWon : ++tally.battlesLost;
        // The army left standing wins; with both gone the player, still alive, does.
        if (army["Player"] > 0) {
            EXPECT_TRUE(won);
        }
        // With both armies at zero, the logged elimination decides: a loss needs the player's own
        // before it, and a win must not have it.
        if (battleLoser == "Player") {
            EXPECT_FALSE(won);
        }
        if (!won) {
            EXPECT_EQ(battleLoser, "Player");
        }
    }

    const CoreDef& def;
    Json previous;
    std::vector<std::string> order;  // contestants in the match, in the controller's order
    std::map<std::string, bool> validated;
    std::map<std::string, int> band;
    // Set when a round is ranked and kept until the next ranking, because a revive chooses by it.
    std::map<std::string, float> distance;
    std::map<std::string, int> scores;
    std::map<std::string, int> army;
    std::set<std::string> reached;
    std::string eliminee;
    std::string battleLoser;
    std::string lastReachedBy;
    float gameStartedAt = 0.0f;
    float circleRadius = 0.0f;
    float lastReached = 0.0f;
    int round = -1;
    int rounds = 0;
    int expectedPickups = 0;
    int pickupsTotal = 0;
    int pickupsSinceSection = -1;
    bool lastRound = false;
    bool resolving = false;
    bool flagThisRound = false;
    bool reviveDone = false;
    bool afterGameOver = false;
    bool reviveEliminated = false;
    bool playerArrowFlying = false;
    bool inBattle = false;
};

}  // namespace gr::testing
