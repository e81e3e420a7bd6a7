#pragma once

// The game's own seedable random generator.
//
// Every random draw of the game goes through this class, never through std:: distributions: the C++ standard
// leaves those implementation-defined, and the native build (libstdc++) and the web build (libc++) must give
// the same sequence for the same seed. The core is PCG32 (64-bit LCG state, XSH-RR output); ranges are mapped
// with unbiased rejection, so every operation below is fully defined by the seed.
//
// Two kinds of generators:
// - seeded: `Random r(seed);` gives the same sequence for the same seed, on every build;
// - clock-seeded: `Random r;` or `Random::FromClock()`. Headless runs and tests make these reproducible with
//   `Random::SetClockSeedOverride(seed)`: each clock generator created afterwards gets the next seed derived
//   from it (first, second, ... generator: always the same seeds).
//
// `Random::Shared()` is the engine's shared generator for everything that is not level content (it is
// clock-seeded on first use); `Random::SeedShared(seed)` makes it reproducible.
//
// Operations that take a range never consume a number when the range is empty (max <= min).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gr {

class Random {
public:
    static constexpr int kMaxNext = 0x7FFFFFFE;  // Next() is in 0 ... kMaxNext
    static constexpr std::size_t kStateSize = 16;

    // Clock-seeded (see SetClockSeedOverride).
    Random();
    explicit Random(std::uint32_t seed);

    static Random FromClock();
    // With a value, clock generators become deterministic: the n-th one created after this call gets a seed
    // derived from (seed, n). std::nullopt goes back to the real clock.
    static void SetClockSeedOverride(std::optional<std::uint32_t> seed);
    // The seed the next clock generator would get, consuming it.
    static std::uint32_t NextClockSeed();

    // ---- Generator operations -----------------------------------------------------------------------
    // Uniform integer in 0 ... 2^31 - 2.
    int Next();
    // Uniform integer with min <= value < max; min (and no number consumed) when max <= min.
    int Next(int min, int max);
    // Uniform double in [0, 1), 53 bits.
    double NextDouble();
    // Raw 32 bits: the generator's step.
    std::uint32_t NextUInt();

    // ---- Full state -------------------------------------------------------------------------------------
    // kStateSize bytes, little-endian; FromState continues the exact sequence. FromState refuses a buffer of
    // the wrong size or one that no generator can be in.
    std::vector<std::uint8_t> SaveState() const;
    static std::optional<Random> FromState(std::span<const std::uint8_t> bytes);

    bool operator==(const Random&) const = default;

    // ---- The engine's shared generator ------------------------------------------------------------------
    static Random& Shared();
    static void SeedShared(std::uint32_t seed);

    // ---- Engine-style helpers (on any generator, usually Shared()) ----------------------------------
    // min <= value < maxExclusive; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Between min and maxInclusive, both included (either order).
    float Range(float min, float maxInclusive);
    // In [0, 1], both included.
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();

private:
    // Uniform in [0, bound), bound > 0.
    std::uint32_t Bounded(std::uint32_t bound);
    void SeedWith(std::uint64_t initState, std::uint64_t initSequence);

    std::uint64_t state = 0;
    std::uint64_t inc = 1;  // the stream; always odd
};

}  // namespace gr
