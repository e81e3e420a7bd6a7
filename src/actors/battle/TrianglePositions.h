#pragma once

// Formation slots in lines behind the leader: line i holds characLineCounts[i] soldiers at depth
// minDy + incDy * i, filled from the middle outward, alternating right and left, dx apart.

#include <vector>

#include <glm/vec2.hpp>

namespace gr {

struct TrianglePositions {
    float minDy = 3.0f;
    float incDy = 1.5f;
    float dx = 1.0f;
    std::vector<int> characLineCounts{1, 5, 10, 20, 30, 1000};

    // False (position (0, 0), foundLineIndex 0) when no line holds index.
    bool GetPositionForIndex(int index, glm::vec2& position, int& foundLineIndex) const;
};

}  // namespace gr
