/*
 * Provides two lists of localization keys: a constant table expanded from the header's macro at
 * compile time, and one gathered from the definitions afresh on each call.
 */
#include "core/TextKeys.h"

#include <array>
#include <set>

#include "core/CoreDef.h"

namespace gr {

namespace {

#define GR_TEXT_KEY_ENTRY(name, key, args) CodeTextKey{key, args},
constexpr std::array kCodeTextKeys = {GR_CODE_TEXT_KEYS(GR_TEXT_KEY_ENTRY)};
#undef GR_TEXT_KEY_ENTRY

}  // namespace

std::span<const CodeTextKey> CodeTextKeys() {
    return kCodeTextKeys;
}

std::vector<std::string> DataTextKeys(const CoreDef& def) {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    // The set only detects repeats, through insert().second; the vector holds the result because a
    // sorted set would lose the order of first appearance.
    const auto add = [&](const std::string& key) {
        if (!key.empty() && seen.insert(key).second) keys.push_back(key);
    };
    for (const CategoryDef& category : def.categories) {
        add(category.displayName);
        add(category.questionLocId);
    }
    for (const DistanceStep& step : def.distancesSteps) add(step.messageLoc);
    for (const auto& target : def.targetsList) {
        if (!target) continue;
        add(target->displayName);
        add(target->answer);
    }
    return keys;
}

}  // namespace gr
