// The match controller on the real match scene: states, set-up, round resolution, revive, final battle.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actors/ai/GuessWindow.h"
#include "actors/battle/TapGameController.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/PlayerSkinDef.h"
#include "actors/globe/Flag.h"
#include "actors/pickups/Pickup.h"
#include "core/CoreTemplates.h"
#include "match/AutoValidation.h"
#include "match/CoreControllerTestKit.h"
#include "match/MatchTestKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/globe/CitiesProvider.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The tests edit def and its targets first, then call Build, then either Warmup to look at a
// freshly set-up match or StartMatch to play one. Several tests loop over cases and call Build
// again for each, so pointers taken from c in one pass must not be carried into the next.
class MatchController : public MatchFixture {};

TEST_F(MatchController, PreStartShowsTheAisOneByOneThenStartsTheRound) {
    def->maxOpponents = 4;
    // The first value is S, the wait before the first rival appears, and the second is D, the
    // start of the round. With four rivals the gap is (2.5 - 0.5) / 4 = 0.5 s, which gives the
    // expected times 0.5, 1.0, 1.5 and 2.0.
    def->prestartDef = {0.5f, 2.5f};
    PlayTargets(*def, EquatorTargets(4));
    Build();
    c->Warmup(0);
    ASSERT_EQ(c->Ais.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Ai(i)->marker->IsVisible());
    c->PreStart();
    const float start = Time::time();
    // A value of -1 means not seen yet. The loop writes a slot only while it is negative, so it
    // keeps the first frame on which the marker was visible.
    std::vector<float> shownAt(4, -1.0f);
    float startedAt = -1.0f;
    // The 5 s cap ends the loop if the round never starts. startedAt then stays at -1 and the
    // check against 2.5 fails instead of the test hanging.
    while (startedAt < 0.0f && Time::time() - start < 5.0f) {
        Frame();
        for (size_t i = 0; i < 4; ++i)
            if (shownAt[i] < 0.0f && Ai(i)->marker->IsVisible()) shownAt[i] = Time::time() - start;
        if (c->IsState(c->GS_STARTED)) startedAt = Time::time() - start;
    }
    // Each appears at the first frame after S + i (D - S) / N; the round at the first frame after D.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < 4; ++i) {
        // The lower bound rejects a marker shown early. The upper bound allows one frame of delay,
        // because a timer can only be noticed on the next frame. The 1e-4 absorbs float error in
        // the summed times.
        EXPECT_GT(shownAt[i], expected[i] - 1e-4f) << i;
        EXPECT_LE(shownAt[i], expected[i] + kFrame + 1e-4f) << i;
    }
    EXPECT_GT(startedAt, 2.5f - 1e-4f);
    EXPECT_LE(startedAt, 2.5f + kFrame + 1e-4f);
}

TEST_F(MatchController, RivalsAreAsManyAsRoundsUpToTheCap) {
    struct Case {
        int maxOpponents;
        int rounds;
        size_t ais;
    };
    // The last case asks for more rivals than there are opponent slots: the slots cap them.
    const int slots = static_cast<int>(def->opponents.size());
    // The rival count is the smallest of maxOpponents, the number of rounds and the number of
    // slots. {3, 5} gives 3, {3, 2} gives 2 and {5, 1} gives 1; the last case exceeds the slots on
    // both counts and gets exactly the slots.
    for (const Case& k : {Case{3, 5, 3}, Case{3, 2, 2}, Case{5, 1, 1},
                          Case{slots + 4, slots + 2, static_cast<size_t>(slots)}}) {
        def->maxOpponents = k.maxOpponents;
        PlayTargets(*def, EquatorTargets(k.rounds));
        Build();
        c->Warmup(0);
        EXPECT_EQ(c->Ais.size(), k.ais) << k.maxOpponents << " " << k.rounds;
        // Opponents holds the player as well as the rivals, with the player at the front, so it is
        // one longer than Ais. Code that pairs indices of the two lists must shift by one.
        EXPECT_EQ(c->Opponents.size(), k.ais + 1);
        EXPECT_EQ(c->Opponents.front(), c->PlayerOpponent);
        EXPECT_EQ(c->PlayerOpponent->gameObject()->name(), "Ai_Player");
        // One round: the first round is already the last.
        EXPECT_EQ(c->LastRound(), k.rounds == 1 || k.ais == 1);
    }
}

TEST_F(MatchController, SkinsComeFromThePoolWithoutThePlayersUntilItRunsOut) {
    PlayerSkinDef mine, red, blue;
    mine.name = "mine";
    red.name = "red";
    blue.name = "blue";
    def->maxOpponents = 4;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    c->allSkins = {&mine, &red, &blue};
    c->SetPlayerSkin(&mine);
    // Different levels get different seeds, so six of them check the rule over several draws
    // rather than one lucky order.
    for (int level = 0; level < 6; ++level) {
        c->Warmup(level);
        ASSERT_EQ(c->Ais.size(), 4u);
        EXPECT_EQ(c->PlayerOpponent->skin, &mine);
        // With the player's skin taken out, the pool holds just red and blue, so the first two
        // rivals use up both. Which one comes first depends on the draw, hence the unordered
        // match.
        EXPECT_THAT((std::vector<const PlayerSkinDef*>{Ai(0)->skin, Ai(1)->skin}),
                    UnorderedElementsAre(&red, &blue));
        // Refilled with all three: the last two differ, the player's own skin may come back.
        EXPECT_NE(Ai(2)->skin, Ai(3)->skin);
        EXPECT_NE(Ai(2)->skin, nullptr);
    }
    // Only the player's skin: the pool starts from every skin instead of drawing from nothing.
    c->allSkins = {&mine};
    // Leaving out the player's skin here would empty the pool before the first draw, so all the
    // rivals end up wearing it too.
    c->Warmup(9);
    for (size_t i = 0; i < c->Ais.size(); ++i) EXPECT_EQ(Ai(i)->skin, &mine);
}

