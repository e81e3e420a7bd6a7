/*
 * Keeps a marker's place on the globe as an orientation alone, in one of two modes. Pinned, it
 * holds a fixed local rotation and the parent globe carries it; floating, Update rewrites that
 * rotation every frame to cancel the globe's turn. Pinning again therefore freezes the spot it
 * then covers. Visibility is separate: it toggles the visual child, and a timed hide runs as a
 * routine that later shows can stop.
 */
#include "actors/globe/GeoTargetMarker.h"

#include <utility>

#include "actors/globe/Earth.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/globe/TrailRendererLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "toolkit/pooling/FX.h"

namespace gr {

void GeoTargetMarker::SetupDef(GeoTargetDefPtr targetDef) {
    def = std::move(targetDef);
    if (def) Setup(def->coordinates);
}

void GeoTargetMarker::Setup(glm::vec2 coord) {
    transform()->SetLocalRotation(GeoMath::MarkerRotation(coord));
}

void GeoTargetMarker::PinToEarth(Earth* globe) {
    earth = globe;
    if (globe) transform()->SetParent(globe->transform(), true);
    floating = false;
}

void GeoTargetMarker::UnPin(Earth* globe) {
    // The marker stays where it is in the hierarchy; a marker never pinned still learns which globe to
    // float over.
    if (!earth) earth = globe;
    floating = true;
}

glm::vec2 GeoTargetMarker::GetCoord() const {
    return GeoMath::CoordFromRotation(transform()->localRotation());
}

void GeoTargetMarker::SetVisible(bool visible) {
    GameObject* v = visual.Get();
    // Leaving early when nothing changes keeps a repeated show from replaying the effect.
    if (!v || v->activeSelf() == visible) return;
    if (visible && !appearFx.empty()) FX::TryPlayInstance(appearFx, v->transform(), transform()->parent());
    v->SetActive(visible);
}

bool GeoTargetMarker::IsVisible() const {
    GameObject* v = visual.Get();
    return v && v->activeSelf();
}

void GeoTargetMarker::ShowTemporary() {
    SetVisible(true);
    // A new temporary show restarts the clock rather than letting an older one hide it early.
    StopRoutine(temporaryShow);
    temporaryShow = StartRoutine(HideAfter(showDuration));
}

void GeoTargetMarker::ShowForEnd() {
    // Stops every routine on this marker, so a hide still waiting from ShowTemporary cannot fire
    // after this show.
    StopAllRoutines();
    SetVisible(true);
}

Routine GeoTargetMarker::HideAfter(float seconds) {
    co_await Wait::Seconds(seconds);
    SetVisible(false);
}

void GeoTargetMarker::SetPlayParticles(bool play) {
    if (ParticlesWorldLocal* p = particles.Get()) p->SetPlaying(play);
}

void GeoTargetMarker::Reset() {
    if (TrailRendererLocal* t = trailRenderer.Get()) t->Reset();
    if (ParticlesWorldLocal* p = particles.Get()) p->Reset();
}

float GeoTargetMarker::DistanceTo(const GeoTargetMarker& other) const {
    // World rotations let a floating marker be compared with a pinned one; 90 degrees apart comes
    // to about 10,008 km.
    return GeoMath::DistanceKm(transform()->rotation(), other.transform()->rotation());
}

void GeoTargetMarker::Update() {
    if (!floating) return;
    // Under a globe turned 30 degrees about Y the local rotation becomes -30, leaving the marker's
    // world rotation at identity.
    if (Earth* globe = earth.Get())
        transform()->SetLocalRotation(glm::inverse(globe->transform()->rotation()));
}

void GeoTargetMarker::OnDestroy() {
    // Both live outside the marker, in the globe's frame.
    if (TrailRendererLocal* t = trailRenderer.Get()) Object::Destroy(t->gameObject());
    if (ParticlesWorldLocal* p = particles.Get()) Object::Destroy(p->gameObject());
}

}  // namespace gr
