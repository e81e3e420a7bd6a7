// The round end and the final battle step by step, on the real match scene: the circle's speed, the
// player's death arrow, the match's events in order, and the soldiers' march, kills, charge, taps and
// return to formation.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actors/battle/TapGameController.h"
#include "actors/camera/CamController.h"
#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "match/MatchTestKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace gr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

bool Attacking(const ArmyCharac& soldier) {
    return soldier.marker->character->animator->GetBool("IsAttacking");
}

MoveToTargetCoord* MoverOf(const ArmyCharac& soldier) {
    return soldier.marker->GetComponent<MoveToTargetCoord>();
}

std::vector<ArmyCharac*> Soldiers(const Opponent& op) {
    std::vector<ArmyCharac*> out;
    for (const Ref<ArmyCharac>& s : op.army)
        if (s) out.push_back(s.Get());
    return out;
}

class MatchSequences : public MatchFixture {
protected:
    bool Ended() const { return c->IsState(c->GS_WON) || c->IsState(c->GS_GAME_OVER); }

    // The rivals validate where they were put, then the player presses validate, as in a real round.
    void PlayRound(const std::vector<float>& kmInOpponentsOrder) {
        std::vector<Opponent*> ops;
        for (const Ref<Opponent>& op : c->Opponents) ops.push_back(op.Get());
        ASSERT_EQ(ops.size(), kmInOpponentsOrder.size());
        for (size_t i = 0; i < ops.size(); ++i) PlaceAt(*ops[i], kmInOpponentsOrder[i]);
        for (size_t i = 1; i < ops.size(); ++i) c->ValidatePosition(*ops[i]);
        c->ValidatePlayerPos();
    }
};

TEST_F(MatchSequences, TheCircleGrowsFromRestAndHalvesItsSpeedAtEachContestantItReaches) {
    def->maxOpponents = 3;
    PlayTargets(*def, EquatorTargets(4));
    Build();
    StartMatch();
    // Every contestant the circle reaches, with the circle's radius at that moment.
    std::map<float, int> reachedAt;
    const auto reached = [&](Opponent&) { ++reachedAt[match.cam->deathDist]; };
    Subscription confirmed = c->onOpponentConfirmed.Subscribe(reached);
    Subscription eliminating = c->onOpponentEliminating.Subscribe([&](Opponent& op, bool) { reached(op); });
    EndRoundWithDistances({120, 450, 900, 3000});

    // The radius after each pass of the circle (one per frame once it grows; two in its first frame).
    std::vector<float> radii;
    while (c->IsState(c->GS_ROUND_ENDING) && radii.size() < 2000) {
        Frame();
        if (match.cam->currentState == CamController::State::SHOW_DEATH &&
            (radii.empty() || match.cam->deathDist != radii.back()))
            radii.push_back(match.cam->deathDist);
    }
    ASSERT_EQ(reachedAt.size(), 4u);  // each in a pass of its own
    ASSERT_GE(radii.size(), 5u);
    EXPECT_LT(radii[radii.size() - 2], 3000.0f);
    EXPECT_GE(radii.back(), 3000.0f);  // it stops once at the eliminee's distance

    // The speed of each pass, in degrees of arc per second: it gains circleAccel x dt a pass, and is halved
    // (circleDecel) after a pass that reached somebody.
    const EndRoundDef& timing = def->endRound;
    const float gain = timing.circleAccel * kFrame;
    const auto speed = [&](size_t i) {
        return (radii[i] - radii[i - 1]) * 360.0f / (GeoMath::EarthCirc * kFrame);
    };
    EXPECT_NEAR(speed(1), 3.0f * gain, 1e-3f);  // from rest: two passes in the first frame, this is the third
    int braked = 0;
    for (size_t i = 2; i < radii.size(); ++i) {
        const int k = reachedAt.count(radii[i - 1]) ? reachedAt[radii[i - 1]] : 0;
        const float expected = speed(i - 1) * (k > 0 ? timing.circleDecel : 1.0f) + gain;
        EXPECT_NEAR(speed(i), expected, 2e-2f) << "pass " << i << " after " << radii[i - 1] << " km";
        braked += k;
    }
    EXPECT_EQ(braked, 3);  // the three confirmed; the eliminee ends the growth
}

