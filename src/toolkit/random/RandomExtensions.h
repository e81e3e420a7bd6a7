#pragma once

// Range and pick operations on a caller's generator. Level generation leans on their exact consumption of
// numbers: an empty integer range (and so a one-element list) consumes none, which keeps every later draw of
// a seeded level unchanged.

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "platform/engine/Random.h"
#include "toolkit/random/RandomState.h"

namespace gr {

class RandomExtensions {
public:
    // Both ends included, in either order. n1 == n2 gives n1 without consuming a number; otherwise
    // lo + Next() mod (hi - lo + 1).
    static int MinMax(Random& random, int n1, int n2);
    // min + (max - min) * NextDouble(), in double precision.
    static float MinMax(Random& random, float min, float max);

    // 0 ... listCount - 1. An empty list is the caller's error: logged, -1, no number consumed.
    static int ListIndex(Random& random, int listCount);
    template <typename Collection>
    static int ListIndex(Random& random, const Collection& collection) {
        return ListIndex(random, static_cast<int>(std::size(collection)));
    }
    // The entry at ListIndex(random, list). On an empty list (the caller's error, logged) a default value
    // rather than a read past the end.
    template <typename List>
    static const auto& ListElem(Random& random, const List& list) {
        using Value = std::remove_cvref_t<decltype(*std::begin(list))>;
        const int index = ListIndex(random, list);
        if (index < 0) {
            static const Value none{};
            return none;
        }
        return *std::next(std::begin(list), index);
    }

    static bool Bool(Random& random);

    static RandomState Save(const Random& random);
    // A generator that continues the saved sequence. A state that did not come from Save is logged as an
    // error and gives a generator seeded with 0.
    static Random Restore(const RandomState& state);
};

}  // namespace gr
