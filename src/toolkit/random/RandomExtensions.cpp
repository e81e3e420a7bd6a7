/*
 * Maps a caller's generator onto bounded integers, floats, indexes and coin flips, advancing it in
 * place, and converts its state to and from saved bytes. Index picks go through the integer MinMax
 * and so inherit its rule on when a number is drawn.
 */
#include "toolkit/random/RandomExtensions.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/engine/Log.h"

namespace gr {

int RandomExtensions::MinMax(Random& random, int n1, int n2) {
    if (n1 == n2) return n1;
    // n1 = 5, n2 = 3 gives lo 3 and a modulus of 3, so 3 to 5.
    const std::int64_t lo = std::min(n1, n2);
    const std::int64_t hi = std::max(n1, n2);
    // 64-bit so that the widest int range does not overflow.
    return static_cast<int>(lo + random.Next() % (hi - lo + 1));
}

// A number is drawn even when min equals max, unlike in the integer overload.
float RandomExtensions::MinMax(Random& random, float min, float max) {
    const double lo = min;
    const double hi = max;
    return static_cast<float>(lo + (hi - lo) * random.NextDouble());
}

int RandomExtensions::ListIndex(Random& random, int listCount) {
    if (listCount <= 0) {
        Log::Error("Random pick from an empty list");
        return -1;
    }
    return MinMax(random, 0, listCount - 1);
}

bool RandomExtensions::Bool(Random& random) {
    return random.NextDouble() >= 0.5;
}

RandomState RandomExtensions::Save(const Random& random) {
    return RandomState(random.SaveState());
}

Random RandomExtensions::Restore(const RandomState& state) {
    std::optional<Random> restored = Random::FromState(state.State);
    if (!restored) {
        Log::Error("Random state of {0} bytes cannot be restored", state.State.size());
        return Random(0u);
    }
    return *restored;
}

}  // namespace gr
