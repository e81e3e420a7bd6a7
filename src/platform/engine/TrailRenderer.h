#pragma once

// TrailRenderer: the path its object has taken over the last `time` seconds, as world points stamped with
// the trail's own clock; the renderer draws them (and on to the object's current position).
//
// Each LateUpdate (after the frame's movers ran), or Simulate(dt) from a test:
//   1. the trail's clock advances by dt and points older than `time` are dropped, oldest first;
//   2. while `emitting`, the object's world position is recorded when the trail is empty or the object
//      has moved at least minVertexDistance from the last recorded point.
// While the component is disabled or its object inactive the clock stands still.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace gr {

struct TrailPoint {
    glm::vec3 position{0.0f};  // world space
    float time = 0.0f;         // trail clock when recorded
};

class TrailRenderer : public Component {
public:
    float time = 5.0f;  // how long a point stays, seconds
    float minVertexDistance = 0.1f;
    float width = 1.0f;
    glm::vec4 color{1.0f};
    bool emitting = true;

    // Recorded points, oldest first.
    const std::vector<TrailPoint>& points() const { return trail; }
    int positionCount() const { return static_cast<int>(trail.size()); }
    // Age of a recorded point, seconds.
    float AgeOf(const TrailPoint& point) const { return clock - point.time; }
    void Clear() { trail.clear(); }

    void Simulate(float dt);
    void LateUpdate() override;

private:
    std::vector<TrailPoint> trail;
    float clock = 0.0f;
};

}  // namespace gr
