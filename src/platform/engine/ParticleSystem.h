#pragma once

// ParticleSystem: emission settings as plain data and a CPU simulation; the renderer only draws
// `particles()`.
//
//   auto* ps = go->AddComponent<ParticleSystem>();
//   ps->rateOverTime = 20.0f;
//   ps->bursts.push_back({0.0f, 30});
//   ps->startColor = def.color;
//   ps->Play();                       // or playOnAwake: plays at its first Update after being enabled
//
// Each Update (or Simulate(dt) from a test) does, in this order:
//   1. ages every live particle by dt and removes those whose remaining lifetime reached 0;
//   2. moves the survivors: velocity += gravity * dt, position += velocity * dt;
//   3. while emitting, advances the playback clock and emits the new particles at age 0: rateOverTime per
//      second (fractions carry over between frames) and each burst whose time in the cycle, in
//      [0, duration), falls in the span just played. At `duration` a looping system starts a new cycle (its
//      bursts fire again); a one-shot stops emitting and stops playing once its last particle is gone.
// Emission never exceeds maxParticles live particles; extra particles are dropped.
//
// SetEmissionShare thins every system at once (reduced motion asks for fewer particles): of what the rate,
// the bursts and Emit ask for, only that share is emitted, the fractions carried from one call to the
// next, so a share of 1/3 keeps every third trail particle and a third of each burst.
//
// Spaces: with Local, particle positions and velocities are in the object's local frame (they move with it);
// with World they are in world space, placed from the object's pose when emitted. The emission shape is
// in the object's local frame: a cone opening along +Z (base disc of `radius` in the XY plane, edges tilted
// by `angle`), a sphere of `radius` emitting outward, or a point emitting along +Z.
//
// Randomness comes from the system's own gr::Random, seeded with the object's instance id unless a seed is
// given, so a run is reproducible on every build. Particles live in a flat vector reserved for maxParticles
// at Play: no allocation per frame.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"

namespace gr {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { None, Sphere, Cone };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

struct ParticleShape {
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle at its rim, degrees
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec3 rotation3D{0.0f};  // Euler angles in degrees (engine/Math.h order)
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;

    float age() const { return startLifetime - remainingLifetime; }
};

// Values for Emit that replace the system's start values; unset ones come from the system (and its shape).
struct ParticleEmitParams {
    std::optional<glm::vec3> position;  // simulation space
    std::optional<glm::vec3> velocity;  // simulation space
    std::optional<glm::vec3> rotation3D;
    std::optional<glm::vec4> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(std::uint32_t randomSeed);

    // ---- Main settings ------------------------------------------------------------------------------------
    float duration = 5.0f;  // one cycle, seconds
    bool looping = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec3 gravity{0.0f};  // acceleration in the simulation space, units per second squared
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;

    // ---- Emission and shape -------------------------------------------------------------------------------
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    // ---- Playback -----------------------------------------------------------------------------------------
    // Starts emitting from the beginning of a cycle; nothing if already emitting. Live particles are kept.
    void Play();
    // Stops emitting; live particles live out their lifetime, or vanish at once with clear.
    void Stop(bool clear = false);
    // Removes every live particle; playback goes on.
    void Clear();
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(live.size()); }
    // Playback clock within the current cycle, seconds.
    float time() const { return static_cast<float>(cycleTime); }

    // Emits now, at age 0, whether playing or not (within maxParticles).
    void Emit(int count);
    void Emit(const ParticleEmitParams& params, int count = 1);

    // Live particles, oldest first. Writable, so effects can cut lifetimes or recolour.
    std::span<Particle> particles() { return live; }
    std::span<const Particle> particles() const { return live; }

    // One step of dt seconds: what Update does with Time::deltaTime().
    void Simulate(float dt);

    void SetRandomSeed(std::uint32_t seed) { rng = Random(seed); }

    // Share of the asked-for particles every system emits, clamped to [0, 1]; 1 at start.
    static void SetEmissionShare(float share);
    static float EmissionShare() { return emissionShare; }

    void OnEnable() override;
    void Update() override;

private:
    void EmitOne(const ParticleEmitParams* params);
    // How many of `count` asked-for particles the emission share lets out now.
    int Thinned(int count);
    void EmitBetween(double from, double to);

    Random rng;
    std::vector<Particle> live;
    // Double precision: frame times summed over a cycle must land on whole particles and burst times.
    double cycleTime = 0.0;
    double emitCarry = 0.0;   // fraction of a particle owed by rateOverTime
    double shareCarry = 0.0;  // fraction of a particle owed under the emission share
    static inline float emissionShare = 1.0f;
    bool playing = false;
    bool emitting = false;
    bool autoPlayPending = false;
};

}  // namespace gr
