/*
 * Runs one contestant through a match, from pooled marker and figure to score, ranking, army and
 * elimination. Setup comes first, because the marker, globe and definition it stores are what the
 * later methods work on. In a round, ValidatePosition stores a distance step and ConfirmPosition
 * pays that stored step out as score and soldiers. Having no marker is a normal state, both when
 * Setup fails and after elimination, so methods that need the marker or figure test for it.
 */
#include "actors/contestants/Opponent.h"

#include <algorithm>

#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/pickups/Radar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "toolkit/pooling/FX.h"
#include "toolkit/pooling/PoolsManager.h"

namespace gr {

namespace {
// The visual's transform when there is one, else the marker's own.
Transform* VisualOf(const GeoTargetMarker& marker) {
    return marker.visual ? marker.visual->transform() : marker.transform();
}
}  // namespace

Character* Opponent::GetCharacter() const {
    return marker ? marker->character.Get() : nullptr;
}

// Def and earth are stored before the marker is made, so they are set even when the template turns
// out unusable and marker stays as it was.
void Opponent::Setup(const OpponentDef& def, Earth* globe) {
    Def = def;
    earth = globe;
    LastGuessDistance = kNoGuessDistance;
    GameObject* obj = PoolsManager::InstantiatePrefab(def.opponentGeoTarget, transform()->parent(),
                                                      glm::vec3(0.0f), math::Identity(), true);
    GeoTargetMarker* made = obj != nullptr ? obj->GetComponent<GeoTargetMarker>() : nullptr;
    if (made == nullptr) {
        Log::Error(this, "Contestant marker template {0} has no GeoTargetMarker", def.opponentGeoTarget);
        // The pool has already handed the object out, so it must go back before leaving.
        if (obj != nullptr) PoolsManager::ReleaseObject(obj);
        return;
    }
    marker = made;
    made->PinToEarth(globe);
    made->SetVisible(true);
    if (made->particles) made->particles->SetColor(def.color);
    if (Character* character = made->character.Get()) {
        character->Setup(made, globe, def, false);
        // Figures are pooled, so the radar is hidden here instead of relying on the state its last
        // user left.
        if (character->radar) character->radar->UpdateRadar(false, nullptr, 0.0f);
    }
}

// The skin is remembered even without a figure, because AddArmyCharac puts it on soldiers made
// later. Soldiers already in the army keep their look, and null changes nothing on the figure.
void Opponent::SetSkin(const PlayerSkinDef* newSkin) {
    skin = newSkin;
    if (skin == nullptr) return;
    if (Character* character = GetCharacter()) character->SetSkin(*skin);
}

// UpdateMovement also notes movement outside a round, so the flag is cleared here; otherwise the
// gauge could start filling before the figure moves in this round.
void Opponent::Go() {
    RoundStarted = true;
    MovedSinceLastValidation = false;
}

void Opponent::Stop() {
    RoundStarted = false;
}

void Opponent::SetCurrentTarget(GeoTargetDefPtr target) {
    CurrentTarget = std::move(target);
    OnTargetChange.Invoke();
}

// Leaves RoundStarted and MovedSinceLastValidation alone; Go sets those.
void Opponent::ResetRound() {
    LastGuessDistance = kNoGuessDistance;
    PositionValidated = false;
    PositionConfirmed = false;
    if (Character* character = GetCharacter()) character->SetValidated(false);
}

void Opponent::ComputeDistanceToTarget(const GeoTargetMarker* target) {
    if (!Alive || !marker || target == nullptr) return;
    LastGuessDistance = marker->DistanceTo(*target);
}

// The step is copied for ConfirmPosition to use later. Listeners run before
// MovedSinceLastValidation is cleared, so they still see whether the figure had moved.
void Opponent::ValidatePosition(const DistanceStep& step) {
    PositionValidated = true;
    CurrentPositionStep = step;
    OnValidateTarget.Invoke(CurrentPositionStep);
    MovedSinceLastValidation = false;
    if (Character* character = GetCharacter()) character->SetValidated(true);
}

void Opponent::UnValidatePosition() {
    PositionConfirmed = false;
    PositionValidated = false;
    MovedSinceLastValidation = false;
    if (Character* character = GetCharacter()) character->SetValidated(false);
}

// Each call pays the stored step again, so call it once per validation. With Score 4 and a step
// worth 3, Score and the ranking value become 7 and three soldiers are requested; a step worth 0
// adds none. Listeners run last and see the updated totals.
void Opponent::ConfirmPosition() {
    PositionConfirmed = true;
    if (IsPlayer && !CurrentPositionStep.characFx.empty() && marker) {
        FX::TryPlayInstance(CurrentPositionStep.characFx, VisualOf(*marker),
                            earth ? earth->transform() : nullptr);
    }
    Score += CurrentPositionStep.score;
    Rank->SetRankingValue(static_cast<float>(Score));
    for (int i = 0; i < CurrentPositionStep.score; ++i) AddArmyCharac();
    OnConfirmTarget.Invoke(CurrentPositionStep);
}

void Opponent::AddArmyCharac() {
    GameObject* obj = PoolsManager::InstantiatePrefab(Def.armyCharacPrefab, transform()->parent(),
                                                      glm::vec3(0.0f), math::Identity(), true);
    if (obj == nullptr) return;
    ArmyCharac* soldier = obj->GetComponentInChildren<ArmyCharac>(true);
    if (soldier == nullptr) {
        Log::Error(this, "Soldier template {0} has no ArmyCharac", Def.armyCharacPrefab);
        PoolsManager::ReleaseObject(obj);
        return;
    }
    // The index is the army's size before this soldier is appended: 0 for the first, 5 when five
    // already stand.
    soldier->Setup(this, earth.Get(), Def, static_cast<int>(army.size()));
    if (soldier->marker) {
        soldier->marker->PinToEarth(earth.Get());
        if (skin != nullptr && soldier->marker->character) soldier->marker->character->SetSkin(*skin);
    }
    army.emplace_back(soldier);
}

// Keeps the marker and army, so Revive can undo it; Eliminate is the step that gives them up.
void Opponent::PendingEliminate() {
    Alive = false;
    Rank->Die(Time::time());
}

void Opponent::Revive() {
    Alive = true;
    Rank->Respawn();
}

void Opponent::Eliminate() {
    Alive = false;
    Rank->Die(Time::time());
    StartRoutine(EliminateRoutine());
}

Routine Opponent::EliminateRoutine() {
    const gr::CoreDef* def = CoreDef();
    co_await Wait::Seconds(def != nullptr ? def->character.eliminateDelay : 0.0f);
    // The marker is read only after the wait, since it may have gone in the meantime.
    if (GeoTargetMarker* m = marker.Get()) {
        if (def != nullptr && !def->character.eliminateFx.empty())
            FX::TryPlayInstance(def->character.eliminateFx, VisualOf(*m), transform()->parent());
        // Cleared before the release, so GetCharacter and Update already see no marker while the
        // object goes back to the pool.
        marker = nullptr;
        PoolsManager::ReleaseObject(m->gameObject());
    }
    // The list is taken over first, so army is already empty while its soldiers are being
    // released.
    std::vector<Ref<ArmyCharac>> soldiers = std::move(army);
    army.clear();
    for (Ref<ArmyCharac>& soldier : soldiers)
        if (soldier) PoolsManager::ReleaseObject(soldier->gameObject());
}

void Opponent::UpdateRadar(GeoTargetMarker* target) {
    Character* character = GetCharacter();
    if (character == nullptr || !character->radar) return;
    const bool visible =
        RadarVisible && RoundStarted && MovedSinceLastValidation && !PositionValidated && IsPlayer;
    // Called even when not visible, so that a radar already showing gets switched off.
    character->radar->UpdateRadar(visible, target, LastGuessDistance);
}

void Opponent::SetOnFire(bool on) {
    if (Character* character = GetCharacter()) character->SetOnFire(on);
}

void Opponent::SetRadarVisible(bool visible) {
    RadarVisible = visible;
}

void Opponent::PinToEarth() {
    if (marker) marker->PinToEarth(earth.Get());
    for (Ref<ArmyCharac>& soldier : army)
        if (soldier && soldier->marker) soldier->marker->PinToEarth(earth.Get());
}

void Opponent::UnPin() {
    if (!marker) return;
    marker->UnPin(earth.Get());
    marker->transform()->SetRotation(math::Identity());
}

void Opponent::KillCharac(ArmyCharac* c) {
    if (c == nullptr) return;
    c->Die();
    // Empty references are dropped in the same pass. The soldier leaves the army before its object
    // is released, so the list does not keep an entry for a pooled object.
    std::erase_if(army, [c](const Ref<ArmyCharac>& s) { return s.Get() == c || !s; });
    PoolsManager::ReleaseObject(c->gameObject());
}

void Opponent::ScaleArmyUp() {
    // The picked entry is used without a check, so empty references have to go first.
    std::erase_if(army, [](const Ref<ArmyCharac>& s) { return !s; });
    if (army.empty()) return;
    const int pick = Random::Shared().Range(0, static_cast<int>(army.size()));
    army[static_cast<size_t>(pick)]->ScaleUp();
}

void Opponent::UpdateMovement(float now) {
    Character* character = GetCharacter();
    if (character != nullptr && character->SmoothedSpeed > 0.01f) {
        MovedSinceLastValidation = true;
        LastMoveTime = now;
    }
    const gr::CoreDef* def = CoreDef();
    const float delay = def != nullptr ? def->autoValidationDelay : 0.0f;
    // Measures stillness: while the figure moves, LastMoveTime equals now and the ratio is 0. With
    // a delay of 3 s, a last move at 10 s and now at 11.5 s, it is 0.5. It is not capped here and
    // can pass 1. A zero delay or absent definition gives 0 and avoids the division.
    const float ratio = delay > 0.0f && MovedSinceLastValidation ? (now - LastMoveTime) / delay : 0.0f;
    AutoValidationRatio = ratio;
    if (character != nullptr) character->UpdateValidationGauge(ratio);
}

void Opponent::Update() {
    if (!marker) return;
    UpdateMovement(Time::time());
}

}  // namespace gr
