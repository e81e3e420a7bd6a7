#pragma once

// The final battle between the last two contestants' armies, after the last round's resolution: the leaders
// walk to either side of the target, the soldiers charge to skirmish points along its parallel, soldiers
// die one by one at rates set by the army sizes and the battle's duration (and the tap meter when the
// tap battle is on), the surviving army charges the loser's line, the match is decided, and the winners
// walk back into formation.
//
//   co_await FinalBattleSequence::Run(core, maxDist);   // maxDist: the would-be eliminee's distance
//
// CoreController::FinalBattleRoutine, SoldierBattleRoutine and KillInBattle are the game's names for these.
// Army A is the first contestant of the match (the player), army B the second.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "match/MatchRecords.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class ArmyCharac;
class CoreController;
class Opponent;
struct FinalBattleDef;

class FinalBattleSequence {
public:
    static Routine Run(CoreController& core, float maxDist);

    // One soldier marches to its skirmish point, waits, and attacks; run on the soldier.
    static Routine SoldierMarch(CoreController& core, Ref<ArmyCharac> soldier, glm::vec3 target,
                                std::function<void()> onDone, float degreeToReach);
    // One soldier of the enemy's army dies; the allies that were after it go for another enemy.
    static void Kill(CoreController& core, std::vector<CharacterAttacker>& allyAttackers,
                     Opponent& enemyOpponent, std::vector<CharacterAttacker>& enemyAttackers);
    // Whether a contestant still has a live soldier.
    static bool HasSoldiers(const Opponent* op);

private:
    explicit FinalBattleSequence(CoreController& core);

    // The last round's resolution, everybody confirmed and nobody eliminated, then a breath.
    Routine OpenWithLastRound(float maxDist);
    // The battle view; the leaders start walking to either side of the target. False without two
    // contestants to fight.
    bool PlaceLeaders();
    // Until both leaders stand in place, then the flags hide and the armies wait to charge.
    Routine WaitForLeaders();
    bool BothLeaders() const { return A && B; }
    // Skirmish points along the target's parallel; every soldier runs to one, facing an enemy.
    void Charge();
    // The time between the charge and the first death (the tap meter already fills).
    Routine WaitBeforeFirstKill();
    // One death per side at most each frame, at the current rates, until an army is gone.
    Routine Fight();
    void UpdateTapRates(float baseRate);
    // The side still standing. False when nobody is (both armies fell in the same frame).
    bool PickWinner();
    // The winners run to the loser's line and attack.
    Routine ChargeTheLoser();
    // The loser is eliminated, the match decided.
    void Decide();
    // The winners walk back to their leader's parallel and take their slots again.
    Routine BackToFormation();

    CoreController& core;
    const FinalBattleDef& fb;
    const bool tapGame;
    Ref<Opponent> A;
    Ref<Opponent> B;
    glm::vec2 targetCoord{0.0f};
    // Leaders still walking to their places; shared with the movers' arrivals.
    std::shared_ptr<int> leadersWalking = std::make_shared<int>(0);
    int kills = 0;  // K: the smaller army's size, the number of skirmish points
    std::vector<CharacterAttacker> attackersA;
    std::vector<CharacterAttacker> attackersB;
    float tA = 0.0f;  // seconds for A to kill one of B
    float tB = 0.0f;  // and for B to kill one of A
    Ref<Opponent> best;
    Ref<Opponent> other;
};

}  // namespace gr
