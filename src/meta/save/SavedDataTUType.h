#pragma once

// The game's transaction units: what the saved inventory counts, and the four keys shared by the whole game.
//
//   const int64_t coins = savedData.inventory.GetCount(SavedDataTUType::CURRENCY);
//   savedData.inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
//   SavedDataTU price(SavedDataTUType::CURRENCY, 250);
//
// A key read from the file is a new object that equals a shared key by value (same category, same id).

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/inventory/Inventory.h"
#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"

namespace gr {

// The numbers are written to the save file: never renumber.
enum class SavedDataTUCategory : int32_t {
    CURRENCY = 0,
    SKIN = 1,
    NO_AD = 2,
    BEST_SCORE_DEFAULT = 10,
    PLAYER_LEVEL = 11,
};

struct SavedDataTUType : TUTypeStrId<SavedDataTUCategory> {
    SavedDataTUType() = default;
    explicit SavedDataTUType(SavedDataTUCategory type, std::string id = {})
        : TUTypeStrId<SavedDataTUCategory>(type, std::move(id)) {}

    static const SavedDataTUType CURRENCY;            // the player's coins
    static const SavedDataTUType BEST_SCORE_DEFAULT;  // best end-of-match score, truncated to an integer
    static const SavedDataTUType NO_AD;               // kept for the file's sake; the game never uses it
    static const SavedDataTUType LEVEL_IDX;           // matches finished, won or lost (category PLAYER_LEVEL)
};

// A price or a reward in the game's units.
struct SavedDataTU : TransactionUnit<SavedDataTUType> {
    SavedDataTU() = default;
    SavedDataTU(SavedDataTUCategory category, std::string id, int32_t count)
        : TransactionUnit<SavedDataTUType>(SavedDataTUType(category, std::move(id)), count) {}
    SavedDataTU(const SavedDataTUType& type, int32_t count) : TransactionUnit<SavedDataTUType>(type, count) {}
};

// A price in the game's units with a 64-bit count (SavedDataTU takes a 32-bit one).
using SavedDataTUCost = TransactionUnit<SavedDataTUType>;

using SavedDataTUList = TransactionUnitList<SavedDataTU>;
using SavedDataInventory = Inventory<SavedDataTUType>;

// The range of a saved count. Coins, the player level and the best score are never below 0; every count
// is at most kMaxSavedCount in size: 2^53 - 1, the largest whole number a double holds exactly, so counters
// drawn as floats and other JSON readers keep it, and the game's additions stay far from the 64-bit limit.
inline constexpr int64_t kMaxSavedCount = (int64_t{1} << 53) - 1;
int64_t SavedCountMin(const SavedDataTUType& key);  // 0 or -kMaxSavedCount

// "CURRENCY", "LEVEL_IDX", "BEST_SCORE_DEFAULT", "NO_AD" for the shared keys; others as `type 1 id "x"`.
std::string SavedDataTUTypeName(const SavedDataTUType& key);

// Brings every count of an inventory read from `fileLabel` (a save edited by hand) into its range, with one
// warning naming the key per count changed. Returns how many changed.
int ClampSavedCounts(SavedDataInventory& inventory, std::string_view fileLabel);

}  // namespace gr
