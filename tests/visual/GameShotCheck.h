#pragma once

// Looks at a frame of the real game the way a person would: the sky in the top corners, the globe's sea and
// land around the point where the camera projects its centre, and the player's figure where the camera
// projects the player's marker (a colour that is neither sea, land nor sky).

#include "GlobeShotCheck.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace gr {

enum class GamePixel { Sky, Sea, Land, Ice, Other };

// Sky: `sky` to a rounding step; sea blue, field green and ice white as the game's globe paints them.
GamePixel ClassifyGamePixel(const std::uint8_t* rgb, const std::uint8_t (&sky)[3]);

struct GameShotExpectation {
    glm::vec2 globeCentre{0.0f};            // pixels from the top-left
    std::optional<glm::vec2> playerMarker;  // checked when set
};

GlobeShotReport CheckGameShot(const RgbaView& image, const GameShotExpectation& expected);

}  // namespace gr
