/*
 * Runs a particle emitter frame by frame. Update settles a pending automatic start, then Simulate
 * ages, removes and moves the live particles before it advances the emission clock. EmitBetween
 * turns each stretch of that clock into a particle count from the rate and the bursts; Emit thins
 * the count and adds particles through EmitOne up to maxParticles. emitCarry and shareCarry hold
 * the fractions of particles left over between calls, so low rates and small shares still add up.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

namespace {
// A shorter cycle would make a long frame spin through thousands of cycles.
constexpr float kMinDuration = 0.01f;
}  // namespace

// The instance id is unique, so systems created without a seed each start from a different one.
ParticleSystem::ParticleSystem() : rng(static_cast<std::uint32_t>(GetInstanceID())) {}

ParticleSystem::ParticleSystem(std::uint32_t randomSeed) : rng(randomSeed) {}

void ParticleSystem::Play() {
    // An explicit Play or Stop before the first Update replaces the automatic start.
    autoPlayPending = false;
    // Playing again in mid-cycle changes nothing. Once emission has ended, Play restarts the clock
    // and keeps the particles still alive.
    if (emitting) return;
    cycleTime = 0.0;
    emitCarry = 0.0;
    shareCarry = 0.0;
    playing = true;
    emitting = true;
    live.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Stop(bool clear) {
    autoPlayPending = false;
    playing = false;
    emitting = false;
    if (clear) live.clear();
}

void ParticleSystem::Clear() {
    live.clear();
}

void ParticleSystem::SetEmissionShare(float share) {
    emissionShare = std::clamp(share, 0.0f, 1.0f);
}

int ParticleSystem::Thinned(int count) {
    if (emissionShare >= 1.0f || count <= 0) return count;
    // With a share of 0.25, four calls for one particle bring the carry to 0.25, 0.5, 0.75 and 1,
    // so the fourth emits it. Rounding each call by itself would emit none.
    shareCarry += static_cast<double>(count) * emissionShare;
    const double whole = std::floor(shareCarry + 1e-6);
    shareCarry -= whole;
    return static_cast<int>(whole);
}

void ParticleSystem::Emit(int count) {
    count = Thinned(count);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    count = Thinned(count);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    Particle p;
    const bool ownPosition = params && params->position;
    const bool ownVelocity = params && params->velocity;
    // When the caller gives both position and velocity, the shape is skipped and no random numbers
    // are drawn for it.
    if (!ownPosition || !ownVelocity) {
        glm::vec3 position(0.0f), direction = math::kForward;
        switch (shape.shapeType) {
            case ParticleSystemShapeType::None:
                break;
            case ParticleSystemShapeType::Sphere: {
                // The same direction serves as offset and heading, so particles fly straight out
                // from the centre.
                direction = rng.OnUnitSphere();
                // Cube root: uniform over the ball's volume, not bunched at its centre.
                position = direction * (shape.radius * std::cbrt(rng.Value()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                const float around = rng.Range(0.0f, 360.0f) * math::kDeg2Rad;
                const float s = std::sqrt(rng.Value());  // uniform over the base disc
                const glm::vec3 radial(std::cos(around), std::sin(around), 0.0f);
                position = radial * (shape.radius * s);
                // Particles from the rim leave at the full angle, those from the centre straight ahead.
                const float tilt = shape.angle * s * math::kDeg2Rad;
                direction = radial * std::sin(tilt) + math::kForward * std::cos(tilt);
                break;
            }
        }
        // Applied once at birth, so in World space later movement of the transform does not drag
        // the particle along. Positions and velocities from params are stored as given, without
        // this conversion.
        if (simulationSpace == ParticleSystemSimulationSpace::World) {
            position = transform()->TransformPoint(position);
            direction = transform()->TransformDirection(direction);
        }
        p.position = position;
        p.velocity = direction * startSpeed;
    }
    if (ownPosition) p.position = *params->position;
    if (ownVelocity) p.velocity = *params->velocity;
    p.rotation3D = params && params->rotation3D ? *params->rotation3D : glm::vec3(0.0f);
    p.startColor = params && params->startColor ? *params->startColor : startColor;
    p.startSize = params && params->startSize ? *params->startSize : startSize;
    p.startLifetime = params && params->startLifetime ? *params->startLifetime : startLifetime;
    p.remainingLifetime = p.startLifetime;
    live.push_back(p);
}

void ParticleSystem::EmitBetween(double from, double to) {
    emitCarry += std::max(0.0f, rateOverTime) * (to - from);
    // The tolerance keeps a particle that is due from slipping a frame on rounding (10/s at 0.7 s is 7).
    const double whole = std::floor(emitCarry + 1e-6);
    emitCarry -= whole;
    // Limited before the cast, because a huge rate could exceed what an int holds. The surplus is
    // dropped, not carried over.
    int count = static_cast<int>(std::min(whole, static_cast<double>(std::max(0, maxParticles))));
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) count += std::max(0, burst.count);
    Emit(count);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) return;

    // Existing particles are handled before emission, so new ones are first aged and moved in the
    // next call.
    for (Particle& p : live) p.remainingLifetime -= dt;
    std::erase_if(live, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    for (Particle& p : live) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }

    const double cycle = std::max(duration, kMinDuration);
    double remaining = dt;
    // A step may cross the end of a cycle: with duration 1, cycleTime 0.9 and a dt of 0.3, a
    // looping system emits for 0.9 to 1, then for 0 to 0.2.
    while (emitting && remaining > 0.0) {
        const double toEnd = cycle - cycleTime;
        if (remaining < toEnd) {
            EmitBetween(cycleTime, cycleTime + remaining);
            cycleTime += remaining;
            break;
        }
        EmitBetween(cycleTime, cycle);
        remaining -= toEnd;
        if (looping) {
            cycleTime = 0.0;
        } else {
            cycleTime = cycle;
            emitting = false;
        }
    }

    // A system that does not loop counts as playing until its last particle has died.
    if (playing && !emitting && live.empty()) playing = false;
}

void ParticleSystem::OnEnable() {
    autoPlayPending = true;
}

void ParticleSystem::Update() {
    // Deferred to the first Update so that a builder can still turn playOnAwake off after AddComponent.
    if (autoPlayPending) {
        autoPlayPending = false;
        if (playOnAwake) Play();
    }
    Simulate(Time::deltaTime());
}

}  // namespace gr