TEST_F(MatchController, TargetsRepeatPastTheListAndJoinTheSeenOnes) {
    std::vector<GeoTargetDefPtr> targets = EquatorTargets(4);
    PlayTargets(*def, targets);
    Build();
    c->Warmup(0);
    EXPECT_EQ(c->CurrentTarget->Def(), targets[0]);
    EXPECT_FALSE(c->CurrentTarget->IsVisible());
    // The target joins the seen set when its round is set up in the warm-up, not when it is
    // revealed: the marker is still hidden here. The second target is not counted yet.
    EXPECT_EQ(CoreControllerTestKit::SeenTargets(*c).count(targets[0].get()), 1u);
    EXPECT_EQ(CoreControllerTestKit::SeenTargets(*c).count(targets[1].get()), 0u);
    // The list has four targets, so round index 5 wraps to 5 % 4 = 1, the second target.
    c->CurrentRoundIndex = 5;
    EXPECT_EQ(c->GetNextTarget(), targets[1]);
}

TEST_F(MatchController, EachRoundTheRivalsGuessWithinRisingWindowsInShuffledOrder) {
    def->maxOpponents = 4;
    // The window for position i is nearestMaxErrorAngle + i * maxErrorAngleInc, capped at
    // maxErrorAngle: 2, 2 + 3 = 5, then 8 and 11 both cut to 6. The values do not grow from round
    // to round; what changes is which rival gets which window.
    def->ai.nearestMaxErrorAngle = 2.0f;
    def->ai.maxErrorAngleInc = 3.0f;
    def->ai.maxErrorAngle = 6.0f;
    def->pickups.clear();  // the guesses are then a round's only draws from the level's stream
    // Crowded places, where each window holds its own list of cities and so its own guess.
    PlayTargets(*def, {MakeTarget("Paris", {48.86f, 2.35f}), MakeTarget("Delhi", {28.61f, 77.21f}),
                       MakeTarget("Tokyo", {35.68f, 139.69f}), MakeTarget("Mexico", {19.43f, -99.13f})});
    Build();
    c->Warmup(0);
    ASSERT_EQ(c->Ais.size(), 4u);
    CitiesProvider& cities = CitiesProvider::Instance();
    std::set<const AI*> tightest;
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        c->CurrentRoundIndex = round;
        // Both generators are copied before the round is created. The test then repeats the
        // controller's draws on the copies, so the copies must be taken here and the draws below
        // must follow in the same order and number.
        Random shared = Random::Shared();
        Random level = CoreControllerTestKit::LevelRandom(*c);
        c->CreateCurrentRound();

        // The order: Fisher-Yates on the engine's generator, from the last position down to the second.
        std::vector<const AI*> order;
        // The list is read after the round was created and still serves as the starting order for
        // the shuffle, so the check also relies on the controller shuffling something other than
        // c->Ais itself.
        for (const Ref<AI>& ai : c->Ais) order.push_back(ai.Get());
        // For four rivals k runs 3, 2, 1 and takes three draws. The upper bound of Next is
        // exclusive, so k = 3 draws from 0 to 3 and an element may stay where it is.
        for (size_t k = order.size() - 1; k >= 1; --k)
            std::swap(order[k], order[static_cast<size_t>(shared.Next(0, static_cast<int>(k) + 1))]);
        std::vector<float> windows;
        for (const AI* ai : order) windows.push_back(ai->guessMaxErrorAngle);
        EXPECT_THAT(windows, ElementsAre(2.0f, 5.0f, 6.0f, 6.0f));
        // The front of the shuffled order holds the 2 degree window. Collecting it over the rounds
        // shows whether the advantage moves between rivals.
        tightest.insert(order.front());

        // Each guess, in that order, is the level's next draw among its window's cities, and the shuffle
        // took nothing from the level's stream.
        const glm::vec2 target = c->CurrentTarget->Def()->coordinates;
        std::vector<int> candidates;
        // The rivals must be visited in shuffled order, since each guess uses up one draw of the
        // level's stream. Going through c->Ais instead would pair the draws with the wrong rivals.
        for (const AI* ai : order) {
            ASSERT_GT(GuessCandidates(cities.Index(), target, ai->guessMaxErrorAngle, candidates), 0);
            // The draw is an index into the cities inside this rival's window, so the same random
            // state can give a different city when the window changes.
            const int pick = RandomExtensions::ListIndex(level, static_cast<int>(candidates.size()));
            const glm::vec2 expected =
                cities.Cities()[static_cast<size_t>(candidates[static_cast<size_t>(pick)])].Coordinates();
            EXPECT_EQ(ai->currentTargetCoord, expected);
        }
        // Equal generator states mean the controller made exactly one draw per rival and no
        // others. An extra draw anywhere in CreateCurrentRound would fail here even if the guesses
        // matched.
        EXPECT_EQ(CoreControllerTestKit::LevelRandom(*c), level);
    }
    // The tightest window goes round the rivals.
    EXPECT_EQ(tightest.size(), 4u);
}

