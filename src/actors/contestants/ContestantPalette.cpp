#include "actors/contestants/ContestantPalette.h"

#include <array>

#include "platform/engine/Preferences.h"

namespace gr {
namespace {

constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Found by searching for colours whose closest pair, seen normally and through each of the three
// dichromacies, is as far apart as possible; the player keeps its blue.
constexpr std::array<glm::vec4, 7> kContestants = {
    Hex(0x0072B2), Hex(0xFA1812), Hex(0xFFDBD7), Hex(0x65273B), Hex(0x8D7E7C), Hex(0xD3F808), Hex(0x7AC5FF),
};

// Best to worst: blue-green, sky, yellow, orange, vermilion, grey (the Okabe-Ito set, which keeps its
// steps apart for the common colour blindnesses).
constexpr std::array<glm::vec4, 6> kBands = {
    Hex(0x009E73), Hex(0x56B4E9), Hex(0xF0E442), Hex(0xE69F00), Hex(0xD55E00), Hex(0xBDBDBD),
};

}  // namespace

bool ContestantPalette::Enabled() {
    return Preferences::GetInt(kPreference, 0) == 1;
}

void ContestantPalette::SetEnabled(bool on) {
    Preferences::SetInt(kPreference, on ? 1 : 0);
}

std::span<const glm::vec4> ContestantPalette::Contestants() {
    return kContestants;
}

glm::vec4 ContestantPalette::Contestant(std::size_t slot) {
    return kContestants[slot % kContestants.size()];
}

std::span<const glm::vec4> ContestantPalette::Bands() {
    return kBands;
}

glm::vec4 ContestantPalette::Band(std::size_t band) {
    return kBands[band < kBands.size() ? band : kBands.size() - 1];
}

glm::vec4 ContestantPalette::DeathCircle() {
    // Vermilion, half see-through like the authored red: it stays apart from the ocean's blue for every eye.
    return Hex(0xD55E00, 0.5f);
}

}  // namespace gr
