#pragma once

// Weighted draws from a pool of RandomPoolElement entries (or entries derived from it).
//
// A pool is any range of entries held by value or by pointer (raw or smart); a null pointer is a missing
// entry and is skipped. The draw takes r uniform in 0 ... total (both included) and returns the first
// positive-weight entry at which the running sum reaches r; so the first such entry also wins r = 0 and is
// drawn with (w1 + 1) / (total + 1), entry k > 1 with wk / (total + 1).

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

#include "platform/engine/Random.h"
#include "toolkit/random/RandomPoolElement.h"

namespace gr {

class RandomPoolUtils {
    template <typename E>
    static const E* EntryOf(const E& entry) {
        return &entry;
    }
    template <typename E>
    static const E* EntryOf(const E* entry) {
        return entry;
    }
    template <typename E>
    static const E* EntryOf(E* entry) {
        return entry;
    }
    template <typename E>
    static const E* EntryOf(const std::shared_ptr<E>& entry) {
        return entry.get();
    }
    template <typename E>
    static const E* EntryOf(const std::unique_ptr<E>& entry) {
        return entry.get();
    }

    template <typename Pool>
    using EntryType = std::remove_cvref_t<decltype(*EntryOf(*std::begin(std::declval<const Pool&>())))>;

public:
    // The element type drawn from a pool type.
    template <typename Pool>
    using ElementOf = typename EntryType<Pool>::ElementType;

    // Sum of every weight in list order, zero and negative ones included (saturated to the int range).
    template <typename Pool>
    static int getPoolMaxValue(const Pool& pool) {
        std::int64_t total = 0;
        for (const auto& item : pool) {
            if (const auto* entry = EntryOf(item)) total += entry->weight;
        }
        if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(total);
    }

    // One generator number per draw. An empty pool or one without a positive weight gives the element
    // type's default.
    template <typename Pool>
    static ElementOf<Pool> DrawElementFromPool(Random& random, const Pool& pool) {
        const int total = getPoolMaxValue(pool);
        // total + 1 would overflow at the int limit; that one value of r is dropped there.
        const int r = random.Next(0, total < std::numeric_limits<int>::max() ? total + 1 : total);
        std::int64_t sum = 0;
        for (const auto& item : pool) {
            const auto* entry = EntryOf(item);
            if (entry == nullptr || entry->weight <= 0) continue;
            sum += entry->weight;
            if (sum >= r) return entry->element;
        }
        return ElementOf<Pool>{};
    }
};

}  // namespace gr