TEST_F(MatchController, ReplayingALevelReusesItsSeed) {
    Build();
    c->Warmup(3);
    // The seed is kept from the first warm-up of level 3 so the second one can be compared with
    // it. Moving to level 4 must then change it.
    const int first = c->currentSeed;
    const std::vector<GeoTargetDefPtr> targets = c->currentLevelTargets;
    c->Warmup(3);
    EXPECT_EQ(c->currentSeed, first);
    c->Warmup(4);
    const int other = c->currentSeed;
    EXPECT_NE(other, first);
    // With replaySameLevels off, warming up the same level number again must draw a new seed.
    def->replaySameLevels = false;
    c->Warmup(4);
    EXPECT_NE(c->currentSeed, other);
}

TEST_F(MatchController, TheFarthestIsEliminatedUnlessThePlayersBandProtectsIt) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    c->Warmup(0);
    // The expected eliminee is compared by name, so the rivals need their A1 to A3 names before
    // the cases run.
    NameAis();
    struct Case {
        std::vector<float> km;  // player, A1, A2, A3
        std::string eliminee;
    };
    // In the third case the player is the farthest at 250 km but cannot be eliminated from that
    // band, so the next farthest, A3 at 200 km, goes. When all four tie at 100 km the last in the
    // list goes.
    const Case cases[] = {
        {{120, 450, 900, 3000}, "A3"}, {{3000, 450, 900, 120}, "Player"},
        {{250, 50, 100, 200}, "A3"},  // 250 km: a band that cannot eliminate
        {{800, 800, 100, 50}, "A1"},  // a tie goes against the rival, later in the list
        {{100, 100, 100, 100}, "A3"},
    };
    for (const Case& k : cases) {
        // The distances are written straight into the contestants, so the choice is tested without
        // playing a round. Index 0 is the player and 1 to 3 are the rivals, the same order as in
        // km.
        for (size_t i = 0; i < 4; ++i) c->Opponents[i]->LastGuessDistance = k.km[i];
        const std::vector<Opponent*> out = c->GetEliminatedFarest();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0]->Name, k.eliminee) << k.km[0];
    }
}

TEST_F(MatchController, TheCircleReachesContestantsNearestFirst) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    NameAis();
    // The recorder is created after the match has started and before the round ends, so its list
    // holds just the steps of the resolution.
    StepRecorder rec(*c);
    EndRoundWithDistances({120, 450, 900, 3000});
    ASSERT_TRUE(c->IsState(c->GS_ROUND_ENDING));
    ASSERT_TRUE(RunUntilState(c->GS_SECTION_TRANSTION, 30.0f));
    EXPECT_THAT(rec.steps, ElementsAre("confirm Player", "flag Player", "confirm A1", "confirm A2",
                                       "eliminate A3", "eliminated A3"));
    // Bands of 120, 450 and 900 km score 7, 5 and 3, one soldier a point.
    EXPECT_EQ(c->PlayerOpponent->Score, 7);
    // A1 at 450 km gets 5 and A2 at 900 km gets 3. After the elimination Ai(0) and Ai(1) are still
    // A1 and A2 because A3 was the last entry.
    EXPECT_EQ(Ai(0)->Score, 5);
    EXPECT_EQ(Ai(1)->Score, 3);
    EXPECT_EQ(c->PlayerOpponent->army.size(), 7u);
    EXPECT_EQ(c->Opponents.size(), 3u);
    EXPECT_EQ(c->Ais.size(), 2u);
    // A round plants a single flag. The player was reached first and took it, so A1 and A2 are
    // confirmed without one.
    EXPECT_EQ(CoreControllerTestKit::Flags(*c).size(), 1u);
    // The round index has already moved on when the section transition is entered, before the next
    // round is in play.
    EXPECT_EQ(c->CurrentRoundIndex, 1);
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 5.0f));
}

TEST_F(MatchController, AProtectedPlayerFarthestOutIsNeitherEliminatedNorConfirmed) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    NameAis();
    StepRecorder rec(*c);
    // From nearest to farthest this is A1 50, A2 120, A3 200 and the player 250. The player's band
    // shields it, so A3 is eliminated and the player is left without a confirmation or a score.
    EndRoundWithDistances({250, 50, 120, 200});
    ASSERT_TRUE(RunUntilState(c->GS_SECTION_TRANSTION, 30.0f));
    // The player's band allows a flag without priority: the first AI reached whose band allows one plants.
    EXPECT_THAT(rec.steps,
                ElementsAre("confirm A1", "flag A1", "confirm A2", "eliminate A3", "eliminated A3"));
    EXPECT_EQ(c->PlayerOpponent->Score, 0);
}

TEST_F(MatchController, ThePlayersPriorityBandKeepsTheFlagForThePlayer) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    NameAis();
    StepRecorder rec(*c);
    // A1 at 20 km and A2 at 50 km are both reached before the player at 80 km, yet neither plants.
    // The flag is held back until the circle gets to the player.
    EndRoundWithDistances({80, 20, 50, 3000});
    ASSERT_TRUE(RunUntilState(c->GS_SECTION_TRANSTION, 30.0f));
    EXPECT_THAT(rec.steps, ElementsAre("confirm A1", "confirm A2", "confirm Player", "flag Player",
                                       "eliminate A3", "eliminated A3"));
}

