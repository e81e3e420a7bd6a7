/*
 * Drives ParticleSystem with fixed time steps and compares particle counts, ages and positions
 * with values worked out by hand. All tests but the last build a quiet system through the fixture,
 * switch on the settings under test, start it with Play or Emit and call Simulate directly,
 * without ticking the scene. A particle emitted inside Simulate keeps age 0 for that frame and
 * ages from the next one, and the expected counts rest on that. The last test goes through
 * Scene::Tick instead, to cover playOnAwake.
 */
#include "platform/engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that emits only what a test asks for, with particles that outlive the test.
    ParticleSystem* MakeSystem(std::uint32_t seed = 7) {
        GameObject* go = scene.CreateObject("Fx");
        auto* ps = go->AddComponent<ParticleSystem>(seed);
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 100.0f;
        ps->duration = 100.0f;
        // Without a shape a particle starts at the emitter and heads along +Z, so tests can state
        // positions exactly.
        ps->shape.shapeType = ParticleSystemShapeType::None;
        return ps;
    }
    static void Run(ParticleSystem* ps, int frames, float dt) {
        for (int i = 0; i < frames; ++i) ps->Simulate(dt);
    }

    // Holds the objects of all systems a test makes; the raw pointers from MakeSystem are good
    // only while it lives.
    Scene scene;
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsWholeParticlesAndCarriesFractions) {
    struct Case {
        float rate, dt;
        int frames, expected;
    };
    // expected = floor(rate * frames * dt), chosen away from whole numbers.
    const std::vector<Case> cases = {
        {10, 0.05f, 25, 12},
        {3, 0.1f, 15, 4},
        {100, 1.0f / 60.0f, 40, 66},
        {0.5f, 0.25f, 9, 1},
        {0, 0.1f, 50, 0},
        // 0.7f is a hair below 0.7: the seventh particle is still due in that frame.
        {10, 0.7f, 1, 7},
    };
    for (const auto& c : cases) {
        // A new system for each case, so no fraction is left over from the one before. At 100 per
        // second and 1/60 s a frame is due 1.67 particles: dropping the fraction would give 40
        // after 40 frames, carrying it gives 66.
        ParticleSystem* ps = MakeSystem();
        ps->rateOverTime = c.rate;
        ps->Play();
        Run(ps, c.frames, c.dt);
        EXPECT_EQ(c.expected, ps->particleCount()) << "rate " << c.rate << " dt " << c.dt << " x" << c.frames;
    }
}

// The emission share thins the rate, the bursts and direct emits alike, carrying fractions, and 1 puts
// back every particle.
TEST_F(ParticleSystemTest, EmissionShareThinsEveryWayOfEmitting) {
    struct Case {
        float share;
        int fromRate;    // 30 per second for 2 s
        int fromBursts;  // a burst of 4 and one of 30
        int fromEmits;   // 9 single emits
    };
    // For a share of 1/3: 60 / 3 = 20 from the rate, 34 / 3 = 11.3 cut to 11 from the bursts, 9 /
    // 3 = 3 from the emits.
    const Case cases[] = {{1.0f, 60, 34, 9}, {1.0f / 3.0f, 20, 11, 3}, {0.5f, 30, 17, 4}, {0.0f, 0, 0, 0}};
    for (const Case& c : cases) {
        // The share is static and so applies to all three systems below; it must be set before
        // they emit.
        ParticleSystem::SetEmissionShare(c.share);
        ParticleSystem* rate = MakeSystem();
        rate->rateOverTime = 30.0f;
        rate->Play();
        Run(rate, 20, 0.1f);
        EXPECT_EQ(rate->particleCount(), c.fromRate) << c.share;
        ParticleSystem* bursts = MakeSystem();
        bursts->bursts = {{0.0f, 4}, {0.5f, 30}};
        bursts->Play();
        Run(bursts, 10, 0.1f);
        EXPECT_EQ(bursts->particleCount(), c.fromBursts) << c.share;
        ParticleSystem* emits = MakeSystem();
        // Each call asks for one particle, so a share below 1 would yield nothing at all if the
        // fraction were not kept from call to call. Emit needs no Play first.
        for (int i = 0; i < 9; ++i) emits->Emit(ParticleEmitParams{}, 1);
        EXPECT_EQ(emits->particleCount(), c.fromEmits) << c.share;
    }
    // The share outlives the fixture, so it is put back for the tests that follow. The checks
    // above are EXPECTs, which do not return early, so a failure still reaches this line.
    ParticleSystem::SetEmissionShare(1.0f);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleOfALoopingSystem) {
    ParticleSystem* ps = MakeSystem();
    ps->duration = 2.0f;
    ps->bursts = {{0.0f, 5}, {1.0f, 3}};
    ps->Play();
    // Cumulative frames and the total expected by then. The bursts are due at 0, 1, 2, 3 and 4 s,
    // adding 5, 3, 5, 3 and 5. Apart from the first, the checkpoints lie half a second from a
    // burst, so rounding in the summed steps does not matter.
    const std::vector<std::pair<int, int>> framesToCount = {{1, 5},   {5, 5},   {15, 8},
                                                            {25, 13}, {35, 16}, {45, 21}};
    int frame = 0;
    for (auto [until, expected] : framesToCount) {
        // Only the frames since the last checkpoint are run, as the system keeps its clock between
        // them.
        Run(ps, until - frame, 0.1f);
        frame = until;
        EXPECT_EQ(expected, ps->particleCount()) << "after frame " << frame;
    }
}

