#pragma once

// A contestant: the player or one AI rival. Owns its marker on the globe (with the Character standing on
// it), its army of soldiers, its score and ranking entry, and the flags the match controller reads to run
// a round (validated, confirmed, alive).
//
//   Opponent* op = obj->AddComponent<Opponent>();   // on a new object "Ai_<name>" under the match root
//   op->Name = "Player";
//   op->Setup(def.player.playerOpponent, earth);    // creates and pins the marker
//   op->Go();  ...  op->ValidatePosition(*def.GetDistanceStep(op->LastGuessDistance));
//
// Each frame, while its marker exists, it tracks whether its character moved (MovedSinceLastValidation,
// LastMoveTime) and the auto-validation ratio.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actors/contestants/ArmyLeaderPose.h"
#include "actors/contestants/PlayerSkinDef.h"
#include "actors/globe/GeoMath.h"
#include "actors/pickups/PowerUpTarget.h"
#include "actors/ranking/RankData.h"
#include "core/CoreBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class ArmyCharac;
class Character;
class Earth;
class GeoTargetMarker;

class Opponent : public CoreBehaviour, public PowerUpTarget {
public:
    static constexpr float EarthRadius = GeoMath::EarthRadius;  // km
    static constexpr float EarthCirc = GeoMath::EarthCirc;      // km, single precision
    // LastGuessDistance when no guess is measured: the largest finite float.
    static constexpr float kNoGuessDistance = std::numeric_limits<float>::max();

    OpponentDef Def;
    bool Alive = true;
    float LastGuessDistance = kNoGuessDistance;  // km
    int Score = 0;
    GeoTargetDefPtr CurrentTarget;
    RankDataPtr Rank = std::make_shared<RankData>();
    std::string Name;
    bool IsPlayer = false;
    bool PositionValidated = false;
    bool RoundStarted = false;
    Ref<GeoTargetMarker> marker;  // empty once eliminated

    Event<> OnTargetChange;
    Event<const DistanceStep&> OnValidateTarget;
    Event<const DistanceStep&> OnConfirmTarget;

    Ref<Earth> earth;
    const PlayerSkinDef* skin = nullptr;  // the skin records outlive the match

    bool MovedSinceLastValidation = false;
    DistanceStep CurrentPositionStep;
    bool PositionConfirmed = false;
    float LastMoveTime = 0.0f;  // game time
    bool RadarVisible = false;
    float AutoValidationRatio = 0.0f;

    std::vector<Ref<ArmyCharac>> army;
    ArmyLeaderPose armyLeaderPose;  // the soldiers' shared reading of this leader's pose

    // The character on the marker, or null (no marker, or a character-less marker).
    Character* GetCharacter() const;

    void Setup(const OpponentDef& def, Earth* earth);
    void SetSkin(const PlayerSkinDef* skin);
    void Go();
    void Stop();
    void SetCurrentTarget(GeoTargetDefPtr target);
    void ResetRound();
    // Only while Alive: LastGuessDistance = distance between the marker and target, km.
    void ComputeDistanceToTarget(const GeoTargetMarker* target);
    void ValidatePosition(const DistanceStep& step);
    void UnValidatePosition();
    void ConfirmPosition();
    void AddArmyCharac();
    void PendingEliminate();
    void Revive();
    // Not alive at once; after CoreDef().character.eliminateDelay the effect plays, the marker and every
    // soldier are destroyed.
    void Eliminate();
    void UpdateRadar(GeoTargetMarker* target);
    // The power-ups' effects: the character's fire, and RadarVisible.
    void SetOnFire(bool on) override;
    void SetRadarVisible(bool visible) override;
    void PinToEarth();
    void UnPin();
    // The soldier dies (its death effect), leaves the army and is destroyed.
    void KillCharac(ArmyCharac* c);
    // One soldier, drawn uniformly with the engine's shared random source, grows and shrinks back.
    void ScaleArmyUp();

    // The per-frame bookkeeping (movement and auto-validation), with the game clock's `now`.
    void UpdateMovement(float now);
    void Update() override;

private:
    Routine EliminateRoutine();
};

}  // namespace gr