TEST_F(MatchController, AGameOverCanBeRevivedOnceThenTheFullDeathFollows) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    NameAis();
    StepRecorder rec(*c);
    // The player is by far the farthest and a revive is still available, so it is put on hold
    // instead of being fully eliminated. All three rivals are confirmed, A3 included.
    EndRoundWithDistances({5000, 100, 200, 300});
    ASSERT_TRUE(RunUntilState(c->GS_GAME_OVER, 40.0f));
    EXPECT_THAT(rec.steps, ElementsAre("confirm A1", "flag A1", "confirm A2", "confirm A3", "pending Player",
                                       "eliminated Player", "game over"));
    Opponent* player = c->PlayerOpponent.Get();
    EXPECT_FALSE(player->Alive);
    EXPECT_TRUE(player->marker);  // pending: still on the globe
    EXPECT_FALSE(c->PlayerInMatch());
    ASSERT_TRUE(c->CanRevive());

    // Cleared so that the next comparison sees just what Revive itself does.
    rec.steps.clear();
    // The revive swaps the victim: the player returns to the front of the list, and A3, the
    // farthest rival at 300 km, is eliminated in its place. That leaves the player, A1 and A2, and
    // the match goes on to round 1.
    c->Revive();
    EXPECT_TRUE(player->Alive);
    EXPECT_TRUE(c->ReviveDone);
    EXPECT_FALSE(c->CanRevive());
    ASSERT_EQ(c->Opponents.size(), 3u);
    EXPECT_EQ(c->Opponents[0], player);
    EXPECT_THAT(rec.steps, ElementsAre("eliminate A3", "revive"));
    EXPECT_TRUE(c->IsState(c->GS_SECTION_TRANSTION));
    EXPECT_EQ(c->CurrentRoundIndex, 1);
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 5.0f));

    rec.steps.clear();
    // Only three contestants remain after the revive, so three distances are given.
    EndRoundWithDistances({5000, 100, 200});
    ASSERT_TRUE(RunUntilState(c->GS_GAME_OVER, 40.0f));
    // The revive is spent, so the player gets an eliminate step where the first death had a
    // pending one.
    EXPECT_THAT(rec.steps, ElementsAre("confirm A1", "flag A1", "confirm A2", "eliminate Player",
                                       "eliminated Player", "game over"));
    EXPECT_FALSE(c->CanRevive());
    // The full death: the marker goes after its delay, loot stays on the spot.
    Frames(60);
    EXPECT_FALSE(player->marker);
    bool loot = false;
    for (const GeoTargetMarker* m :
         c->CurrentEarth->gameObject()->GetComponentsInChildren<GeoTargetMarker>(true))
        loot = loot || m->gameObject()->templateName() == CoreTemplates::LootOnDeath;
    EXPECT_TRUE(loot);
}

TEST_F(MatchController, OnTheLastRoundEveryoneIsConfirmedAndTheBattleDecides) {
    struct Case {
        float playerKm;
        float rivalKm;
        std::string outcome;
    };
    // 50 km scores 10 soldiers, 450 km 5, 2500 km 1, 9000 km none.
    for (const Case& k : {Case{50, 450, "won"}, Case{2500, 50, "game over"}, Case{9000, 50, "game over"},
                          Case{9000, 9500, "won"}}) {
        // One target means one rival and a first round that is also the last.
        PlayTargets(*def, EquatorTargets(1));
        Build();
        StartMatch();
        NameAis();
        ASSERT_TRUE(c->LastRound());
        StepRecorder rec(*c);
        EndRoundWithDistances({k.playerKm, k.rivalKm});
        // The battle may end either way, so the wait accepts both states. The outcome is checked
        // afterwards against the case.
        ASSERT_TRUE(RunUntil([&] { return c->IsState(c->GS_WON) || c->IsState(c->GS_GAME_OVER); }, 60.0f));
        // 10 soldiers against 5 wins, 1 against 10 loses and none against 10 loses. In the last
        // case the player has no soldiers and the rival guessed even farther away, and the player
        // wins.
        EXPECT_EQ(rec.steps.back(), k.outcome) << k.playerKm;
        // Nobody is eliminated by the round itself: both are confirmed, the list is empty, the battle
        // follows.
        const auto battle = std::find(rec.steps.begin(), rec.steps.end(), "battle");
        // Both checks must be fatal: the next line reads the step before the battle, which does
        // not exist if the battle is missing or comes first.
        ASSERT_NE(battle, rec.steps.end());
        ASSERT_NE(battle, rec.steps.begin());
        EXPECT_EQ(*(battle - 1), "eliminated");
        // The range stops before the bare eliminated step, so it holds the confirmations and
        // anything that came with them.
        const std::vector<std::string> opening(rec.steps.begin(), battle - 1);
        const bool playerFirst = k.playerKm < k.rivalKm;
        EXPECT_EQ(std::count(opening.begin(), opening.end(), "confirm Player"), 1);
        EXPECT_EQ(std::count(opening.begin(), opening.end(), "confirm A1"), 1);
        EXPECT_EQ(opening.front(), playerFirst ? "confirm Player" : "confirm A1");
        // The search looks for the prefix with its trailing space, so it matches a step such as
        // "eliminate A1" and not one that begins with "eliminated".
        for (const std::string& step : opening)
            EXPECT_EQ(step.rfind("eliminate ", 0), std::string::npos) << step;
        EXPECT_EQ(c->Opponents.size(), 2u);
        if (k.outcome == "won") {
            EXPECT_TRUE(c->PlayerOpponent->Alive);
        }
        Frames(300);  // the winners walk back; nothing else happens
    }
}

