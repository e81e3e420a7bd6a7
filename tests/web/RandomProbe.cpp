// Prints a fixed mix of random draws for a few seeds, one draw per line.
//
// The same program is built natively and for node; random_same_on_web runs both and wants identical text.
// Level content and every headless replay rely on our generator and range mapping giving the same numbers
// with libstdc++ and with Emscripten's libc++, so each draw below goes through the game's own calls (never a
// std:: distribution). Floats are printed with their bit pattern as well, so a one-ulp difference shows.
//
// The table mixes the plain draws with the edges where a port could drift: the widest int ranges (64-bit
// arithmetic, rejection in the bounded draw), reversed and empty ranges (no number consumed), float mapping
// over small and huge spans, weighted pools with missing, zero, negative and saturating weights. Every
// line's text names its operation, so a difference is readable without this file.

#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Random.h"
#include "toolkit/random/RandomExtensions.h"
#include "toolkit/random/RandomPoolElement.h"
#include "toolkit/random/RandomPoolUtils.h"

namespace gr {
namespace {

std::string Format(const char* format, auto... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Emscripten 3.1.6's libc++ has no std::bit_cast.
template <typename Bits, typename T>
Bits BitsOf(T value) {
    static_assert(sizeof(Bits) == sizeof(T));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string Text(int value) {
    return Format("%d", value);
}
std::string Text(std::uint32_t value) {
    return Format("%" PRIu32, value);
}
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(float value) {
    return Format("%.9g [%08" PRIx32 "]", static_cast<double>(value), BitsOf<std::uint32_t>(value));
}
std::string Text(double value) {
    return Format("%.17g [%016" PRIx64 "]", value, BitsOf<std::uint64_t>(value));
}
std::string Text(glm::vec2 v) {
    return Text(v.x) + " " + Text(v.y);
}
std::string Text(glm::vec3 v) {
    return Text(v.x) + " " + Text(v.y) + " " + Text(v.z);
}

struct Draw {
    const char* name;
    std::function<std::string(Random&)> run;
};

using Pool = std::vector<RandomPoolElement<int>>;

const Pool& MixedWeights() {
    static const Pool pool{{10, 0}, {11, 5}, {12, -3}, {13, 1}, {14, 10}};
    return pool;
}
// Missing entries are skipped.
const std::vector<std::shared_ptr<RandomPoolElement<int>>>& WithGaps() {
    static const std::vector<std::shared_ptr<RandomPoolElement<int>>> pool{
        std::make_shared<RandomPoolElement<int>>(RandomPoolElement<int>{20, 3}), nullptr,
        std::make_shared<RandomPoolElement<int>>(RandomPoolElement<int>{21, 2})};
    return pool;
}
// The total saturates at INT_MAX.
const Pool& Saturating() {
    static const Pool pool{{30, INT_MAX / 2}, {31, INT_MAX / 2}, {32, 100}};
    return pool;
}

const std::vector<Draw>& Draws() {
    using RE = RandomExtensions;
    static const std::vector<Draw> draws{
        {"NextUInt()", [](Random& r) { return Text(r.NextUInt()); }},
        {"Next()", [](Random& r) { return Text(r.Next()); }},
        {"Next(-2147483648, 1073741824)", [](Random& r) { return Text(r.Next(INT_MIN, 1 << 30)); }},
        {"Next(INT_MIN, INT_MAX)", [](Random& r) { return Text(r.Next(INT_MIN, INT_MAX)); }},
        {"Next(5, 5)", [](Random& r) { return Text(r.Next(5, 5)); }},
        {"Next(-10, 10)", [](Random& r) { return Text(r.Next(-10, 10)); }},
        {"NextDouble()", [](Random& r) { return Text(r.NextDouble()); }},
        {"Range(0, 6)", [](Random& r) { return Text(r.Range(0, 6)); }},
        {"Range(10f, -2.5f)", [](Random& r) { return Text(r.Range(10.0f, -2.5f)); }},
        {"Value()", [](Random& r) { return Text(r.Value()); }},
        {"MinMax(3, -7)", [](Random& r) { return Text(RE::MinMax(r, 3, -7)); }},
        {"MinMax(INT_MIN, INT_MAX)", [](Random& r) { return Text(RE::MinMax(r, INT_MIN, INT_MAX)); }},
        {"MinMax(42, 42)", [](Random& r) { return Text(RE::MinMax(r, 42, 42)); }},
        {"MinMax(0, 1000000007)", [](Random& r) { return Text(RE::MinMax(r, 0, 1000000007)); }},
        {"MinMax(-1.5f, 2.25f)", [](Random& r) { return Text(RE::MinMax(r, -1.5f, 2.25f)); }},
        {"MinMax(0.001f, 1e6f)", [](Random& r) { return Text(RE::MinMax(r, 0.001f, 1e6f)); }},
        {"MinMax(7f, -3f)", [](Random& r) { return Text(RE::MinMax(r, 7.0f, -3.0f)); }},
        {"MinMax(-1e30f, 1e30f)", [](Random& r) { return Text(RE::MinMax(r, -1e30f, 1e30f)); }},
        {"MinMax(0.1f, 0.1f)", [](Random& r) { return Text(RE::MinMax(r, 0.1f, 0.1f)); }},
        {"ListIndex(1)", [](Random& r) { return Text(RE::ListIndex(r, 1)); }},
        {"ListIndex(2)", [](Random& r) { return Text(RE::ListIndex(r, 2)); }},
        {"ListIndex(7)", [](Random& r) { return Text(RE::ListIndex(r, 7)); }},
        {"ListIndex(list of 1000)",
         [](Random& r) { return Text(RE::ListIndex(r, std::vector<char>(1000))); }},
        {"Bool()", [](Random& r) { return Text(RE::Bool(r)); }},
        {"DrawElementFromPool(weights 0 5 -3 1 10)",
         [](Random& r) { return Text(RandomPoolUtils::DrawElementFromPool(r, MixedWeights())); }},
        {"DrawElementFromPool(weights 3 null 2)",
         [](Random& r) { return Text(RandomPoolUtils::DrawElementFromPool(r, WithGaps())); }},
        {"DrawElementFromPool(weights INT_MAX/2 INT_MAX/2 100)",
         [](Random& r) { return Text(RandomPoolUtils::DrawElementFromPool(r, Saturating())); }},
        {"InsideUnitCircle()", [](Random& r) { return Text(r.InsideUnitCircle()); }},
        {"OnUnitSphere()", [](Random& r) { return Text(r.OnUnitSphere()); }},
    };
    return draws;
}

constexpr int kRounds = 7;  // 7 x 29 draws: about two hundred lines a seed

void PrintSeed(std::uint32_t seed) {
    Random random(seed);
    int index = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const Draw& draw : Draws()) {
            const std::string value = draw.run(random);
            std::printf("seed %" PRIu32 " #%d %s = %s\n", seed, index++, draw.name, value.c_str());
        }
    }
    // The state after the mix catches a draw that consumed a different count of numbers; the restored
    // generator must continue the same sequence.
    std::string state;
    for (const std::uint8_t byte : random.SaveState()) state += Format("%02x", byte);
    Random restored = RandomExtensions::Restore(RandomExtensions::Save(random));
    std::printf("seed %" PRIu32 " state %s\n", seed, state.c_str());
    std::printf("seed %" PRIu32 " restored NextUInt() = %s\n", seed, Text(restored.NextUInt()).c_str());
}

}  // namespace
}  // namespace gr

int main() {
    for (const std::uint32_t seed : {0u, 1u, 42u, 20240607u, 0xFFFFFFFFu}) gr::PrintSeed(seed);
    std::fflush(stdout);
    return 0;
}