TEST_F(ParticleSystemTest, BurstOnAFrameBoundaryFiresOnce) {
    ParticleSystem* ps = MakeSystem();
    // 0.25 and 0.5 are exact in binary, so the clock lands on the burst time itself. A time window
    // that included both of its ends would fire the burst in frame 2 and again in frame 3, giving
    // 6.
    ps->bursts = {{0.5f, 3}};
    ps->Play();
    Run(ps, 2, 0.25f);  // the frame ends exactly at 0.5
    Run(ps, 2, 0.25f);
    EXPECT_EQ(3, ps->particleCount());
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAtItsDurationAndStopsPlayingWhenEmpty) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 2.0f;
    // Halfway between two frame times, so rounding cannot shift a death by a frame.
    ps->startLifetime = 2.55f;
    ps->bursts = {{0.0f, 5}};
    ps->rateOverTime = 10.0f;
    ps->Play();
    Run(ps, 25, 0.1f);  // 2.5 s: 5 from the burst + 20 from the rate, nothing after 2 s
    // Emission ends with the duration, but the system counts as playing until its last particle is
    // gone.
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(25, ps->particleCount());
    // The particle emitted in frame j dies in frame j + 26 (age 2.6 >= 2.55); the burst came in frame 1.
    Run(ps, 5, 0.1f);
    // After frame 30 the particles of frames 1 to 4 are dead: 5 from the burst and 4 from the
    // rate, which leaves 25 - 9 = 16.
    EXPECT_EQ(16, ps->particleCount());
    EXPECT_TRUE(ps->IsPlaying());
    Run(ps, 15, 0.1f);
    // After frame 45 the particles of frames 1 to 19 are dead; only the one from frame 20 is left,
    // and it dies in frame 46.
    EXPECT_EQ(1, ps->particleCount());
    EXPECT_TRUE(ps->IsPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(0, ps->particleCount());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 10.0f;
    ps->startLifetime = 0.55f;
    ps->Play();
    // One particle per 0.1 s frame, each living while 0.55 - 0.1k > 0: ages 0 ... 0.5, six at a time.
    Run(ps, 20, 0.1f);
    EXPECT_EQ(6, ps->particleCount());
    float oldest = 0.0f;
    for (const Particle& p : ps->particles()) oldest = std::max(oldest, p.age());
    EXPECT_NEAR(0.5f, oldest, 1e-4f);

    ParticleSystem* single = MakeSystem();
    single->startLifetime = 0.35f;
    single->Emit(1);
    // A particle emitted between frames is aged by the very next Simulate, so three frames leave
    // 0.35 - 0.3 = 0.05 s.
    Run(single, 3, 0.1f);
    EXPECT_EQ(1, single->particleCount());
    EXPECT_NEAR(0.05f, single->particles()[0].remainingLifetime, 1e-5f);
    single->Simulate(0.1f);
    EXPECT_EQ(0, single->particleCount());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 10.0f;
    ps->startLifetime = 1.05f;
    ps->Play();
    Run(ps, 5, 0.1f);
    // The counts below all start from these five, so the test ends here if they are wrong.
    ASSERT_EQ(5, ps->particleCount());

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    // Ages at the stop were 0.4 ... 0; each dies on reaching 1.05 s.
    Run(ps, 3, 0.1f);
    EXPECT_EQ(5, ps->particleCount());  // nothing new, nothing expired yet
    Run(ps, 4, 0.1f);
    EXPECT_EQ(4, ps->particleCount());  // the oldest reached 1.1 s
    Run(ps, 3, 0.1f);
    // Ten frames after the stop the ages would be 1.4, 1.3, 1.2, 1.1 and 1.0; only the last is
    // under 1.05.
    EXPECT_EQ(1, ps->particleCount());
    ps->Simulate(0.1f);
    EXPECT_EQ(0, ps->particleCount());

    ps->Play();
    Run(ps, 5, 0.1f);
    ps->Clear();
    EXPECT_EQ(0, ps->particleCount());
    EXPECT_TRUE(ps->IsPlaying());  // Clear does not stop
    Run(ps, 3, 0.1f);
    EXPECT_EQ(3, ps->particleCount());
    // With true, Stop also removes the living particles at once instead of letting them run out.
    ps->Stop(true);
    EXPECT_EQ(0, ps->particleCount());
}

