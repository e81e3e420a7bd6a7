/*
 * Lays a trail by emitting single particles as the followed object moves, with distances measured
 * in the trail's own frame. Start puts the transform into that frame, so it has to run before the
 * first fixed step. FixedUpdate decides when to emit; AddParticle emits and stores the spot in
 * lastEmitPosition, which the next step measures against.
 */
#include "actors/globe/ParticlesWorldLocal.h"

#include <glm/geometric.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace gr {

void ParticlesWorldLocal::Start() {
    if (ParticleSystem* ps = particleSystem.Get()) ps->simulationSpace = ParticleSystemSimulationSpace::Local;
    // The trail's frame is the globe's: particles then stay on the spot where they were emitted.
    Transform* t = transform();
    // The old pose need not survive the move, because the next two lines overwrite position,
    // rotation and scale.
    if (Transform* reparent = objToReparent.Get()) t->SetParent(reparent->parent(), false);
    t->SetLocalPositionAndRotation(glm::vec3(0.0f), math::Identity());
    t->SetLocalScale(glm::vec3(1.0f));
}

void ParticlesWorldLocal::FixedUpdate() {
    if (!playing) return;
    Transform* follow = objToFollow.Get();
    if (!follow) return;
    const glm::vec3 p = transform()->InverseTransformPoint(follow->position());
    // lastEmitPosition starts at the frame's origin, so the first particle appears once the object
    // is more than delta from the centre.
    if (glm::distance(p, lastEmitPosition) > delta) AddParticle(p);
}

void ParticlesWorldLocal::AddParticle(glm::vec3 localPos) {
    Transform* t = transform();
    glm::quat rotation = math::Identity();
    if (Transform* follow = objToFollow.Get()) {
        const glm::quat parentRotation = t->parent() ? t->parent()->rotation() : math::Identity();
        // LookRotation gives a world rotation; the parent's inverse brings it into the local frame
        // the particles live in. Without it the globe's turn would count twice.
        rotation = glm::inverse(parentRotation) *
                   math::LookRotation(follow->position() - t->position(), follow->forward());
    }
    if (ParticleSystem* ps = particleSystem.Get()) {
        ParticleEmitParams params;
        params.position = localPos;
        params.rotation3D = math::EulerAngles(rotation);
        ps->Emit(params, 1);
    }
    if (Transform* d = debug.Get()) d->SetLocalPositionAndRotation(localPos, rotation);
    lastEmitPosition = localPos;
}

void ParticlesWorldLocal::SetColor(glm::vec4 color) {
    if (ParticleSystem* ps = particleSystem.Get()) ps->startColor = color;
}

void ParticlesWorldLocal::Reset() {
    ParticleSystem* ps = particleSystem.Get();
    if (!ps) return;
    // A particle with 5 s left keeps 1 s, and a second call would cut that to 0.2 s.
    // lastEmitPosition is untouched, so the spacing carries on.
    for (Particle& p : ps->particles()) p.remainingLifetime *= 0.2f;
}

}  // namespace gr