TEST_F(MatchSequences, ThePlayersDeathArrowFliesFromTheTargetWithTheGlobeTurningAfterIt) {
    def->maxOpponents = 2;
    PlayTargets(*def, EquatorTargets(3));
    Build();
    StartMatch();
    float pendingAt = -1.0f;
    Subscription sub = c->onOpponentEliminating.Subscribe([&](Opponent& op, bool pending) {
        if (op.IsPlayer && pending) pendingAt = Time::time();
    });
    EndRoundWithDistances({5000, 100, 200});
    const auto deathArrow = [&]() -> GeoTargetMarker* {
        GeoTargetMarker* followed = c->CurrentEarth->following.Get();
        return followed && followed->gameObject()->templateName() == def->arrowToDeath ? followed : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return deathArrow() != nullptr; }, 30.0f));
    Ref<GeoTargetMarker> arrow = deathArrow();
    const glm::vec2 player = c->PlayerOpponent->marker->GetCoord();
    const glm::vec2 target = c->CurrentTarget->GetCoord();
    const float trip = GeoMath::AngleBetween(target, player);
    // Launched from the target (it has flown one frame at most), towards the player, not yet there.
    const float step = def->endRound.arrowsToTargetSpeed * kFrame;
    EXPECT_LE(GeoMath::AngleBetween(arrow->GetCoord(), target), step + 1e-3f);
    EXPECT_LT(pendingAt, 0.0f);
    const float launchedAt = Time::time();
    // The globe keeps following it all the way, and the player goes down when it lands.
    while (pendingAt < 0.0f && Time::time() - launchedAt < 10.0f) {
        ASSERT_TRUE(arrow);
        EXPECT_EQ(c->CurrentEarth->following.Get(), arrow.Get());
        Frame();
    }
    ASSERT_GE(pendingAt, 0.0f);
    EXPECT_NEAR(pendingAt - launchedAt, trip / def->endRound.arrowsToTargetSpeed, 3.0f * kFrame);
    EXPECT_LE(GeoMath::AngleBetween(arrow->GetCoord(), player), 0.1f + step);
    Frames(15);  // 0.2 s after landing the arrow is gone
    EXPECT_FALSE(arrow);
    EXPECT_TRUE(RunUntilState(c->GS_GAME_OVER, 10.0f));
}

TEST_F(MatchSequences, TheMatchRaisesItsEventsInOrderFromWarmUpToTheEnd) {
    struct Case {
        const char* name;
        int rivals;
        std::vector<std::vector<float>> rounds;  // km in the contestants' order, player first
        std::vector<std::string> events;
    };
    const std::vector<std::string> round = {"onRoundStart", "onPlayerValidatePosition", "onRoundCompleted",
                                            "onOpponentEliminated"};
    const auto concat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<std::string> start = {"onWarmup", "onGameStarted"};
    const std::vector<std::string> next = {"onSectionChanged"};
    const std::vector<std::string> battleWon = {"onFinalBattleStart", "onGameWon"};
    const Case cases[] = {
        {"won", 2, {{100, 400, 900}, {50, 450}}, concat({start, round, next, round, battleWon})},
        {"revived",
         3,
         {{5000, 100, 200, 300}, {100, 400, 900}, {50, 450}},
         concat({start, round, {"onGameOver", "onRevive"}, next, round, next, round, battleWon})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        def->maxOpponents = k.rivals;
        PlayTargets(*def, EquatorTargets(k.rivals + 1));
        Build();
        std::vector<std::string> events;
        std::vector<Subscription> subs;
        const auto record = [&](Event<>& e, const char* name) {
            subs.push_back(e.Subscribe([&events, name] { events.push_back(name); }));
        };
        record(c->onWarmup, "onWarmup");
        record(c->onGameStarted, "onGameStarted");
        record(c->onRoundStart, "onRoundStart");
        record(c->onPlayerValidatePosition, "onPlayerValidatePosition");
        record(c->onRoundCompleted, "onRoundCompleted");
        subs.push_back(c->onOpponentEliminated.Subscribe(
            [&](const std::vector<Opponent*>&) { events.push_back("onOpponentEliminated"); }));
        record(c->onSectionChanged, "onSectionChanged");
        record(c->onFinalBattleStart, "onFinalBattleStart");
        record(c->onGameWon, "onGameWon");
        record(c->onGameOver, "onGameOver");
        record(c->onRevive, "onRevive");

        StartMatch();
        for (const std::vector<float>& km : k.rounds) {
            PlayRound(km);
            ASSERT_TRUE(RunUntil([&] { return c->IsState(c->GS_STARTED) || Ended(); }, 60.0f));
            if (c->IsState(c->GS_GAME_OVER) && c->CanRevive()) {
                c->Revive();
                ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));
            }
        }
        EXPECT_TRUE(c->IsState(c->GS_WON));
        EXPECT_THAT(events, ElementsAreArray(k.events));
    }
}

