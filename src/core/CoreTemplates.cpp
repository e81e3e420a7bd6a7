/*
 * Gathers the template names into one constant table that serves both listing and membership
 * checks.
 */
#include "core/CoreTemplates.h"

#include <algorithm>
#include <array>

namespace gr {

namespace {
// Kept in step with the header by hand: a constant added there but not here is missing from All()
// and rejected by Contains().
constexpr std::array kAll = {
    CoreTemplates::Earth,           CoreTemplates::TargetMarker,   CoreTemplates::ArrowToTarget,
    CoreTemplates::ArrowToTargetAi, CoreTemplates::ArrowToDeath,   CoreTemplates::EliminationZone,
    CoreTemplates::FlagZone,        CoreTemplates::Player,         CoreTemplates::OpponentMarker,
    CoreTemplates::Soldier,         CoreTemplates::PickupCoin,     CoreTemplates::PickupFire,
    CoreTemplates::PickupRadar,     CoreTemplates::LootOnDeath,    CoreTemplates::FxEliminate,
    CoreTemplates::FxGoodGuess,     CoreTemplates::FxPerfectGuess, CoreTemplates::FxShowProp,
    CoreTemplates::FxMarkerAppear,
};
}  // namespace

std::span<const std::string_view> CoreTemplates::All() {
    return kAll;
}

bool CoreTemplates::Contains(std::string_view name) {
    // The match is exact and case-sensitive; an empty name is not found, so callers that allow one
    // must test for it first.
    return std::find(kAll.begin(), kAll.end(), name) != kAll.end();
}

}  // namespace gr