TEST_F(MatchController, WithTheTapBattleAndNoTapOnlyTheRivalKillsAndFasterForTheLargerArmy) {
    FeatureSet features({std::string(ABFeatures::END_GAME_TAP)});
    PlayTargets(*def, EquatorTargets(1));
    Build();
    StartMatch();
    std::vector<std::pair<int, float>> kills;
    // The lambda writes to kills by reference. The subscription is declared after the vector, so
    // it is destroyed before it.
    Subscription sub = c->onBattleKill.Subscribe([&](int army, int) {
        kills.push_back({army, Time::time()});
    });
    EndRoundWithDistances({50, 450});  // armies of 10 and 5
    ASSERT_TRUE(RunUntil([&] { return c->IsState(c->GS_WON) || c->IsState(c->GS_GAME_OVER); }, 60.0f));
    EXPECT_TRUE(c->IsState(c->GS_GAME_OVER));
    // Ten kills, all with army index 0, are the player's whole army. The rival keeps its five
    // soldiers because nothing is tapped.
    ASSERT_EQ(kills.size(), 10u);
    for (const auto& k : kills) EXPECT_EQ(k.first, 0);
    EXPECT_EQ(Ai(0)->army.size(), 5u);
    // b = 5 / 4 per second, boosted by the player's surplus: 1 / (1.25 + 5), then 1 / (1.25 + 4) ...
    EXPECT_NEAR(kills[1].second - kills[0].second, 1.0f / 5.25f, 2.0f * kFrame);
    // After the sixth kill the player has 4 soldiers against 5, so there is no surplus and the
    // bare rate remains: 1 / 1.25 = 0.8 s. After the first kill it was 9 against 5, a surplus of 4
    // and about 0.19 s.
    EXPECT_NEAR(kills[6].second - kills[5].second, 1.0f / 1.25f, 2.0f * kFrame);
}

TEST_F(MatchController, InputGoesToTheGlobeOnlyInThePlayingStates) {
    Build();
    EXPECT_EQ(c->GetCurrentInputsListener(), nullptr);
    c->Warmup(0);
    EXPECT_EQ(c->GetCurrentInputsListener(), nullptr);
    c->PreStart();
    IInputsListener* earth = c->CurrentEarth.Get();
    EXPECT_EQ(c->GetCurrentInputsListener(), earth);
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));
    EXPECT_EQ(c->GetCurrentInputsListener(), earth);
    EXPECT_TRUE(c->CurrentEarth->PlayerCanRotate());
    // Validating locks the player's rotation at once, while the round is still being played and
    // before the rivals have confirmed.
    c->ValidatePlayerPos();
    EXPECT_FALSE(c->CurrentEarth->PlayerCanRotate());
    ASSERT_TRUE(RunUntilState(c->GS_ROUND_ENDING, 10.0f));
    EXPECT_EQ(c->GetCurrentInputsListener(), nullptr);
    // No distances are set here, so the player may survive the round or be eliminated. Either end
    // is accepted, since neither state passes input on.
    ASSERT_TRUE(
        RunUntil([&] { return c->IsState(c->GS_SECTION_TRANSTION) || c->IsState(c->GS_GAME_OVER); }, 40.0f));
    EXPECT_EQ(c->GetCurrentInputsListener(), nullptr);
    c->Win();
    EXPECT_EQ(c->GetCurrentInputsListener(), earth);
}

TEST_F(MatchController, TheRoundWaitsForEveryValidationAndAKnockWithdrawsOne) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    StartMatch();
    int withdrawn = 0;
    Subscription sub = c->onOpponentUnvalidated.Subscribe([&](Opponent&) { ++withdrawn; });
    c->ValidatePlayerPos();
    // The second rival is halted so that one validation stays missing. The player and the first
    // rival have confirmed, and the round must still be running after 600 frames, ten seconds.
    c->Ais[1]->Stop();  // this one never confirms
    Frames(600);
    EXPECT_TRUE(c->IsState(c->GS_STARTED));
    EXPECT_TRUE(Ai(0)->PositionValidated);
    EXPECT_FALSE(Ai(1)->PositionValidated);

    // A knock after the player validated withdraws the validation; the rival confirms again once back.
    c->Ais[0]->Eject(c->PlayerOpponent->GetCharacter());
    EXPECT_EQ(withdrawn, 1);
    EXPECT_FALSE(Ai(0)->PositionValidated);
    ASSERT_TRUE(RunUntil([&] { return Ai(0)->PositionValidated; }, 30.0f));
    EXPECT_TRUE(c->IsState(c->GS_STARTED));

    // The event is raised by hand in place of the stopped rival. It is the third and last
    // validation, and the round is ending one frame later.
    c->Ais[1]->OnConfirmTarget.Invoke();
    EXPECT_TRUE(Ai(1)->PositionValidated);
    Frame();
    EXPECT_TRUE(c->IsState(c->GS_ROUND_ENDING));
}

