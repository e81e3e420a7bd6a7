/*
 * Plays out the end of a match between its last two contestants: the last round's end, the leaders
 * taking their places, the armies' charge, the timed kills, then the winner's own charge and its
 * return. Run awaits these steps in order on one object, which carries the leaders, the attacker
 * lists and the kill intervals between them. A contestant can vanish during a wait, so Run tests
 * for both at several points and hands over to CheckWinOrLose when the battle cannot go on. Kill
 * and SoldierMarch work from their arguments alone; a kill starts new marches for the attackers
 * that lost their victim.
 */
#include "match/FinalBattleSequence.h"

#include <algorithm>

#include "actors/battle/TapGameController.h"
#include "actors/camera/CamController.h"
#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/Flag.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace gr {

namespace {

void SetAttacking(const ArmyCharac& soldier, bool attacking) {
    if (Character* c = soldier.marker ? soldier.marker->character.Get() : nullptr) c->SetAttacking(attacking);
}

// The result is a snapshot of raw pointers: use it before the next co_await, since a soldier may
// be gone a frame later. Being a copy, it also lets a caller loop while the army itself changes.
std::vector<ArmyCharac*> LiveSoldiers(const Opponent& op) {
    std::vector<ArmyCharac*> soldiers;
    soldiers.reserve(op.army.size());
    for (const Ref<ArmyCharac>& s : op.army)
        if (s) soldiers.push_back(s.Get());
    return soldiers;
}

// The mover already on a marker, or a new one.
MoveToTargetCoord* MoverOf(GeoTargetMarker& marker) {
    if (auto* mover = marker.GetComponent<MoveToTargetCoord>()) return mover;
    return marker.gameObject()->AddComponent<MoveToTargetCoord>();
}

// Counts one arrival of a mover, once, into a counter shared with the sequence waiting for it.
std::function<void()> CountArrival(std::shared_ptr<int> stillMoving, std::function<void()> then = nullptr) {
    // The count goes up when the handler is made, before the mover starts, so even an arrival at
    // once is matched. The counter is shared because a handler may outlive the routine that waits
    // on it.
    ++*stillMoving;
    return [stillMoving, arrived = std::make_shared<bool>(false), then = std::move(then)] {
        // A mover can be reused for a later march with this handler still attached; the flag keeps
        // a second arrival from taking the count below the real number.
        if (*arrived) return;
        *arrived = true;
        --*stillMoving;
        if (then) then();
    };
}

}  // namespace

// A null contestant counts as having no soldiers, so callers can pass a reference that has
// emptied. Empty slots in the army are ignored too.
bool FinalBattleSequence::HasSoldiers(const Opponent* op) {
    if (op == nullptr) return false;
    return std::any_of(op->army.begin(), op->army.end(), [](const Ref<ArmyCharac>& s) { return bool(s); });
}

Routine FinalBattleSequence::Run(CoreController& core, float maxDist) {
    // The object lives in this routine's frame, and the steps are coroutines that use it through
    // this. Each must be awaited here; one started on the side could outlive it.
    FinalBattleSequence battle(core);
    co_await battle.OpenWithLastRound(maxDist);
    if (!battle.PlaceLeaders()) {
        core.CheckWinOrLose();
        co_return;
    }
    co_await battle.WaitForLeaders();
    if (!battle.BothLeaders()) {
        core.CheckWinOrLose();
        co_return;
    }
    battle.Charge();
    co_await battle.WaitBeforeFirstKill();
    co_await battle.Fight();
    if (!battle.PickWinner()) {
        core.CheckWinOrLose();
        co_return;
    }
    co_await battle.ChargeTheLoser();
    battle.Decide();
    co_await Wait::Seconds(battle.fb.moveBackFinalSoldierDelay);
    co_await battle.BackToFormation();
}

// Whether the tap game takes part is decided once, here, and needs both the feature and the scene
// reference. Later steps therefore use the reference after testing tapGame alone.
FinalBattleSequence::FinalBattleSequence(CoreController& core)
    : core(core),
      fb(core.def->finalBattleDef),
      tapGame(core.FeatureActive(ABFeatures::END_GAME_TAP) && core.finalBattleTapGame) {}

Routine FinalBattleSequence::OpenWithLastRound(float maxDist) {
    if (tapGame) core.finalBattleTapGame->Setup();
    // The empty list means that this round eliminates nobody: the battle chooses the loser, and
    // Decide removes it.
    co_await core.EndRoundRoutine({}, maxDist, true);
    co_await Wait::Seconds(1.0f);
}

