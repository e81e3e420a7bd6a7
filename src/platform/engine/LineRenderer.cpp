/*
 * Keeps the points of a line and checks indexes before touching them; WorldPosition builds on
 * GetPosition and so shares its range check.
 */
#include "platform/engine/LineRenderer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace gr {

void LineRenderer::SetPositionCount(int count) {
    positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning(this, "LineRenderer point {0} out of range (count {1})", index, positionCount());
        return glm::vec3(0.0f);
    }
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning(this, "LineRenderer point {0} out of range (count {1})", index, positionCount());
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

// Replaces the old points; the span must not view this line's own positions, which assign
// overwrites.
void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    positions.assign(points.begin(), points.end());
}

// Out of range, a local-space line still transforms the origin, so the result need not be zero.
glm::vec3 LineRenderer::WorldPosition(int index) const {
    const glm::vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

}  // namespace gr
