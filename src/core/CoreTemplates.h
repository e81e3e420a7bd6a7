#pragma once

// The names of every template and effect that data/core.json refers to. The app registers a builder under
// each of them; the definitions loader, when no registry is at hand, checks names against this list.

#include <span>
#include <string_view>

namespace gr {

struct CoreTemplates {
    static constexpr std::string_view Earth = "Earth";
    static constexpr std::string_view TargetMarker = "TargetMarker";
    static constexpr std::string_view ArrowToTarget = "ArrowToTarget";
    static constexpr std::string_view ArrowToTargetAi = "ArrowToTargetAi";
    static constexpr std::string_view ArrowToDeath = "ArrowToDeath";
    static constexpr std::string_view EliminationZone = "EliminationZone";
    static constexpr std::string_view FlagZone = "FlagZone";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view OpponentMarker = "OpponentMarker";
    static constexpr std::string_view Soldier = "Soldier";
    static constexpr std::string_view PickupCoin = "PickupCoin";
    static constexpr std::string_view PickupFire = "PickupFire";
    static constexpr std::string_view PickupRadar = "PickupRadar";
    static constexpr std::string_view LootOnDeath = "LootOnDeath";
    // Effects.
    static constexpr std::string_view FxEliminate = "FxEliminate";
    static constexpr std::string_view FxGoodGuess = "FxGoodGuess";
    static constexpr std::string_view FxPerfectGuess = "FxPerfectGuess";
    static constexpr std::string_view FxShowProp = "FxShowProp";
    static constexpr std::string_view FxMarkerAppear = "FxMarkerAppear";

    static std::span<const std::string_view> All();
    static bool Contains(std::string_view name);
};

}  // namespace gr
