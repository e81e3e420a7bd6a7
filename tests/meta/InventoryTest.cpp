// The toolkit inventory: counts, rewards and the cost rules, and the map's two-list form.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "toolkit/inventory/Inventory.h"
#include "toolkit/inventory/SerializableDictionary.h"
#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"

namespace gr {
namespace {

// Checks the inventory's counting and cost rules, then the dictionary that converts between its
// entries and a pair of parallel lists. Inventory entries are found by a key made of a category
// and a string id, and a unit pairs such a key with an amount. Each test builds its own container,
// so no counts carry over and the tests can run in any order. Within a test the steps build on
// each other, so moving one changes the numbers expected later.
enum class Cat { Coins = 0, Gems = 1, Level = 7 };
using Key = TUTypeStrId<Cat>;
using Unit = TransactionUnit<Key>;
using Inv = Inventory<Key>;

const Key coins{Cat::Coins};
const Key gems{Cat::Gems};

TEST(InventoryTest, KeysCompareByValue) {
    EXPECT_EQ(Key(Cat::Coins), coins);
    EXPECT_EQ(Key(Cat::Coins, ""), coins);
    EXPECT_NE(Key(Cat::Gems), coins);                       // same id, other category
    EXPECT_NE(Key(Cat::Coins, "a"), coins);                 // same category, other id
    EXPECT_NE(Key(Cat::Coins, "a"), Key(Cat::Coins, "A"));  // ordinal
    // Equal keys must hash alike whether the id came from a literal or a std::string, or a hashed
    // lookup could miss a stored entry.
    EXPECT_EQ(Key(Cat::Level, "x").Hash(), Key(Cat::Level, std::string("x")).Hash());

    // A key built later (as one read from a file would be) finds the entry stored under an equal key.
    Inv inv;
    inv.SetCount(Key(Cat::Gems, "red"), 4);
    inv.SetCount(Key(Cat::Coins, "red"), 9);
    // Joined at run time, so the lookup has to match the characters of the id and not the address
    // of a literal.
    const std::string id = std::string("r") + "ed";
    EXPECT_EQ(inv.GetCount(Key(Cat::Gems, id)), 4);
    EXPECT_EQ(inv.GetCount(Key(Cat::Coins, id)), 9);
    EXPECT_EQ(inv.Count(), 2u);
}

TEST(InventoryTest, AbsentKeyCountsZeroAndRewardsAccumulate) {
    Inv inv;
    EXPECT_EQ(inv.GetCount(coins), 0);
    EXPECT_FALSE(inv.ContainsKey(coins));  // reading does not insert

    inv.AddReward(coins, 50);
    EXPECT_EQ(inv.GetCount(coins), 50);
    inv.AddReward(Unit{coins, -80});  // no floor: a negative reward can take the count below zero
    EXPECT_EQ(inv.GetCount(coins), -30);

    // Keys repeat on purpose: each unit is applied on its own. Gems start absent, so they go 0 + 3
    // - 1 = 2.
    TransactionUnitList<Unit> list;
    list.content = {{coins, 100}, {gems, 3}, {coins, 5}, {gems, -1}};
    inv.AddRewards(list);
    EXPECT_EQ(inv.GetCount(coins), 75);  // -30 + 100 + 5
    EXPECT_EQ(inv.GetCount(gems), 2);

    // Setting a count to zero keeps the entry, unlike a key that was never stored, though both
    // read as 0.
    inv.SetCount(gems, 0);
    EXPECT_TRUE(inv.ContainsKey(gems));
    EXPECT_EQ(inv.GetCount(gems), 0);
}

TEST(InventoryTest, CostRules) {
    struct Case {
        const char* name;
        std::optional<int64_t> stored;  // nothing: key absent
        int64_t cost;
        bool has;
        std::optional<int64_t> after;  // count after PayCost, nothing: still absent
    };
    // An absent key covers only a zero cost, so -5 is refused there while the same cost against a
    // stored 10 gives 15. Zero cost passes even at -3, where a plain stored >= cost test would
    // fail.
    const Case cases[] = {
        {"zero cost, empty inventory", std::nullopt, 0, true, std::nullopt},
        {"positive cost, absent key", std::nullopt, 5, false, std::nullopt},
        {"cheaper than stored", 10, 4, true, 6},
        {"exactly what is stored", 10, 10, true, 0},
        {"one more than stored", 10, 11, false, 10},
        {"positive cost, zero stored", 0, 1, false, 0},
        {"zero cost, negative stored", -3, 0, true, -3},
        {"negative cost pays back", 10, -5, true, 15},
        {"negative cost, absent key", std::nullopt, -5, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inv inv;
        if (c.stored) inv.SetCount(coins, *c.stored);
        const Unit cost{coins, c.cost};
        // HasCost is asked first because PayCost changes the count: after paying 10 out of 10, the
        // same question would get the opposite answer.
        EXPECT_EQ(inv.HasCost(cost), c.has);
        EXPECT_EQ(inv.PayCost(cost), c.has);
        // A payment on an absent key must not create an entry, whether it succeeds or is refused.
        EXPECT_EQ(inv.ContainsKey(coins), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(inv.GetCount(coins), *c.after);
        }
        EXPECT_FALSE(inv.ContainsKey(gems));
    }
}

TEST(InventoryTest, CountsStopAtTheLimitsInsteadOfWrapping) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    Inv inv;
    // One below the limit plus 5 would pass it by 4. Signed overflow is undefined in C++, so the
    // limit has to be applied without first computing an overflowing sum.
    inv.SetCount(coins, max - 1);
    inv.AddReward(coins, 5);
    EXPECT_EQ(inv.GetCount(coins), max);
    inv.SetCount(gems, min + 2);
    inv.AddReward(gems, -5);
    EXPECT_EQ(inv.GetCount(gems), min);
    // Coins already sit at the maximum, so the payment succeeds while the count stays put.
    EXPECT_TRUE(inv.PayCost(Unit{coins, -10}));  // paying a negative amount adds
    EXPECT_EQ(inv.GetCount(coins), max);
}

TEST(SerializableDictionaryTest, ListsFollowInsertionOrder) {
    SerializableDictionary<std::string, int> dict;
    dict.Set("c", 3);
    dict.Set("a", 1);
    dict.Set("b", 2);
    dict.Set("a", 10);  // an update keeps the key's place
    EXPECT_TRUE(dict.Remove("c"));
    EXPECT_FALSE(dict.Remove("c"));
    dict.Set("d", 4);
    // Leftover list content must be replaced by the entries, not appended to.
    dict.keys = {"stale"};
    dict.OnBeforeSerialize();
    EXPECT_EQ(dict.keys, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(dict.values, (std::vector<int>{10, 2, 4}));
    ASSERT_NE(dict.Find("d"), nullptr);
    EXPECT_EQ(*dict.Find("d"), 4);  // the index still finds what sits after a removed entry
}

TEST(SerializableDictionaryTest, RebuildsFromListsOrRejectsThem) {
    SerializableDictionary<std::string, int> dict;
    // An entry from before the rebuild shows that the lists replace the old content instead of
    // merging into it.
    dict.Set("old", 1);
    dict.keys = {"x", "y"};
    dict.values = {7, 8};
    EXPECT_EQ(dict.OnAfterDeserialize(), "");
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_FALSE(dict.ContainsKey("old"));
    EXPECT_EQ(*dict.Find("y"), 8);

    struct Bad {
        std::vector<std::string> keys;
        std::vector<int> values;
        const char* error;
    };
    // The rows cover too few values, too many values and a repeated key. Positions in the message
    // count from zero: "x" stands at 0 and again at 2.
    const Bad bad[] = {
        {{"x", "y", "z"},
         {1, 2},
         "there are 3 keys and 2 values after deserialization. Make sure that both key and value types are "
         "serializable."},
        {{},
         {5},
         "there are 0 keys and 1 values after deserialization. Make sure that both key and value types are "
         "serializable."},
        {{"x", "y", "x"},
         {1, 2, 3},
         "key 2 is the same as key 0 after deserialization. Each key may appear only once."},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.error);
        // Each failed rebuild leaves the shared dictionary empty, so an entry is put back first;
        // otherwise the emptiness check would prove nothing from the second row on.
        dict.Set("before", 1);
        dict.keys = b.keys;
        dict.values = b.values;
        EXPECT_EQ(dict.OnAfterDeserialize(), b.error);
        EXPECT_TRUE(dict.Empty());  // nothing half-read survives
    }
}

}  // namespace
}  // namespace gr
