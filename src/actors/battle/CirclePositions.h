#pragma once

// Formation slots on rings around the leader: ring i holds characCirclesCounts[i] soldiers at radius
// minRadius + circlesRadiusInc * i, spaced by floor(360 / count) degrees from angle 0.

#include <vector>

#include <glm/vec2.hpp>

namespace gr {

struct CirclePositions {
    float minRadius = 3.0f;
    float circlesRadiusInc = 1.5f;
    std::vector<int> characCirclesCounts{1, 5, 10, 20, 30, 1000};

    // False (position (0, 0), foundIndexInCircle -1) when no ring holds index.
    bool GetPositionForIndex(int index, glm::vec2& position, int& foundIndexInCircle) const;
};

}  // namespace gr
