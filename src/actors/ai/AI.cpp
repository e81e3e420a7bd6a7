/*
 * Drives a rival's marker through a round with a five-state machine and a mover component. Setup
 * comes first, since it puts the mover on the contestant's marker; RandomGuess then stores the
 * coordinates of a city, and Go starts the delay that leads to travel and confirmation. Eject
 * sends the mover elsewhere but leaves currentTargetCoord alone, so StunnedUpdate can send it back
 * to the same guess. Delays and stuns pass only while Update runs the state machine.
 */
#include "actors/ai/AI.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/ai/GuessWindow.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/MoveToTargetCoord.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/globe/CitiesProvider.h"
#include "toolkit/random/RandomExtensions.h"

namespace gr {

AI::AI() {
    AIS_WAIT_MOVE.updateAction = [this] {
        if (AIStateMachine.GetCurrentStateDuration() > startMoveDelay) AIStateMachine.SetState(&AIS_MOVE);
    };
    AIS_MOVE.startAction = [this] {
        if (moveToTarget) moveToTarget->MoveToTarget();
    };
    AIS_WAIT_CONFIRM.updateAction = [this] {
        if (AIStateMachine.GetCurrentStateDuration() > Tuning().targetValidateDelay) {
            // The state changes before the event, so a handler that sets another state is not
            // overwritten afterwards.
            AIStateMachine.SetState(&AIS_IDLE);
            OnConfirmTarget.Invoke();
        }
    };
    AIS_STUNNED.updateAction = [this] { StunnedUpdate(); };
}

// Looked up at each use, so a change in the definitions takes effect at once. Without a CoreDef
// the built-in defaults of AIDef apply.
const AIDef& AI::Tuning() {
    static const AIDef kDefaults;
    const gr::CoreDef* def = CoreDef();
    return def != nullptr ? def->ai : kDefaults;
}

// Without a marker it logs and leaves the mover unset; the other methods check for that. The
// contestant's character must exist by now, or knocks are not subscribed to.
void AI::Setup(gr::Opponent* op) {
    opponent = op;
    GeoTargetMarker* marker = op != nullptr ? op->marker.Get() : nullptr;
    if (marker == nullptr) {
        Log::Error(this, "AI set up without a contestant marker");
        return;
    }
    moveToTarget = marker->gameObject()->AddComponent<MoveToTargetCoord>(Tuning().moveSpeed);
    RegisterReachHandler();
    AIStateMachine.SetState(&AIS_IDLE);
    if (Character* character = op->GetCharacter()) {
        // The callback holds a Ref instead of a bare this, so a knock that comes after the AI is
        // gone does nothing.
        ejectSubscription = character->onEject.Subscribe([self = Ref<AI>(this)](Character* hitter) {
            if (self) self->Eject(hitter);
        });
    }
}

void AI::RegisterReachHandler() {
    if (!moveToTarget) return;
    moveToTarget->OnReachTarget.Add([self = Ref<AI>(this)] {
        if (self) self->OnReachTarget();
    });
}

void AI::OnReachTarget() {
    // The mover also carries the push from Eject. Arriving at the end of that push happens in
    // AIS_STUNNED, and this check keeps it from counting as reaching the guess.
    if (AIStateMachine.CurrentState() != &AIS_MOVE) return;
    // With the player's validation pending the AI waits where it stands; the player's validation confirms it.
    if (Tuning().validateWithPlayer && !playerValidated) return;
    AIStateMachine.SetState(&AIS_WAIT_CONFIRM);
}

// Picks one of the candidates with the caller's generator, so the same seed and catalogue give the
// same guess. With an empty catalogue the previous target stays in place.
int AI::RandomGuess(Random& random, const GeoTargetDef& currentTarget, float maxErrorAngle) {
    guessMaxErrorAngle = maxErrorAngle;
    CitiesProvider& provider = cities != nullptr ? *cities : CitiesProvider::Instance();
    const int attempt =
        GuessCandidates(provider.Index(), currentTarget.coordinates, maxErrorAngle, candidates);
    if (attempt == 0 || candidates.empty()) {
        Log::Error(this, "No city to guess from: the city catalogue is empty");
        return 0;
    }
    const int pick = RandomExtensions::ListIndex(random, static_cast<int>(candidates.size()));
    currentTargetCoord =
        provider.Cities()[static_cast<size_t>(candidates[static_cast<size_t>(pick)])].Coordinates();
    if (moveToTarget) {
        // Only prepares the journey; entering AIS_MOVE starts it. The speed is set again because a
        // knock or the player's validation may have changed it in the last round.
        moveToTarget->Stop();
        moveToTarget->SetTarget(currentTargetCoord, 0.1f);
        moveToTarget->moveSpeed = Tuning().moveSpeed;
        RegisterReachHandler();
    }
    return attempt;
}

void AI::UpdateStartMoveDelay() {
    const AIDef& ai = Tuning();
    // Drawn from the shared generator, not from the one handed to RandomGuess.
    startMoveDelay = Random::Shared().Range(ai.startMoveDelayMin, ai.startMoveDelayMax);
}

void AI::Go() {
    UpdateStartMoveDelay();
    playerValidated = false;
    AIStateMachine.SetState(&AIS_WAIT_MOVE);
    started = true;
}

void AI::OnPlayerValidate() {
    playerValidated = true;
    const AIDef& ai = Tuning();
    if (moveToTarget) moveToTarget->moveSpeed = ai.moveSpeedAfterPlayerValidation;
    // With validateWithPlayer on, the AI stops where it is and confirms that spot even if the
    // guess was not reached. With it off, it travels on at the new speed and confirms on arrival.
    if (ai.validateWithPlayer) {
        if (moveToTarget) moveToTarget->Stop();
        AIStateMachine.SetState(&AIS_WAIT_CONFIRM);
    }
}

void AI::Stop() {
    AIStateMachine.SetState(&AIS_IDLE);
    if (moveToTarget) moveToTarget->Stop();
}

float AI::CenterAngle(float a) {
    // fmod keeps the sign of its input, hence the second step: -400 gives -40, then 320, then -40
    // again. 350 becomes -10, and 180 stays 180.
    float b = std::fmod(a + 360.0f, 360.0f);
    if (b < 0.0f) b += 360.0f;  // angles below -360 wrap too
    if (b > 180.0f) b -= 360.0f;
    return b;
}

// Pushes the marker directly away from the one that hit it. Knocks before the first Go are
// ignored, as are those where a marker or the mover is lacking.
void AI::Eject(Character* other) {
    if (!started || other == nullptr) return;
    gr::Opponent* op = opponent.Get();
    GeoTargetMarker* own = op != nullptr ? op->marker.Get() : nullptr;
    GeoTargetMarker* hitterMarker = other->GeoMarker.Get();
    if (own == nullptr || hitterMarker == nullptr || !moveToTarget) return;

    const bool fire = other->OnFire();
    const Earth* globe = op->earth.Get();
    // Taking the globe's rotation out of the hitter's world rotation gives an angle relative to
    // the globe, comparable with the marker's own local rotation even when the globe has turned.
    const glm::quat hitterRelative = globe != nullptr ? glm::inverse(globe->transform()->rotation()) *
                                                            hitterMarker->transform()->rotation()
                                                      : hitterMarker->transform()->localRotation();
    const glm::vec3 o = math::EulerAngles(hitterRelative);
    const glm::vec3 m = math::EulerAngles(own->transform()->localRotation());
    // Wrapping the difference takes the short way round: own 179 against the hitter's -179 gives
    // 358, which becomes -2.
    const glm::vec2 d(CenterAngle(m.x - o.x), CenterAngle(m.y - o.y));

    const AIDef& ai = Tuning();
    float delta = fire ? ai.ejectionDeltaAngleFire : ai.ejectionDeltaAngle;
    float speed = fire ? ai.ejectionSpeedFire : ai.ejectionSpeed;
    if (CurrentABFeatures().IsFeatureActive(ABFeatures::EJECTION_STRONGER)) {
        // Distance and speed grow by the same factor, so their ratio is unchanged.
        delta *= ai.ejectionMultiplierForABTest;
        speed *= ai.ejectionMultiplierForABTest;
    }

    moveToTarget->moveSpeed = speed;
    const glm::vec2 from(m.x, m.y);
    const float length = glm::length(d);
    // Dividing by the length makes the push delta degrees long however close the two were: d = (3,
    // 4) with a delta of 10 adds (6, 8). When both stand on the same spot there is no direction,
    // and the target is the current position, which avoids a division by zero.
    moveToTarget->SetTargetAbs(length > 0.0f ? from + d / length * delta : from);
    moveToTarget->MoveToTarget();

    AIStateMachine.SetState(&AIS_STUNNED);
    own->SetPlayParticles(false);
    stunDuration = fire ? ai.stunDurationFire : ai.stunDuration;
    // Raised last, so handlers find the AI already stunned and its push under way.
    OnCancelTarget.Invoke();
}

void AI::StunnedUpdate() {
    if (AIStateMachine.GetCurrentStateDuration() <= stunDuration) return;
    gr::Opponent* op = opponent.Get();
    if (op != nullptr && op->marker) op->marker->SetPlayParticles(true);
    if (moveToTarget) {
        moveToTarget->moveSpeed = Tuning().moveSpeed;
        moveToTarget->SetTarget(currentTargetCoord, 0.1f);
        RegisterReachHandler();
        moveToTarget->MoveToTarget();
    }
    AIStateMachine.SetState(&AIS_MOVE);
}

void AI::Update() {
    AIStateMachine.Update();
}

}  // namespace gr