TEST_F(ParticleSystemTest, PlayRestartsTheCycleSoBurstsFireAgain) {
    ParticleSystem* ps = MakeSystem();
    ps->bursts = {{0.0f, 4}};
    ps->Play();
    ps->Simulate(0.1f);
    ps->Play();  // already emitting: no restart
    ps->Simulate(0.1f);
    EXPECT_EQ(4, ps->particleCount());
    // Stop leaves the first 4 particles alive, so the 8 below is those plus a second burst. A Play
    // without the Stop changed nothing, as the 4 above shows.
    ps->Stop();
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(8, ps->particleCount());
}

TEST_F(ParticleSystemTest, NeverExceedsMaxParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 20;
    // The burst alone is over the limit and is cut to 20. With a lifetime of 100 s no place comes
    // free, so neither the rate, at 100 per frame, nor the direct Emit can add more.
    ps->bursts = {{0.0f, 50}};
    ps->rateOverTime = 1000.0f;
    ps->Play();
    Run(ps, 10, 0.1f);
    EXPECT_EQ(20, ps->particleCount());
    ps->Emit(5);
    EXPECT_EQ(20, ps->particleCount());
}

TEST_F(ParticleSystemTest, ParticlesMoveWithTheirVelocityAndGravity) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = 2.0f;
    ps->gravity = {0.0f, -10.0f, 0.0f};
    ps->Emit(1);
    ASSERT_EQ(1, ps->particleCount());
    EXPECT_EQ(glm::vec3(0, 0, 2), ps->particles()[0].velocity);  // point shape: straight along +Z
    // Each step: velocity += g dt, then position += velocity dt.
    ps->Simulate(0.1f);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(-1.0f, p.velocity.y, 1e-5f);
    EXPECT_NEAR(-0.1f, p.position.y, 1e-5f);
    EXPECT_NEAR(0.2f, p.position.z, 1e-5f);
    ps->Simulate(0.1f);
    // The second step brings the velocity to -2, so y = -0.1 - 0.2 = -0.3. Moving before
    // accelerating would give 0 and then -0.1, so these numbers fix the order of the two updates.
    EXPECT_NEAR(-0.3f, ps->particles()[0].position.y, 1e-5f);
    EXPECT_NEAR(0.4f, ps->particles()[0].position.z, 1e-5f);
}

TEST_F(ParticleSystemTest, WorldSpaceTakesTheEmitterPoseLocalSpaceDoesNot) {
    struct Case {
        ParticleSystemSimulationSpace space;
        glm::vec3 position, velocity;
    };
    const std::vector<Case> cases = {
        {ParticleSystemSimulationSpace::World, {13, 0, 0}, {3, 0, 0}},  // Ry(90): local +Z is world +X
        {ParticleSystemSimulationSpace::Local, {0, 0, 3}, {0, 0, 3}},
    };
    for (const auto& c : cases) {
        ParticleSystem* ps = MakeSystem();
        // The pose is set before the particle is emitted. In world space it starts at x = 10 and
        // moves 3 in one second, to 13; in local space its numbers stay relative to the emitter
        // and ignore the pose.
        ps->transform()->SetPosition({10, 0, 0});
        ps->transform()->SetRotation(math::Ry(90));
        ps->startSpeed = 3.0f;
        ps->simulationSpace = c.space;
        ps->Emit(1);
        ps->Simulate(1.0f);
        const Particle& p = ps->particles()[0];
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.position[i], p.position[i], 1e-4f);
            EXPECT_NEAR(c.velocity[i], p.velocity[i], 1e-4f);
        }
    }
}