bool FinalBattleSequence::PlaceLeaders() {
    core.onFinalBattleStart.Invoke();
    if (CamController* camera = core.cam.Get()) camera->BattleCam();
    const std::vector<Ref<Opponent>>& ops = core.Opponents;
    // The battle event and camera have already been triggered at this point, even when false is
    // returned and no battle follows.
    if (ops.size() < 2 || !ops[0] || !ops[1] || !core.CurrentTarget) return false;
    // Opponents holds the player first while alive, so A is the player's side whenever the player
    // is still in.
    A = ops[0];
    B = ops[1];
    core.CurrentTarget->SetVisible(false);
    if (core.CurrentEarth && core.PlayerOpponent && core.PlayerOpponent->marker)
        core.CurrentEarth->Follow(core.PlayerOpponent->marker.Get());
    targetCoord = core.CurrentTarget->GetCoord();
    for (int i = 0; i < 2; ++i) {
        Ref<Opponent> leader = i == 0 ? A : B;
        if (!leader->marker) continue;
        if (Character* c = leader->GetCharacter()) c->canBeEjected = false;
        auto* mover = leader->marker->gameObject()->AddComponent<MoveToTargetCoord>();
        // The leaders stand armiesDx apart, centred on the target: with the target at x 40 and
        // armiesDx 10, A goes to 35 and B to 45.
        mover->SetTarget(
            {targetCoord.x - fb.armiesDx / 2.0f + static_cast<float>(i) * fb.armiesDx, targetCoord.y}, 0.1f);
        mover->SetSpeedFromDuration(fb.placeArmyDuration);
        // In place, the leader faces the other army and its soldiers take their battle slots.
        mover->OnReachTarget += CountArrival(leadersWalking, [leader, i] {
            if (!leader) return;
            if (Character* c = leader->GetCharacter()) c->ResetDir(i == 0 ? 90.0f : -90.0f);
            for (const Ref<ArmyCharac>& s : leader->army)
                if (s) s->BattleFormation();
        });
        mover->MoveToTarget();
    }
    return true;
}

Routine FinalBattleSequence::WaitForLeaders() {
    // A vanished leader ends the wait as well, since its arrival might never be counted. Run
    // checks both leaders again afterwards, which also covers the delay below.
    const auto leadersMet = [walking = leadersWalking, a = A, b = B] { return *walking <= 0 || !a || !b; };
    co_await Wait::Until(leadersMet);
    for (const Ref<Flag>& flag : core.flags)
        if (flag) flag->SetFlagVisible(false);
    co_await Wait::Seconds(fb.startBattleDelay);
}

// Needs both leaders present. Pairs the armies by index and starts one march per soldier, filling
// the attacker lists that Fight passes to the kills.
void FinalBattleSequence::Charge() {
    const std::vector<ArmyCharac*> armyA = LiveSoldiers(*A);
    const std::vector<ArmyCharac*> armyB = LiveSoldiers(*B);
    const int nA = static_cast<int>(armyA.size());
    const int nB = static_cast<int>(armyB.size());
    kills = std::min(nA, nB);
    // With one army empty there is nothing to charge at: the other keeps its formation and wins.
    if (kills == 0) return;
    const int M = std::max(nA, nB);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<size_t>(kills));
    for (int k = 0; k < kills; ++k)
        points.push_back(
            {targetCoord.x, targetCoord.y + Random::Shared().Range(-fb.battleWidth, fb.battleWidth)});
    // The larger army's extra soldiers share the points of the first ones; later rows stop a little wider.
    for (int i = 0; i < M; ++i) {
        const glm::vec2 p = points[static_cast<size_t>(i % kills)];
        ArmyCharac* a = armyA[static_cast<size_t>(i % nA)];
        ArmyCharac* c = armyB[static_cast<size_t>(i % nB)];
        const float g = std::min(2.0f, 1.5f + 0.1f * static_cast<float>(i / nB));
        if (i < nA) {
            CharacterAttacker rec{glm::vec3(p.x + fb.moveSoldierDx, p.y, 0.0f), a, c};
            attackersA.push_back(rec);
            a->StartRoutine(core.SoldierBattleRoutine(a, rec.attackerPosition, nullptr, g));
        }
        if (i < nB) {
            CharacterAttacker rec{glm::vec3(p.x - fb.moveSoldierDx, p.y, 0.0f), c, a};
            attackersB.push_back(rec);
            c->StartRoutine(core.SoldierBattleRoutine(c, rec.attackerPosition, nullptr, g));
        }
    }
}

