/*
 * Defines the four shared keys, their names for messages and the check on loaded counts.
 * SavedCountMin gives the lower bound of a key, and ClampSavedCounts applies it together with
 * kMaxSavedCount to an inventory. Keys are matched by value, so one read from a file gets the
 * limits of the shared key it equals.
 */
#include "meta/save/SavedDataTUType.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace gr {

const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY};
const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT};
const SavedDataTUType SavedDataTUType::NO_AD{SavedDataTUCategory::NO_AD};
const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL};

std::string SavedDataTUTypeName(const SavedDataTUType& key) {
    if (key == SavedDataTUType::CURRENCY) return "CURRENCY";
    if (key == SavedDataTUType::LEVEL_IDX) return "LEVEL_IDX";
    if (key == SavedDataTUType::BEST_SCORE_DEFAULT) return "BEST_SCORE_DEFAULT";
    if (key == SavedDataTUType::NO_AD) return "NO_AD";
    return Format("type {0} id \"{1}\"", static_cast<int32_t>(key.type), key.id);
}

int64_t SavedCountMin(const SavedDataTUType& key) {
    const bool neverNegative = key == SavedDataTUType::CURRENCY || key == SavedDataTUType::LEVEL_IDX ||
                               key == SavedDataTUType::BEST_SCORE_DEFAULT;
    return neverNegative ? 0 : -kMaxSavedCount;
}

int ClampSavedCounts(SavedDataInventory& inventory, std::string_view fileLabel) {
    // Collected first, so that SetCount does not modify the inventory while it is being iterated.
    std::vector<std::pair<SavedDataTUType, int64_t>> changed;
    for (const auto& [key, count] : inventory)
        if (count < SavedCountMin(key) || count > kMaxSavedCount) changed.emplace_back(key, count);
    for (const auto& [key, count] : changed) {
        const int64_t min = SavedCountMin(key);
        // A CURRENCY count of -5 becomes 0. A SKIN count of -5 never gets here, as its lower bound
        // is -kMaxSavedCount.
        const int64_t kept = std::clamp(count, min, kMaxSavedCount);
        Log::Warning("{0}: the saved count of {1} is {2}, outside {3} to {4}: loaded as {5}", fileLabel,
                     SavedDataTUTypeName(key), count, min, kMaxSavedCount, kept);
        inventory.SetCount(key, kept);
    }
    if (!changed.empty()) inventory.OnBeforeSerialize();  // the lists say what the map holds
    return static_cast<int>(changed.size());
}

}  // namespace gr