TEST_F(MatchSequences, ASoldierAttacksOnlyAfterItsDelayOnceOnItsPoint) {
    def->finalBattleDef.soldierAttackDelay = 0.5f;
    def->finalBattleDef.soldierAttackDuration = 0.3f;
    PlayTargets(*def, EquatorTargets(1));
    Build();
    c->Warmup(0);
    c->PlayerOpponent->AddArmyCharac();
    Ref<ArmyCharac> soldier = c->PlayerOpponent->army.at(0);
    const glm::vec2 at = soldier->marker->GetCoord();
    const glm::vec3 point(at.x + 4.0f, at.y + 2.0f, 0.0f);
    float doneAt = -1.0f;
    soldier->StartRoutine(c->SoldierBattleRoutine(
        soldier, point, [&] { doneAt = Time::time(); }, 0.5f));

    // It leaves its slot for the point moveSoldierDx further north, at the march speed.
    MoveToTargetCoord* mover = MoverOf(*soldier);
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(soldier->Follow);
    EXPECT_TRUE(mover->Moving());
    EXPECT_EQ(mover->moveSpeed, def->finalBattleDef.moveSoldierSpeed);
    EXPECT_EQ(mover->degreesToReach, 0.5f);
    const glm::vec2 aim = GeoMath::CoordFromRotation(mover->currentTarget);
    EXPECT_NEAR(aim.x, point.x + def->finalBattleDef.moveSoldierDx, 1e-3f);
    EXPECT_NEAR(aim.y, point.y, 1e-3f);

    float arrivedAt = -1.0f;
    mover->OnReachTarget += [&] { arrivedAt = Time::time(); };
    float attackAt = -1.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (arrivedAt < 0.0f) {
                EXPECT_FALSE(Attacking(*soldier));
            }
            if (attackAt < 0.0f && Attacking(*soldier)) attackAt = Time::time();
            return doneAt >= 0.0f;
        },
        10.0f));
    ASSERT_GE(arrivedAt, 0.0f);
    EXPECT_GE(attackAt - arrivedAt, 0.5f - 1e-4f);
    EXPECT_LE(attackAt - arrivedAt, 0.5f + kFrame + 1e-4f);
    EXPECT_NEAR(doneAt - attackAt, 0.3f, kFrame + 1e-4f);
    EXPECT_TRUE(Attacking(*soldier));  // it keeps attacking until something turns it off
}