TEST_F(ParticleSystemTest, ShapesBoundWhereParticlesStartAndWhereTheyHead) {
    ParticleSystem* cone = MakeSystem();
    // Type, radius and angle in degrees. With radius 1 the tilt is simply 30 times the distance
    // from the axis: a particle at r = 0.5 leans by 15 degrees.
    cone->shape = {ParticleSystemShapeType::Cone, 1.0f, 30.0f};
    cone->startSpeed = 1.0f;
    cone->Emit(500);
    float widest = 0.0f;
    for (const Particle& p : cone->particles()) {
        const float r = glm::length(glm::vec2(p.position.x, p.position.y));
        EXPECT_LE(r, 1.0f + 1e-5f);
        EXPECT_EQ(0.0f, p.position.z);
        const float tilt = math::Angle(math::kForward, p.velocity);
        EXPECT_NEAR(30.0f * r, tilt, 1e-2f);  // rim particles tilt by the full angle
        EXPECT_NEAR(1.0f, glm::length(p.velocity), 1e-5f);
        widest = std::max(widest, r);
    }
    EXPECT_GT(widest, 0.9f);  // the disc is actually covered

    ParticleSystem* sphere = MakeSystem();
    sphere->shape = {ParticleSystemShapeType::Sphere, 2.0f, 0.0f};
    sphere->Emit(500);
    glm::vec3 mean(0.0f);
    // Counts particles within half the radius. If the distance from the centre were drawn evenly,
    // about 250 of 500 would land there, far above the upper bound below.
    int innerHalf = 0;
    for (const Particle& p : sphere->particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
        innerHalf += glm::length(p.position) < 1.0f ? 1 : 0;
        EXPECT_LT(math::Angle(p.position, p.velocity), 0.05f);  // outward
        // Dividing by 500 assumes that Emit(500) was carried out in full. Velocities spread evenly
        // nearly cancel, leaving a length of about 0.04, whereas a single hemisphere would leave
        // about 0.5.
        mean += glm::normalize(p.velocity) / 500.0f;
    }
    EXPECT_LT(glm::length(mean), 0.15f);  // all directions, not one side
    // Uniform over the volume: an eighth of the particles within half the radius (62 of 500).
    EXPECT_GT(innerHalf, 30);
    EXPECT_LT(innerHalf, 100);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesDifferentSeedDifferent) {
    auto emitWith = [&](std::uint32_t seed) {
        ParticleSystem* ps = MakeSystem(seed);
        ps->shape = {ParticleSystemShapeType::Sphere, 1.0f, 0.0f};
        ps->Emit(20);
        // Copies the particles out, so the three runs can be compared side by side. All else is
        // set alike, which leaves the seed as the only difference.
        return std::vector<Particle>(ps->particles().begin(), ps->particles().end());
    };
    const auto a = emitWith(11), b = emitWith(11), c = emitWith(12);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

TEST_F(ParticleSystemTest, EmitParamsReplaceTheStartValues) {
    ParticleSystem* ps = MakeSystem();
    ps->startColor = {1, 0, 0, 1};
    ParticleEmitParams params;
    params.position = glm::vec3(1, 2, 3);
    params.velocity = glm::vec3(0);
    params.rotation3D = glm::vec3(0, 90, 0);
    params.startLifetime = 0.5f;
    // Particles are stored in the order they were emitted: 0 and 1 take the params, while 2, from
    // the plain Emit, shows that the params last for one call only.
    ps->Emit(params, 2);
    ps->Emit(1);
    ASSERT_EQ(3, ps->particleCount());
    const Particle& p = ps->particles()[0];
    EXPECT_EQ(glm::vec3(1, 2, 3), p.position);
    EXPECT_EQ(glm::vec3(0, 90, 0), p.rotation3D);
    EXPECT_EQ(0.5f, p.remainingLifetime);
    EXPECT_EQ(glm::vec4(1, 0, 0, 1), p.startColor);  // not given: the system's
    EXPECT_EQ(100.0f, ps->particles()[2].startLifetime);
}

TEST_F(ParticleSystemTest, NoReallocationOnceWarm) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 64;
    ps->rateOverTime = 60.0f;
    ps->startLifetime = 0.5f;
    ps->Play();
    ps->Simulate(0.1f);
    // Taken with about 6 particles alive. The steady state is near 60 * 0.5 = 30, so the storage
    // must already have room for that growth.
    const Particle* storage = ps->particles().data();
    for (int i = 0; i < 600; ++i) {
        ps->Simulate(1.0f / 60.0f);
        ASSERT_EQ(storage, ps->particles().data()) << "frame " << i;
    }
    // Guards against passing with a pool that hardly fills.
    EXPECT_GT(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAtTheFirstUpdateAndAgainWhenReactivated) {
    GameObject* go = scene.CreateObject("Fx");
    auto* autoPlay = go->AddComponent<ParticleSystem>(1u);
    autoPlay->rateOverTime = 10.0f;
    auto* manual = go->AddComponent<ParticleSystem>(2u);
    manual->playOnAwake = false;  // set by the builder after AddComponent: still honoured
    scene.Tick(0.25f);
    EXPECT_TRUE(autoPlay->IsPlaying());
    // The first tick both starts the system and simulates it: 10 * 0.25 = 2.5, so 2 whole
    // particles.
    EXPECT_EQ(2, autoPlay->particleCount());
    EXPECT_FALSE(manual->IsPlaying());

    // Stopped by hand first, so that playing again below can only come from the reactivation.
    autoPlay->Stop(true);
    go->SetActive(false);
    scene.Tick(0.25f);
    EXPECT_FALSE(autoPlay->IsPlaying());
    go->SetActive(true);
    scene.Tick(0.25f);
    EXPECT_TRUE(autoPlay->IsPlaying());
    EXPECT_FALSE(manual->IsPlaying());
}

}  // namespace
}  // namespace gr