Routine FinalBattleSequence::WaitBeforeFirstKill() {
    if (!tapGame) {
        co_await Wait::Seconds(fb.timeBeforeFirstKillAfterCharge);
        co_return;
    }
    // The tap game is updated on every frame of this wait; a plain timed wait would leave it
    // without these updates until the fight.
    const double end = Time::timeAsDouble() + fb.timeBeforeFirstKillAfterCharge;
    while (Time::timeAsDouble() < end) {
        core.finalBattleTapGame->ManagedUpdate();
        co_await Wait::NextFrame();
    }
}

Routine FinalBattleSequence::Fight() {
    if (kills == 0) co_return;
    const float D = tapGame ? fb.endBattleDurationAbTestEndGameTap : fb.endBattleDuration;
    // The smaller army sets the pace, so that at even rates it is used up in about D seconds: 10
    // kills in 5 seconds give a rate of 2 per second and an interval of 0.5.
    const float b = static_cast<float>(kills) / D;
    const float T = 1.0f / b;
    tA = T;
    tB = T;
    double lastA = Time::timeAsDouble();
    double lastB = lastA;
    Log::Info("begin big battle, timeToKill: {0}", T);
    while (HasSoldiers(A.Get()) && HasSoldiers(B.Get())) {
        if (tapGame) UpdateTapRates(b);
        const double now = Time::timeAsDouble();
        // Each side has its own clock and kills at most once per frame. Adding the interval to the
        // last kill's time, instead of restarting from now, keeps late frames from slowing the
        // pace.
        if (now > lastA + tA) {
            core.KillInBattle(attackersA, *B, attackersB);
            lastA += tA;
        }
        if (now > lastB + tB) {
            core.KillInBattle(attackersB, *A, attackersA);
            lastB += tB;
        }
        co_await Wait::NextFrame();
        if (!A || !B) break;
    }
}

// The meter moves the fight from one-sided for B, boosted by A's surplus (empty), through even rates (half
// full), to one-sided for A, boosted by B's surplus (full).
void FinalBattleSequence::UpdateTapRates(float baseRate) {
    const float b = baseRate;
    core.finalBattleTapGame->ManagedUpdate();
    const float r = core.finalBattleTapGame->currentRatio;
    const float sizeA = static_cast<float>(A->army.size());
    const float sizeB = static_cast<float>(B->army.size());
    if (r < 0.5f) {
        const float t = 2.0f * r;
        const float m = std::max(0.0f, sizeA - sizeB);
        // With a base rate of 2, 12 soldiers against 10 and a ratio of 0.25, t is 0.5 and m is 2:
        // B kills at Lerp(4, 2, 0.5) = 3 per second and A at 1. At ratio 0, A's rate is 0 and its
        // interval infinite, so its clock never comes due.
        tB = 1.0f / math::Lerp(b + m, b, t);
        tA = 1.0f / math::Lerp(0.0f, b, t);
    } else {
        const float t = 2.0f * (r - 0.5f);
        const float m = std::max(0.0f, sizeB - sizeA);
        // The mirror case: at ratio 1 it is B's interval that becomes infinite.
        tB = 1.0f / math::Lerp(b, 0.0f, t);
        tA = 1.0f / math::Lerp(b, b + m, t);
    }
}

// A wins if it has a soldier left, otherwise B is taken. The result is false when a leader is gone
// or neither army has anyone left, and Run then skips the final charge.
bool FinalBattleSequence::PickWinner() {
    if (!A || !B) return false;
    best = HasSoldiers(A.Get()) ? A : B;
    other = best == A ? B : A;
    return HasSoldiers(best.Get());
}

Routine FinalBattleSequence::ChargeTheLoser() {
    // Each winner keeps its longitude and runs to the parallel where the loser's army stood.
    const float side = best == A ? 1.0f : -1.0f;
    auto arriving = std::make_shared<int>(0);
    for (ArmyCharac* s : LiveSoldiers(*best)) {
        if (!s->marker) continue;
        SetAttacking(*s, false);
        // Stays off until BackToFormation turns it on again at the end of the walk back.
        s->Follow = false;
        MoveToTargetCoord* mover = MoverOf(*s->marker);
        mover->moveSpeed = fb.moveFinalSoldierSpeed;
        // A stood on the lower side of the target, so a winning A runs to the plus side and a
        // winning B to the minus side.
        mover->SetTarget({targetCoord.x + fb.armiesDx / 2.0f * side, s->marker->GetCoord().y}, 3.0f);
        mover->OnReachTarget += CountArrival(arriving);
        mover->MoveToTarget();
    }
    const auto allArrived = [arriving, winner = best] {
        return *arriving <= 0 || !HasSoldiers(winner.Get());
    };
    co_await Wait::Until(allArrived);
    for (ArmyCharac* s : LiveSoldiers(*best)) SetAttacking(*s, true);
    co_await Wait::Seconds(fb.soldierAttackDuration);
    if (best)
        for (ArmyCharac* s : LiveSoldiers(*best)) SetAttacking(*s, false);
}

