#pragma once

// The colour-blind-safe colours, chosen in the settings (preference "colourBlindPalette", 1 on). The authored
// colours (core.json) lean on red against green, which protans and deutans cannot tell apart; these differ in
// lightness as much as in hue, so every pair of contestants stays apart for protan, deutan and tritan eyes
// too. Only what is drawn changes: the match's rules never read a colour.
//
//   OpponentDef shown = def;  if (ContestantPalette::Enabled()) shown.color =
//   ContestantPalette::Contestant(i);

#include <cstddef>
#include <span>

#include <glm/vec4.hpp>

namespace gr {

class ContestantPalette {
public:
    static constexpr const char* kPreference = "colourBlindPalette";

    static bool Enabled();
    static void SetEnabled(bool on);

    // Slot 0 is the player, then the rivals in the order core.json lists them; past the end it wraps.
    static std::span<const glm::vec4> Contestants();
    static glm::vec4 Contestant(std::size_t slot);
    // The distance bands from the best to the worst (past the end: the last one).
    static std::span<const glm::vec4> Bands();
    static glm::vec4 Band(std::size_t band);
    static glm::vec4 DeathCircle();
};

}  // namespace gr
