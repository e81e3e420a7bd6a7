/*
 * Turns a running soldier index into a spot on concentric rings by subtracting ring sizes until
 * the index falls inside one.
 */
#include "actors/battle/CirclePositions.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace gr {

bool CirclePositions::GetPositionForIndex(int index, glm::vec2& position, int& foundIndexInCircle) const {
    int s = 0;
    for (size_t i = 0; i < characCirclesCounts.size(); ++i) {
        const int count = characCirclesCounts[i];
        if (index >= s && index < s + count) {
            foundIndexInCircle = index - s;
            const float radius = minRadius + circlesRadiusInc * static_cast<float>(i);
            // The angle step is in whole degrees. With the defaults index 3 is third on ring 1: 2
            // * (360 / 5) = 144 degrees at radius 4.5.
            const float angle = static_cast<float>((index - s) * (360 / count)) * math::kDeg2Rad;
            position = glm::vec2(std::cos(angle) * radius, std::sin(angle) * radius);
            return true;
        }
        s += count;
    }
    position = glm::vec2(0.0f);
    foundIndexInCircle = -1;
    return false;
}

}  // namespace gr