// The HUD's automatic validation acts only on a full gauge, in a round being played, in a game that has one,
// and once per round.
TEST_F(MatchController, AFullAutoValidationGaugeValidatesThePlayerOnceInARoundBeingPlayed) {
    def->maxOpponents = 2;
    def->autoValidationDelay = 2.0f;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    // Warmup is called instead of StartMatch so that a full gauge can first be tried before the
    // match is in play.
    c->Warmup(0);
    Opponent* player = c->PlayerOpponent.Get();
    int validations = 0;
    Subscription sub = c->onPlayerValidatePosition.Subscribe([&] { ++validations; });
    player->AutoValidationRatio = 1.0f;
    EXPECT_FALSE(AutoValidate(*c)) << "warm-up";
    c->PreStart();
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));

    // The ratio is written again right before each attempt, so the result depends on this value
    // and not on what the frames in between did to the gauge.
    player->AutoValidationRatio = 0.99f;
    EXPECT_FALSE(AutoValidate(*c)) << "gauge not full";
    // A delay of 0 means the game has no automatic validation, so even a full gauge is refused and
    // the player stays unvalidated.
    def->autoValidationDelay = 0.0f;
    player->AutoValidationRatio = 1.0f;
    EXPECT_FALSE(AutoValidate(*c)) << "a game without auto-validation";
    EXPECT_EQ(validations, 0);
    EXPECT_FALSE(player->PositionValidated);

    def->autoValidationDelay = 2.0f;
    player->AutoValidationRatio = 1.0f;
    EXPECT_TRUE(AutoValidate(*c));
    EXPECT_TRUE(player->PositionValidated);
    // The gauge is past full here, so the refusal can only come from the validation already made.
    player->AutoValidationRatio = 1.5f;
    EXPECT_FALSE(AutoValidate(*c)) << "already validated";
    EXPECT_EQ(validations, 1);

    // The round ends: a full gauge while the round resolves validates nobody.
    for (size_t i = 0; i < c->Ais.size(); ++i) c->Ais[i]->OnConfirmTarget.Invoke();
    Frame();
    ASSERT_TRUE(c->IsState(c->GS_ROUND_ENDING));
    // The flag is taken back so that the earlier validation no longer explains a refusal. What is
    // left to refuse is the state of the round.
    player->PositionValidated = false;
    player->AutoValidationRatio = 1.0f;
    EXPECT_FALSE(AutoValidate(*c)) << "round ending";
    EXPECT_EQ(validations, 1);
}

TEST_F(MatchController, ARivalWhoseGuessIsUnderTheValidatedPlayerStillConfirms) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    StartMatch();
    int withdrawn = 0;
    Subscription sub = c->onOpponentUnvalidated.Subscribe([&](Opponent&) { ++withdrawn; });
    PlaceAt(*c->PlayerOpponent, 400.0f);
    c->ValidatePlayerPos();
    // A validated player stops shoving others. If it kept doing so, a rival whose guess is the
    // same spot would be knocked away on every arrival, never confirm, and the round would not
    // end.
    EXPECT_FALSE(c->PlayerOpponent->GetCharacter()->ejectOther);
    // The rival's guess is the player's spot; it is knocked once, then walks back into the player's figure.
    AI* ai = c->Ais[0].Get();
    const glm::vec2 spot = c->PlayerOpponent->marker->GetCoord();
    // The rival starts 4 degrees of latitude from the player and has to walk back to the shared
    // spot after the knock.
    Ai(0)->marker->Setup({spot.x + 4.0f, spot.y});
    ai->currentTargetCoord = spot;
    ai->Eject(c->PlayerOpponent->GetCharacter());
    EXPECT_EQ(withdrawn, 1);
    ASSERT_TRUE(RunUntilState(c->GS_ROUND_ENDING, 30.0f));
    // The count is still 1 after the rival has returned and the round has ended, so standing in
    // the player's figure did not withdraw its validation a second time.
    EXPECT_EQ(withdrawn, 1);
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 40.0f));
    EXPECT_TRUE(c->PlayerOpponent->GetCharacter()->ejectOther);  // a new round: shoving again
}

TEST_F(MatchController, InterstitialsSkipLevelZeroAndHonourOnePerMatch) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    struct Case {
        std::int64_t level;
        bool onePerMatch;
        int expected;  // over two rounds
    };
    // Over two rounds level 0 shows none, level 1 shows one per round, so 2, and with the
    // one-per-match feature the second is dropped, leaving 1.
    for (const Case& k : {Case{0, false, 0}, Case{1, false, 2}, Case{1, true, 1}}) {
        // Declared inside the loop, so the feature set of one case is destroyed before the next
        // case begins.
        std::unique_ptr<FeatureSet> features;
        if (k.onePerMatch)
            features = std::make_unique<FeatureSet>(
                std::set<std::string, std::less<>>{std::string(ABFeatures::MAX_1_FS_PER_LEVEL)});
        Build();
        int shown = 0;
        // The hook has to call done, because the round does not resolve until it is told that the
        // interstitial is over.
        c->hooks.showInterstitial = [&](std::function<void()> done) {
            ++shown;
            done();
        };
        StartMatch(k.level);
        for (int round = 0; round < 2; ++round) {
            // The first round eliminates the rival at 400 km, so the second has one distance
            // fewer.
            EndRoundWithDistances(round == 0 ? std::vector<float>{100, 200, 300, 400}
                                             : std::vector<float>{100, 200, 300});
            ASSERT_TRUE(RunUntilState(c->GS_STARTED, 40.0f));
        }
        EXPECT_EQ(shown, k.expected) << k.level << " " << k.onePerMatch;
        EXPECT_EQ(CoreControllerTestKit::FullScreenShown(*c), k.expected > 0);
    }
}

TEST_F(MatchController, TheRoundWaitsForTheInterstitialToComeBack) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    std::function<void()> pending;
    // The callback is stored instead of called, which keeps the interstitial open until the test
    // closes it.
    c->hooks.showInterstitial = [&](std::function<void()> done) { pending = std::move(done); };
    // Level 1 is used because level 0 shows no interstitial and there would be nothing to wait
    // for.
    StartMatch(1);
    NameAis();
    StepRecorder rec(*c);
    EndRoundWithDistances({100, 200, 300});
    Frames(600);
    // Ten seconds have passed and no contestant has been confirmed or eliminated: the resolution
    // has not begun.
    EXPECT_TRUE(rec.steps.empty());
    // Fatal, because calling an empty std::function would throw.
    ASSERT_TRUE(pending);
    pending();
    ASSERT_TRUE(RunUntilState(c->GS_SECTION_TRANSTION, 30.0f));
    EXPECT_EQ(rec.steps.back(), "eliminated A2");
}

