#pragma once

// A line trail that stays on the globe: points of objToFollow's path, kept in the frame of objToReparent's
// parent (the globe), drawn by a LineRenderer in local space.
//
// At its first frame: the line goes to local space, Reset(), and the trail object becomes a child of
// objToReparent's parent keeping its world pose. Each frame a point is added once objToFollow is farther
// than distIncrement from the last one; with limitTrailLength only the newest maxPositions points stay.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class LineRenderer;
class Transform;

class TrailRendererLocal : public Component {
public:
    Ref<Transform> objToFollow;
    Ref<Transform> objToReparent;
    Ref<LineRenderer> line;
    float distIncrement = 0.02f;
    bool limitTrailLength = false;
    int maxPositions = 100;
    glm::vec3 lastPoint{0.0f};

    // Removes every point, then adds objToFollow's local position (relative to its own parent).
    void Reset();
    void AddPoint(glm::vec3 point);
    // Keeps only the newest maxPositions points.
    void TruncatePositions();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace gr
