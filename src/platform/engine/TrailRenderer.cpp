/*
 * Records a moving object's recent positions and drops those that have outlived the trail time.
 */
#include "platform/engine/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

void TrailRenderer::Simulate(float dt) {
    if (dt > 0.0f) clock += dt;
    // Points are in time order, so the first young enough ends the expired run; if none is, the
    // whole trail goes.
    const auto firstKept =
        std::find_if(trail.begin(), trail.end(), [&](const TrailPoint& p) { return clock - p.time <= time; });
    trail.erase(trail.begin(), firstKept);

    if (!emitting) return;
    const glm::vec3 here = transform()->position();
    if (trail.empty() || glm::distance(trail.back().position, here) >= minVertexDistance)
        trail.push_back({here, clock});
}

void TrailRenderer::LateUpdate() {
    Simulate(Time::deltaTime());
}

}  // namespace gr
