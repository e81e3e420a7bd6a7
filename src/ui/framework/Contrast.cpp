/*
 * Computes contrast from linear-light luminance and picks text colours with it. ReadableOn keeps
 * an ink that already passes, otherwise searches for the smallest shift toward black and toward
 * white and takes the smaller. When neither end passes, it falls back to TextOn.
 */
#include "ui/framework/Contrast.h"

#include <algorithm>
#include <cmath>

#include "ui/framework/UIBuild.h"

namespace gr::uibuild {
namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 Mix(glm::vec4 from, glm::vec4 to, float t) {
    glm::vec4 out = from + (to - from) * t;
    out.w = from.w;
    return out;
}

// The least t in (0, 1] for which Mix(ink, toward, t) reaches minRatio on background; 2 when none does.
float LeastMix(glm::vec4 ink, glm::vec4 toward, glm::vec4 background, float minRatio) {
    // If even the unmixed target colour falls short, the search has nothing to find.
    if (ContrastRatio(toward, background) < minRatio) return 2.0f;
    float lo = 0.0f;
    float hi = 1.0f;
    // Bisection: hi always meets the ratio and lo does not, as ReadableOn has already rejected the
    // plain ink. Twenty halvings narrow the gap to about a millionth, and returning hi keeps the
    // result on the passing side.
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        (ContrastRatio(Mix(ink, toward, mid), background) >= minRatio ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

float RelativeLuminance(glm::vec4 color) {
    return 0.2126f * Linear(color.x) + 0.7152f * Linear(color.y) + 0.0722f * Linear(color.z);
}

float ContrastRatio(glm::vec4 a, glm::vec4 b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 TextOn(glm::vec4 background) {
    return ContrastRatio(Palette::White, background) >= ContrastRatio(Palette::Ink, background)
               ? Palette::White
               : Palette::Ink;
}

glm::vec4 ReadableOn(glm::vec4 ink, glm::vec4 background, float minRatio) {
    if (ContrastRatio(ink, background) >= minRatio) return ink;
    const glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const float darker = LeastMix(ink, black, background, minRatio);
    const float lighter = LeastMix(ink, white, background, minRatio);
    if (darker > 1.0f && lighter > 1.0f) return TextOn(background);
    // A failed direction holds 2, so it loses to one that succeeded; a tie goes to black.
    return darker <= lighter ? Mix(ink, black, darker) : Mix(ink, white, lighter);
}

}  // namespace gr::uibuild
