/*
 * Produces reproducible pseudo-random numbers from a 64-bit state and an odd increment. A 32-bit
 * seed, given or drawn from the clock, is spread by SplitMix64 and handed to SeedWith. From then
 * on NextUInt is the single step that advances the state, and the integer, float and vector
 * operations are built on it. How many steps an operation takes, and in what order, is therefore
 * part of the sequence: changing either shifts all later results for the same seed. The clock
 * seeds share a counter behind a mutex.
 */
#include "platform/engine/Random.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace gr {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

// SplitMix64: spreads a small seed over the 128 bits PCG wants, so nearby seeds give unrelated streams.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct ClockSeeds {
    std::mutex mutex;
    std::optional<std::uint32_t> overrideSeed;
    std::uint64_t counter = 0;
};

ClockSeeds& Seeds() {
    static ClockSeeds seeds;
    return seeds;
}

std::optional<Random>& SharedSlot() {
    static std::optional<Random> shared;
    return shared;
}

}  // namespace

Random::Random() : Random(NextClockSeed()) {}

Random::Random(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t initState = SplitMix64(x);
    // The second call continues from the x the first one advanced, so state and stream get
    // different values from one seed.
    const std::uint64_t initSequence = SplitMix64(x);
    SeedWith(initState, initSequence);
}

void Random::SeedWith(std::uint64_t initState, std::uint64_t initSequence) {
    state = 0;
    // The low bit is forced to 1 because the generator reaches its full period only with an odd
    // increment.
    inc = (initSequence << 1) | 1;
    // From state 0 this step leaves state equal to inc; initState is then added and a second step
    // mixes it in. Both outputs are discarded.
    NextUInt();
    state += initState;
    NextUInt();
}

Random Random::FromClock() {
    return Random(NextClockSeed());
}

void Random::SetClockSeedOverride(std::optional<std::uint32_t> seed) {
    ClockSeeds& seeds = Seeds();
    std::lock_guard lock(seeds.mutex);
    seeds.overrideSeed = seed;
    // Restarting the count makes the same override give the same series of seeds again.
    seeds.counter = 0;
}

std::uint32_t Random::NextClockSeed() {
    ClockSeeds& seeds = Seeds();
    std::lock_guard lock(seeds.mutex);
    const std::uint64_t n = seeds.counter++;
    std::uint64_t x;
    if (seeds.overrideSeed) {
        // The seed fills the high half and the counter the low half: seed 7 and the third
        // generator (n = 2) give (7 << 32) ^ 2.
        x = (static_cast<std::uint64_t>(*seeds.overrideSeed) << 32) ^ n;
    } else {
        // The only wall-clock read of the game: it seeds generators nobody asked to be reproducible. The
        // counter keeps two generators made in the same tick apart.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        x = static_cast<std::uint64_t>(ticks) ^ (n * 0xD1B54A32D192ED03ULL);
    }
    return static_cast<std::uint32_t>(SplitMix64(x) >> 32);
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state;
    state = old * kMultiplier + inc;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<std::uint32_t>(old >> 59);
    // The output is rotated right by the old state's top five bits. The & 31 matters when rot is
    // 0: a shift by 32 would be undefined, whereas a shift by 0 gives the value unchanged.
    return (xorShifted >> rot) | (xorShifted << ((32 - rot) & 31));
}

std::uint32_t Random::Bounded(std::uint32_t bound) {
    // Lemire's multiply-shift with rejection of the few low products that would bias the result.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, computed in 32 bits. For bound 6 it is 4, so products whose low
        // word is 0 to 3 are redrawn and each result 0 to 5 keeps equally many draws. The division
        // is skipped when low >= bound, since the threshold is always below bound.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::Next() {
    return static_cast<int>(Bounded(static_cast<std::uint32_t>(kMaxNext) + 1u));
}

int Random::Next(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int; the full int range gives
    // 4294967295, which still fits the unsigned span.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Bounded(span));
}

double Random::NextDouble() {
    // Takes two steps, high part first. The largest combined value is 2^53 - 1, so the result
    // stays below 1.
    const std::uint64_t high = NextUInt() >> 5;                                   // 27 bits
    const std::uint64_t low = NextUInt() >> 6;                                    // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);  // / 2^53
}

std::vector<std::uint8_t> Random::SaveState() const {
    std::vector<std::uint8_t> bytes(kStateSize);
    for (std::size_t i = 0; i < 8; ++i) {
        // Shifting rather than copying memory keeps the byte order the same on every machine:
        // state in bytes 0 to 7, inc in 8 to 15.
        bytes[i] = static_cast<std::uint8_t>(state >> (8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(inc >> (8 * i));
    }
    return bytes;
}

std::optional<Random> Random::FromState(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kStateSize) return std::nullopt;
    // Built with a fixed seed because the default constructor would use up a clock seed and shift
    // those of later generators.
    Random r(0u);
    r.state = 0;
    r.inc = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        r.state |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        r.inc |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    }
    if ((r.inc & 1) == 0) return std::nullopt;  // an even stream never comes out of SaveState
    return r;
}

Random& Random::Shared() {
    std::optional<Random>& shared = SharedSlot();
    // The first use takes a clock seed, so it counts as one of the generators under an override;
    // calling SeedShared beforehand avoids that.
    if (!shared) shared.emplace(FromClock());
    return *shared;
}

void Random::SeedShared(std::uint32_t seed) {
    SharedSlot().emplace(seed);
}

int Random::Range(int min, int maxExclusive) {
    return Next(min, maxExclusive);
}

float Random::Range(float min, float maxInclusive) {
    // The bounds may come reversed, but the clamp needs them sorted: from 5 to 2 with Value() at
    // 0.5 gives 3.5, held within 2 and 5.
    const float lo = std::fmin(min, maxInclusive);
    const float hi = std::fmax(min, maxInclusive);
    const float v = min + (maxInclusive - min) * Value();
    // Rounding of the product may step just outside the bounds.
    return std::fmin(std::fmax(v, lo), hi);
}

float Random::Value() {
    constexpr double kTop = 16777215.0;  // 2^24 - 1: every value is exact in a float, 1 included
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / kTop);
}

// Draws points in the enclosing cube until one lies in the ball, which keeps the density even.
// About half are rejected, so the number of steps used varies by call, three per try.
glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: the order of a call's arguments is up to the compiler.
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const float z = Value() * 2.0f - 1.0f;
        const glm::vec3 v(x, y, z);
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.0f) return v;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const float z = Value() * 2.0f - 1.0f;
        const glm::vec3 v(x, y, z);
        const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
        // Points too near the centre have no reliable direction.
        if (lengthSq > 1e-6f && lengthSq <= 1.0f) return v / std::sqrt(lengthSq);
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        const glm::vec2 v(x, y);
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

}  // namespace gr
