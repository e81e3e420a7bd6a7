#pragma once

// Readable writing over the game's colours. The contestants' colours (and the colour-blind set) run from
// deep blue to pale yellow, so white writing on a rival's banner, or a rival's colour written on a white
// row, can all but vanish. These pick or nudge the writing's colour by the contrast ratio of relative
// luminances (1 for equal colours, 21 for black on white); 3 is the usual floor for large, bold text.
// Alpha is ignored: the surfaces they are used on are nearly opaque.

#include <glm/vec4.hpp>

namespace gr::uibuild {

inline constexpr float kMinTextContrast = 3.0f;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
float RelativeLuminance(glm::vec4 color);
// (lighter + 0.05) / (darker + 0.05).
float ContrastRatio(glm::vec4 a, glm::vec4 b);
// White or the palette's ink, whichever stands out more on `background`.
glm::vec4 TextOn(glm::vec4 background);
// `ink` itself when it already stands out by `minRatio` on `background`; otherwise the least mix of it
// toward black or white (whichever needs less) that does, so the hue still tells who it is.
glm::vec4 ReadableOn(glm::vec4 ink, glm::vec4 background, float minRatio = kMinTextContrast);

}  // namespace gr::uibuild
