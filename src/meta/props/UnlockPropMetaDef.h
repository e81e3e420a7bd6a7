#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace gr {

// Prices of the planet props: the n-th purchase (from 0) costs propCostFirst + n * propCostInc coins.
struct UnlockPropMetaDef {
    int64_t propCostFirst = 0;
    int64_t propCostInc = 0;
};

// A prop standing on the globe: where, what it looks like, and the id it is sold under (two placements may
// share an id: they are bought together).
struct PlanetPropPlacement {
    std::string id;
    glm::vec2 coordinates{0.0f, 0.0f};  // latitude, longitude in degrees
    std::string mesh;                   // drawn by the renderer
    float scale = 0.05f;                // of the figure, in globe radii
};

}  // namespace gr