// Comes after the final charge, so the loser's leader stays in the match until the winners have
// struck, and before the walk back, so the outcome does not wait for it.
void FinalBattleSequence::Decide() {
    if (other) core.EliminateOpponent(*other);
    core.CheckWinOrLose();
}

Routine FinalBattleSequence::BackToFormation() {
    // The winner may have gone during the delay after Decide.
    if (!best) co_return;
    auto returning = std::make_shared<int>(0);
    const float leaderLat = best->marker ? best->marker->GetCoord().x : targetCoord.x;
    for (ArmyCharac* s : LiveSoldiers(*best)) {
        if (!s->marker) continue;
        auto* mover = s->marker->gameObject()->AddComponent<MoveToTargetCoord>(fb.moveFinalSoldierSpeed);
        mover->SetTarget({leaderLat, s->marker->GetCoord().y}, 0.1f);
        Ref<ArmyCharac> soldier = s;
        mover->OnReachTarget += CountArrival(returning, [soldier] {
            if (!soldier) return;
            soldier->FolllowFormation();
            soldier->Follow = true;
        });
        mover->MoveToTarget();
    }
    const auto allBack = [returning, winner = best] { return *returning <= 0 || !winner; };
    co_await Wait::Until(allBack);
}

// The raw pointer serves only up to the first wait; after that the soldier is reached through cA,
// tested again. Attacking is left on at the end: Kill turns it off when the soldier is redirected,
// and ChargeTheLoser before the last run.
Routine FinalBattleSequence::SoldierMarch(CoreController& core, Ref<ArmyCharac> cA, glm::vec3 target,
                                          std::function<void()> onDone, float degreeToReach) {
    ArmyCharac* soldier = cA.Get();
    if (soldier == nullptr || !soldier->marker) co_return;
    const FinalBattleDef& fb = core.def->finalBattleDef;
    soldier->Follow = false;
    MoveToTargetCoord* mover = MoverOf(*soldier->marker);
    mover->SetTarget({target.x + fb.moveSoldierDx, target.y}, degreeToReach);
    mover->moveSpeed = fb.moveSoldierSpeed;
    auto arrived = std::make_shared<bool>(false);
    mover->OnReachTarget += [arrived] { *arrived = true; };
    mover->MoveToTarget();
    const auto hasArrived = [arrived] { return *arrived; };
    co_await Wait::Until(hasArrived);
    co_await Wait::Seconds(fb.soldierAttackDelay);
    if (cA) SetAttacking(*cA, true);
    co_await Wait::Seconds(fb.soldierAttackDuration);
    if (onDone) onDone();
}

void FinalBattleSequence::Kill(CoreController& core, std::vector<CharacterAttacker>& allyAttackers,
                               Opponent& enemyOpponent, std::vector<CharacterAttacker>& enemyAttackers) {
    const std::vector<ArmyCharac*> enemies = LiveSoldiers(enemyOpponent);
    if (enemies.empty()) return;
    ArmyCharac* dead =
        enemies[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(enemies.size())))];
    // From here on, dead is only compared as an address, never dereferenced.
    enemyOpponent.KillCharac(dead);
    const int army = !core.Opponents.empty() && core.Opponents[0] == &enemyOpponent ? 0 : 1;
    core.onBattleKill.Invoke(army, static_cast<int>(LiveSoldiers(enemyOpponent).size()));

    std::erase_if(enemyAttackers,
                  [dead](const CharacterAttacker& r) { return r.attacker.Get() == dead || !r.attacker; });
    if (enemyAttackers.empty()) return;
    for (CharacterAttacker& rec : allyAttackers) {
        // Several attackers may share one victim, because the larger army's extra soldiers double
        // up. Each of them draws a new enemy of its own, while the others go on undisturbed.
        if (rec.victim.Get() != dead) continue;
        const CharacterAttacker& e = enemyAttackers[static_cast<size_t>(
            Random::Shared().Range(0, static_cast<int>(enemyAttackers.size())))];
        ArmyCharac* ally = rec.attacker.Get();
        if (ally == nullptr) continue;
        SetAttacking(*ally, false);
        rec.attackerPosition = e.attackerPosition;
        rec.victim = e.attacker;
        // Stops the earlier march first; otherwise it could resume after its wait and switch
        // attacking on while the soldier is walking to its new place.
        ally->StopAllRoutines();
        ally->StartRoutine(core.SoldierBattleRoutine(ally, e.attackerPosition, nullptr, 0.8f));
    }
}

}  // namespace gr
