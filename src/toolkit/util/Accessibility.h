#pragma once

// The player's accessibility choices, kept in the preference store (so a restart and, on the web, a
// reload keep them; the data reset clears them with every preference): the text size ("textSize": 100, 125 or
// 150, in percent) and reduced motion ("reduceMotion": 1 on). The colour-blind palette keeps its own
// preference (ContestantPalette).
//
// Apply() hands them to the engine: every UI text's size scale, and the share of particles that are
// emitted (a third under reduced motion). It runs at start-up and after each change; the effects and tweens
// that move or flash ask ReduceMotion() when they play.
//
//   Accessibility::SetTextSizePercent(150);   // stored and applied at once
//   if (Accessibility::ReduceMotion()) ... fade instead of flashing

#include <array>

namespace gr {

class Accessibility {
public:
    static constexpr const char* kTextSizePreference = "textSize";
    static constexpr const char* kReduceMotionPreference = "reduceMotion";
    static constexpr std::array<int, 3> kTextSizes{100, 125, 150};
    static constexpr float kReducedParticleShare = 1.0f / 3.0f;

    // One of kTextSizes; a stored value that is none of them reads as 100.
    static int TextSizePercent();
    // A value that is none of kTextSizes is refused (logged) and nothing changes.
    static void SetTextSizePercent(int percent);
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);

    static void Apply();
};

}  // namespace gr