TEST_F(MatchController, WithoutCircleTheArrowsStillResolveTheRoundAndWithoutEitherTheEliminationIsAtOnce) {
    struct Case {
        bool arrows;
        bool circle;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {true, false, {"confirm Player", "flag Player", "confirm A1", "eliminate A2", "eliminated A2"}},
        {false, false, {"eliminate A2", "eliminated A2"}},
        {false, true, {"confirm Player", "flag Player", "confirm A1", "eliminate A2", "eliminated A2"}},
    };
    // Arrows alone and the circle alone give the same steps. With neither there are no
    // confirmations and no flag, just the elimination of A2, the farthest at 900 km.
    for (const Case& k : cases) {
        def->eliminationArrows = k.arrows;
        def->eliminationCircle = k.circle;
        def->maxOpponents = 2;
        PlayTargets(*def, EquatorTargets(3));
        Build();
        StartMatch();
        NameAis();
        StepRecorder rec(*c);
        EndRoundWithDistances({200, 400, 900});
        ASSERT_TRUE(RunUntilState(c->GS_SECTION_TRANSTION, 30.0f));
        EXPECT_EQ(rec.steps, k.steps) << k.arrows << k.circle;
        // Two more seconds are run so that a late second elimination would show up. One of the two
        // rivals must be left, and with the player that makes two opponents.
        Frames(120);
        EXPECT_FALSE(c->Ais.empty());
        EXPECT_FALSE(c->Ais.size() > 1);
        EXPECT_EQ(c->Opponents.size(), 2u);
    }
}

TEST_F(MatchController, TheDeathCircleSitsOnThePlaneOfItsRadius) {
    Build();
    c->Warmup(0);
    // A twelfth of the circumference is 360 / 12 = 30 degrees of arc, measured from the target to
    // the edge of the circle.
    GeoTargetMarker* zone =
        c->PlaceTargetZone(def->eliminationZone, GeoMath::EarthCirc / 12.0f);  // 30 degrees
    ASSERT_NE(zone, nullptr);
    const Transform* disc = zone->visual->transform();
    // On a globe of radius 1 the circle at angle a lies 1 - cos a below the target's point and has
    // radius sin a. For 30 degrees that is about 0.134 deep and 0.5 wide; for 90 degrees both
    // become 1.
    EXPECT_NEAR(disc->localPosition().z, 1.0f - std::sqrt(3.0f) / 2.0f, 1e-5f);
    EXPECT_NEAR(disc->localScale().x, 0.5f, 1e-5f);
    CoreController::SetDeathCircle(GeoMath::EarthCirc / 4.0f, *zone);  // 90 degrees: a great circle
    EXPECT_NEAR(disc->localPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(disc->localScale().x, 1.0f, 1e-5f);
    // Centred on the target: the zone turns like the target marker.
    EXPECT_LT(math::Angle(zone->transform()->rotation(), c->CurrentTarget->transform()->rotation()), 1e-3f);
}

TEST_F(MatchController, AWarmUpStopsTheRoundOfThePreviousMatch) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    StartMatch();
    StepRecorder rec(*c);
    EndRoundWithDistances({100, 200, 300});
    // Half a second in, the resolution is under way but has recorded no step yet, so the warm-up
    // interrupts it halfway.
    Frames(30);
    const int objectsBefore = scene->ObjectCount();
    c->Warmup(1);
    // Twenty seconds are enough for the old round to have played out. If its sequence had survived
    // the warm-up, steps would be recorded or the state would leave the warm-up.
    Frames(1200);
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_TRUE(c->IsState(c->GS_WARMUP));
    EXPECT_EQ(c->Opponents.size(), 3u);
    // The previous match's objects are gone, not piling up.
    EXPECT_LT(scene->ObjectCount(), objectsBefore + 40);
    c->PreStart();
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));
}

TEST_F(MatchController, CoinsWonInAMatchAreCountedAndMultipliedOnce) {
    PlayTargets(*def, EquatorTargets(3));
    Build();
    c->Warmup(0);
    std::vector<int> won;
    Subscription sub = c->currenciesController.onWinCurrencies.Subscribe(
        [&](std::int32_t n, Transform*) { won.push_back(n); });
    Pickup* coin = nullptr;
    // The loop keeps the last coin it finds. Which one does not matter, since its quantity is set
    // by hand.
    for (Pickup* p : match.dynamicCont->gameObject()->GetComponentsInChildren<Pickup>(true))
        if (p->type == PickupType::PT_COIN) coin = p;
    ASSERT_NE(coin, nullptr);
    coin->qty = 4;
    c->OnCatchPickup(*coin);
    // The fraction is dropped, not rounded: 12.7 pays 12. With the 4 from the coin the total is
    // 16.
    c->PlayerOpponent->Rank->SetRankingValue(12.7f);
    c->WinCurrencies();
    EXPECT_EQ(c->currenciesController.CurrenciesWon, 16);
    c->currenciesController.MultiplyCurrencies(nullptr);  // x3
    // The second call must change nothing. The total stays at 16 x 3 = 48 and not 144.
    c->currenciesController.MultiplyCurrencies(nullptr);
    EXPECT_EQ(c->currenciesController.CurrenciesWon, 48);
    // The event reports what was added and not the new total, so the tripling shows up as 48 - 16
    // = 32, and just once.
    EXPECT_THAT(won, ElementsAre(4, 12, 32));
    // A new warm-up clears both the winnings and the multiplied flag, so the next match can be
    // multiplied again.
    c->Warmup(1);
    EXPECT_EQ(c->currenciesController.CurrenciesWon, 0);
    EXPECT_FALSE(c->currenciesController.CurrenciesMultiplied);
}