TEST_F(MatchSequences, WhenASoldiersVictimDiesItGoesForAnotherEnemyWhileOneIsLeft) {
    PlayTargets(*def, EquatorTargets(1));
    Build();
    c->Warmup(0);
    Opponent& A = *c->PlayerOpponent;
    Opponent& B = *Ai(0);
    for (int i = 0; i < 2; ++i) {
        A.AddArmyCharac();
        B.AddArmyCharac();
    }
    const std::vector<ArmyCharac*> a = Soldiers(A);
    const std::vector<ArmyCharac*> b = Soldiers(B);
    const glm::vec3 pa[] = {{1.0f, 10.0f, 0.0f}, {1.0f, 14.0f, 0.0f}};
    const glm::vec3 pb[] = {{-1.0f, 10.0f, 0.0f}, {-1.0f, 14.0f, 0.0f}};
    std::vector<CharacterAttacker> attackersA = {{pa[0], a[0], b[0]}, {pa[1], a[1], b[1]}};
    std::vector<CharacterAttacker> attackersB = {{pb[0], b[0], a[0]}, {pb[1], b[1], a[1]}};
    for (ArmyCharac* s : a) s->marker->character->SetAttacking(true);
    std::vector<std::pair<int, int>> kills;
    Subscription sub = c->onBattleKill.Subscribe([&](int army, int left) { kills.push_back({army, left}); });

    c->KillInBattle(attackersA, B, attackersB);
    ASSERT_EQ(Soldiers(B).size(), 1u);
    const size_t dead = Soldiers(B)[0] == b[0] ? 1 : 0;
    const size_t alive = 1 - dead;
    EXPECT_THAT(kills, ElementsAre(std::pair{1, 1}));
    ASSERT_EQ(attackersB.size(), 1u);
    EXPECT_EQ(attackersB[0].attacker.Get(), b[alive]);
    // The soldier whose victim died turns on the one left, at that one's point, marching again.
    const CharacterAttacker& switched = attackersA[dead];
    EXPECT_EQ(switched.victim.Get(), b[alive]);
    EXPECT_EQ(switched.attackerPosition, pb[alive]);
    EXPECT_FALSE(Attacking(*a[dead]));
    MoveToTargetCoord* mover = MoverOf(*a[dead]);
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->Moving());
    EXPECT_EQ(mover->degreesToReach, 0.8f);
    EXPECT_NEAR(GeoMath::CoordFromRotation(mover->currentTarget).x,
                pb[alive].x + def->finalBattleDef.moveSoldierDx, 1e-3f);
    // The other one's fight goes on unchanged.
    EXPECT_EQ(attackersA[alive].victim.Get(), b[alive]);
    EXPECT_EQ(attackersA[alive].attackerPosition, pa[alive]);
    EXPECT_TRUE(Attacking(*a[alive]));

    // The last enemy dies: nobody is left to turn on, the records stay as they were.
    Frame();
    const std::vector<CharacterAttacker> before = attackersA;
    c->KillInBattle(attackersA, B, attackersB);
    EXPECT_TRUE(Soldiers(B).empty());
    EXPECT_TRUE(attackersB.empty());
    EXPECT_THAT(kills, ElementsAre(std::pair{1, 1}, std::pair{1, 0}));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(attackersA[i].attackerPosition, before[i].attackerPosition);
        EXPECT_EQ(attackersA[i].victim.Get(), before[i].victim.Get());
    }
}

TEST_F(MatchSequences, TheWinnersChargeTheLosersLineThenWalkBackIntoFormation) {
    struct Case {
        float playerKm, rivalKm;
        bool playerWins;
    };
    // 50 km brings 10 soldiers, 2500 km one: the larger army wins.
    for (const Case& k : {Case{50, 2500, true}, Case{2500, 50, false}}) {
        SCOPED_TRACE(k.playerWins ? "player wins" : "rival wins");
        PlayTargets(*def, EquatorTargets(1));
        Build();
        StartMatch();
        bool loserGone = false;
        Subscription sub = c->onBattleKill.Subscribe([&](int army, int left) {
            if (left == 0 && army == (k.playerWins ? 1 : 0)) loserGone = true;
        });
        EndRoundWithDistances({k.playerKm, k.rivalKm});
        ASSERT_TRUE(RunUntil([&] { return loserGone; }, 60.0f));
        Frame();  // the fight sees the empty army and the charge starts

        Opponent& winner = k.playerWins ? *c->PlayerOpponent : *Ai(0);
        const std::vector<ArmyCharac*> soldiers = Soldiers(winner);
        ASSERT_FALSE(soldiers.empty());
        const FinalBattleDef& fb = def->finalBattleDef;
        // To the parallel where the loser stood, each keeping its own longitude.
        const float line =
            c->CurrentTarget->GetCoord().x + fb.armiesDx / 2.0f * (k.playerWins ? 1.0f : -1.0f);
        for (ArmyCharac* s : soldiers) {
            MoveToTargetCoord* mover = MoverOf(*s);
            ASSERT_NE(mover, nullptr);
            const glm::vec2 aim = GeoMath::CoordFromRotation(mover->currentTarget);
            EXPECT_NEAR(aim.x, line, 1e-3f);
            EXPECT_NEAR(aim.y, s->marker->GetCoord().y, 1e-3f);
            EXPECT_EQ(mover->degreesToReach, 3.0f);
            EXPECT_EQ(mover->moveSpeed, fb.moveFinalSoldierSpeed);
            EXPECT_TRUE(mover->Moving());
            EXPECT_FALSE(s->Follow);
            EXPECT_FALSE(Attacking(*s));
        }
        // There they attack together, then the match is decided.
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::all_of(soldiers.begin(), soldiers.end(),
                                   [](ArmyCharac* s) { return Attacking(*s); });
            },
            10.0f));
        for (ArmyCharac* s : soldiers) EXPECT_LE(std::abs(s->marker->GetCoord().x - line), 3.0f + 0.5f);
        ASSERT_TRUE(RunUntil([&] { return Ended(); }, 10.0f));
        EXPECT_EQ(c->IsState(c->GS_WON), k.playerWins);

        // Back on their leader's parallel they take their formation slots again.
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::all_of(soldiers.begin(), soldiers.end(), [](ArmyCharac* s) { return s->Follow; });
            },
            10.0f));
        Frames(180);
        for (ArmyCharac* s : soldiers) {
            EXPECT_FALSE(Attacking(*s));
            EXPECT_LT(GeoMath::AngleBetween(s->marker->GetCoord(), winner.marker->GetCoord()), 8.0f);
        }
    }
}

