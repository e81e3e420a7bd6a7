/*
 * Copies one special colour of the current ambiance onto a particle system's start colour, once at
 * start and again on each change event. A missing controller, ambiance, particle system or colour
 * leaves the start colour as it was.
 */
#include "meta/ambiances/AmbiantParticleColor.h"

#include "meta/ambiances/AmbianceController.h"
#include "platform/engine/ParticleSystem.h"

namespace gr {

void AmbiantParticleColor::Start() {
    if (!particles) particles = GetComponent<ParticleSystem>();
    if (AmbianceController* controller = AmbianceController::Instance()) {
        changeSub = controller->OnAmbianceChange.Subscribe([this] { OnAmbianceChange(); });
        // The event reports later changes only, so the ambiance already current is applied by
        // hand.
        OnAmbianceChange();
    }
}

void AmbiantParticleColor::OnAmbianceChange() {
    const AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbiance() : nullptr;
    ParticleSystem* system = particles.Get();
    if (ambiance == nullptr || system == nullptr) return;
    // The ambiance asked for, not its fire variant: the particles keep the level's own tone.
    if (const SpecialColorDef* sc = ambiance->GetSpecialColor(id)) system->startColor = sc->color;
}

}  // namespace gr
