#pragma once

// Looks at a frame of the real game the way a person would: the sky in the top corners, the globe's sea and
// land around the point where the camera projects its centre, the player's figure where the camera
// projects the player's marker (a colour that is neither sea, land nor sky), the death circle's red tint
// inside its rim and not beyond it (against the same frame drawn without it), and the soldiers standing
// where their feet project.

#include "GlobeShotCheck.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace gr {

enum class GamePixel { Sky, Sea, Land, Ice, Other };

// Sky: `sky` to a rounding step; sea blue, field green and ice white as the game's globe paints them.
GamePixel ClassifyGamePixel(const std::uint8_t* rgb, const std::uint8_t (&sky)[3]);

// The death circle as the camera projects it: its centre and the points halfway to its rim along the
// disc's own x and y.
struct DeathCircleOnScreen {
    glm::vec2 centre{0.0f};
    glm::vec2 halfwayX{0.0f};
    glm::vec2 halfwayY{0.0f};
};

struct GameShotExpectation {
    glm::vec2 globeCentre{0.0f};            // pixels from the top-left
    std::optional<glm::vec2> playerMarker;  // checked when set
    std::optional<DeathCircleOnScreen> deathCircle;
    std::optional<RgbaView> withoutCircle;  // the same frame drawn without the circle, to compare with
    std::vector<glm::vec2> soldiers;        // their feet
};

// The circle's translucent red laid over anything lifts its red against its green. Some countries are pink
// and the tinted sea looks like them, so a pixel is judged against the same pixel without the circle.
bool Reddened(const std::uint8_t* with, const std::uint8_t* without);

// Below this radius on screen much of the circle is hidden by the figures standing in it, and above a fifth
// of the picture's height it bends too far over the globe for the points halfway to its rim to tell where the
// rim is: it is judged between the two.
inline constexpr float kSmallestCircleJudged = 80.0f;
inline constexpr float kLargestCircleJudged = 0.2f;  // of the picture's height

struct GameShotFindings {
    bool circleJudged = false;
    int soldiersJudged = 0;
};

GlobeShotReport CheckGameShot(const RgbaView& image, const GameShotExpectation& expected,
                              GameShotFindings* findings = nullptr);

}  // namespace gr