TEST_F(MatchController, RivalsWalkOverPickupsAndOnlyThePlayerTakesThem) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    std::vector<std::pair<Pickup*, Opponent*>> caught;
    Subscription sub =
        c->onPickupCaught.Subscribe([&](Pickup& p, Opponent* by) { caught.emplace_back(&p, by); });
    // A pickup takes its place on the globe from the marker above it in the hierarchy, so that
    // marker is what has to be moved.
    auto moveTo = [](Pickup* p, glm::vec2 coord) {
        p->GetComponentInParent<GeoTargetMarker>()->Setup(coord);
    };

    StartMatch(0);
    std::vector<Pickup*> coins;
    for (Pickup* p : match.dynamicCont->gameObject()->GetComponentsInChildren<Pickup>(true))
        if (p->type == PickupType::PT_COIN && !p->Catched) coins.push_back(p);
    // One coin per rival and one more are needed, because the last loop runs one step past the
    // number of rivals.
    ASSERT_GE(coins.size(), c->Ais.size() + 1);

    // Each rival stands on a coin for a second: the coins stay where they are, nobody is paid, the
    // phone stays still.
    const glm::vec2 spots[] = {{20.0f, 40.0f}, {-25.0f, -60.0f}};
    ASSERT_LE(c->Ais.size(), std::size(spots));
    for (size_t i = 0; i < c->Ais.size(); ++i) {
        PlaceAtCoord(*Ai(i), spots[i]);
        moveTo(coins[i], spots[i]);
    }
    // Read just before the frames run, so coins the player may have picked up earlier do not count
    // against the rivals.
    const std::int64_t wonBefore = c->currenciesController.CurrenciesWon;
    {
        // The inner block limits the counter to the frames in which the rivals stand on the coins.
        // The player's own catches come after it has gone.
        VibrationCounter vibrations;
        Frames(60);
        EXPECT_TRUE(vibrations.types.empty());
    }
    for (size_t i = 0; i < c->Ais.size(); ++i) EXPECT_FALSE(coins[i]->Catched) << "rival " << i;
    EXPECT_EQ(c->currenciesController.CurrenciesWon, wonBefore);

    // The same coins under the player are taken, one after the other, each named after the player.
    for (size_t i = 0; i <= c->Ais.size(); ++i) {
        moveTo(coins[i], c->PlayerOpponent->marker->GetCoord());
        Frames(5);
        EXPECT_TRUE(coins[i]->Catched) << "coin " << i;
        EXPECT_NE(std::find(caught.begin(), caught.end(), std::make_pair(coins[i], c->PlayerOpponent.Get())),
                  caught.end())
            << "coin " << i;
    }
    EXPECT_GT(c->currenciesController.CurrenciesWon, wonBefore);
    // This covers every catch since the subscription, including any the player made by chance on
    // the way, and none may belong to a rival.
    for (const auto& [pickup, by] : caught) EXPECT_EQ(by, c->PlayerOpponent.Get());
}

TEST_F(MatchController, PickupsAreScatteredPerLevelThenPerRound) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    std::vector<glm::vec2> spots;
    // The event fires for both kinds of scattering, so the length of spots is the running total.
    Subscription sub = c->onPickupAdded.Subscribe([&](Pickup&, glm::vec2 coord) { spots.push_back(coord); });
    c->Warmup(0);
    int perLevel = 0;
    int perRound = 0;
    for (const PickupDef& p : def->pickups) {
        perLevel += p.addPerLevel;
        perRound += p.addPerRound;
    }
    // The warm-up adds the per-level pickups alone; the first round brings no per-round ones.
    EXPECT_EQ(static_cast<int>(spots.size()), perLevel);
    for (const glm::vec2& s : spots) {
        // Pickups are placed on whole degrees of latitude and longitude, so both coordinates must
        // equal their rounded values.
        EXPECT_NEAR(s.x, std::round(s.x), 1e-3f);
        EXPECT_NEAR(s.y, std::round(s.y), 1e-3f);
    }
    c->PreStart();
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));
    EndRoundWithDistances({100, 200, 300});
    ASSERT_TRUE(RunUntilState(c->GS_STARTED, 40.0f));
    // The second round has added one set of per-round pickups on top of the level's own.
    EXPECT_EQ(static_cast<int>(spots.size()), perLevel + perRound);
}

TEST_F(MatchController, DebugEndGameKeepsTheRivalWithTheLargestArmyForTheBattle) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    NameAis();
    // A2 gets two soldiers and A3 one, while A1 has none. The largest army is in the middle of the
    // list, so keeping simply the first or the last rival would fail.
    Ai(1)->AddArmyCharac();
    Ai(1)->AddArmyCharac();
    Ai(2)->AddArmyCharac();
    StepRecorder rec(*c);
    c->DebugEndGame();
    // With four targets the rounds run from 0 to 3, so the index jumps straight to the last one.
    EXPECT_EQ(c->CurrentRoundIndex, 3);
    ASSERT_EQ(c->Ais.size(), 1u);
    // A2 was Ai(1) before the call and is now Ai(0), because the other rivals have left the list.
    EXPECT_EQ(Ai(0)->Name, "A2");
    EXPECT_TRUE(c->LastRound());
    ASSERT_TRUE(RunUntil([&] { return c->IsState(c->GS_WON) || c->IsState(c->GS_GAME_OVER); }, 60.0f));
    EXPECT_NE(std::find(rec.steps.begin(), rec.steps.end(), "battle"), rec.steps.end());
}

}  // namespace
}  // namespace gr::testing
