/*
 * Turns a running soldier index into a place in successive lines, walking the line sizes until one
 * contains the index.
 */
#include "actors/battle/TrianglePositions.h"

namespace gr {

bool TrianglePositions::GetPositionForIndex(int index, glm::vec2& position, int& foundLineIndex) const {
    int s = 0;
    for (size_t i = 0; i < characLineCounts.size(); ++i) {
        const int count = characLineCounts[i];
        if (index >= s && index < s + count) {
            foundLineIndex = static_cast<int>(i);
            const int k = index - s;
            const float y = minDy + incDy * static_cast<float>(i);
            const float side = k % 2 == 0 ? 1.0f : -1.0f;
            // Odd lines have a soldier in the middle: 5 give x = 0, -1, 1, -2, 2. Even lines
            // straddle it: 0.5, -0.5, 1.5, -1.5 and so on.
            const float x = count % 2 == 0 ? side * dx * (static_cast<float>(k / 2) + 0.5f)
                                           : side * dx * static_cast<float>((k + 1) / 2);
            position = glm::vec2(x, y);
            return true;
        }
        s += count;
    }
    position = glm::vec2(0.0f);
    foundLineIndex = 0;
    return false;
}

}  // namespace gr
