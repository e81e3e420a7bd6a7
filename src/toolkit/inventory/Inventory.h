#pragma once

// Counted values (coins, levels, scores...) under transaction-unit keys. An absent key counts as 0; nothing
// bounds a count (short of the 64-bit limits, where it stops rather than wrap), and nothing here saves: the
// owner of the inventory saves after changing it.
//
//   Inventory<MyKey> inv;
//   inv.AddReward(coins, 100);
//   if (inv.PayCost({coins, 30})) ...            // 70 left
//   inv.HasCost({coins, 0});                     // true, even for an empty inventory

#include <cstdint>
#include <limits>

#include "toolkit/inventory/SerializableDictionary.h"
#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"

namespace gr {

template <class TUType>
class Inventory : public SerializableDictionary<TUType, int64_t, TUTypeStrIdHash> {
public:
    using Unit = TransactionUnit<TUType>;

    int64_t GetCount(const TUType& type) const {
        const int64_t* count = this->Find(type);
        return count ? *count : 0;
    }

    void AddReward(const TUType& type, int64_t count) {
        int64_t& stored = (*this)[type];
        stored = SaturatingAdd(stored, count);
    }
    void AddReward(const Unit& tu) { AddReward(tu.type, tu.count); }

    // Every unit of the list, in order.
    template <class List>
    void AddRewards(const List& list) {
        for (const auto& tu : list.content) AddReward(tu.type, tu.count);
    }

    void SetCount(const TUType& type, int64_t count) { (*this)[type] = count; }

    // A zero cost is always affordable; otherwise the key must be there with at least the cost.
    bool HasCost(const Unit& tu) const {
        if (tu.count == 0) return true;
        const int64_t* count = this->Find(tu.type);
        return count != nullptr && *count >= tu.count;
    }

    // Takes the cost when affordable. Paying exactly what is stored leaves the key at 0.
    bool PayCost(const Unit& tu) {
        if (tu.count == 0) return true;
        if (!HasCost(tu)) return false;
        int64_t& stored = *this->Find(tu.type);
        stored = SaturatingSub(stored, tu.count);
        return true;
    }

private:
    // Counts stop at the 64-bit limits instead of wrapping round to the opposite sign.
    static int64_t SaturatingAdd(int64_t a, int64_t b) {
        int64_t sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    static int64_t SaturatingSub(int64_t a, int64_t b) {
        int64_t difference = 0;
        if (!__builtin_sub_overflow(a, b, &difference)) return difference;
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
};

}  // namespace gr
