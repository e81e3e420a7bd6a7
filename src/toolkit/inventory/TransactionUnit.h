#pragma once

// Prices and rewards: a key and a signed 64-bit count. A negative count in a reward takes away.
//
//   TransactionUnit<MyKey> price{MyKey{MyCategory::Coins}, 250};
//   TransactionUnitList<TransactionUnit<MyKey>> rewards;   rewards.content.push_back(price);

#include <cstdint>
#include <utility>
#include <vector>

namespace gr {

template <class TUType>
struct TransactionUnit {
    using Key = TUType;

    TUType type{};
    int64_t count = 0;

    TransactionUnit() = default;
    TransactionUnit(TUType type, int64_t count) : type(std::move(type)), count(count) {}

    friend bool operator==(const TransactionUnit& a, const TransactionUnit& b) {
        return a.type == b.type && a.count == b.count;
    }
};

// A list of units (T is the unit type), applied in order.
template <class T>
struct TransactionUnitList {
    std::vector<T> content;
};

}  // namespace gr