TEST_F(MatchSequences, BothArmiesFallingInTheSameFrameLeaveThePlayerTheWinnerAndNobodyEliminated) {
    PlayTargets(*def, EquatorTargets(1));
    Build();
    StartMatch();
    NameAis();
    StepRecorder rec(*c);
    std::map<int, int> lastKillFrame;
    Subscription sub =
        c->onBattleKill.Subscribe([&](int army, int) { lastKillFrame[army] = Time::frameCount(); });
    EndRoundWithDistances({50, 50});  // ten soldiers each, killing at the same rate
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 60.0f));
    ASSERT_EQ(lastKillFrame.size(), 2u);
    EXPECT_EQ(lastKillFrame[0], lastKillFrame[1]);
    EXPECT_TRUE(Soldiers(*c->PlayerOpponent).empty());
    EXPECT_TRUE(Soldiers(*Ai(0)).empty());
    EXPECT_TRUE(c->IsState(c->GS_WON));
    EXPECT_TRUE(Ai(0)->Alive);
    const auto battle = std::find(rec.steps.begin(), rec.steps.end(), "battle");
    ASSERT_NE(battle, rec.steps.end());
    EXPECT_THAT(std::vector<std::string>(battle, rec.steps.end()), ElementsAre("battle", "won"));
}

TEST_F(MatchSequences, ATapInTheBattleGrowsOneOfThePlayersSoldiers) {
    FeatureSet features({std::string(ABFeatures::END_GAME_TAP)});
    PlayTargets(*def, EquatorTargets(1));
    Build();
    StartMatch();
    bool battle = false;
    Subscription sub = c->onFinalBattleStart.Subscribe([&] { battle = true; });
    EndRoundWithDistances({50, 450});
    ASSERT_TRUE(RunUntil([&] { return battle; }, 30.0f));
    const std::vector<ArmyCharac*> soldiers = Soldiers(*c->PlayerOpponent);
    ASSERT_EQ(soldiers.size(), 10u);

    // The meter reads the taps once the charge has begun: tap until one counts.
    const auto tap = [&] {
        feed->Begin({540.0f, 960.0f});
        Frame();
        feed->EndFrame();
        feed->End();
        Frame();
        feed->EndFrame();
    };
    for (int i = 0; i < 300 && match.tapGame->currentRatio == 0.0f; ++i) tap();
    ASSERT_GT(match.tapGame->currentRatio, 0.0f);
    std::vector<float> peak(soldiers.size(), 0.0f);
    for (int f = 0; f < 12; ++f) {
        for (size_t i = 0; i < soldiers.size(); ++i)
            peak[i] = std::max(peak[i], soldiers[i]->pivot->localScale().x / soldiers[i]->pivotBaseScale.x);
        Frame();
    }
    EXPECT_EQ(std::count_if(peak.begin(), peak.end(), [](float p) { return p > 1.3f; }), 1);
}

}  // namespace
}  // namespace gr::testing
