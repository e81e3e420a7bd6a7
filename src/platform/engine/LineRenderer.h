#pragma once

// LineRenderer: a polyline as plain data (points, width, colour, closed or open); the renderer draws it.
//
//   auto* line = go->AddComponent<LineRenderer>();
//   line->useWorldSpace = false;          // points in the object's local frame: the line moves with it
//   line->SetPositions(points);
//   line->loop = true;                    // joins the last point back to the first
//
// Index-based accessors ignore an index out of range (with a warning) rather than touching memory they
// do not own.

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace gr {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    float width = 1.0f;
    glm::vec4 color{1.0f};
    bool loop = false;
    bool useWorldSpace = true;  // false: positions are in the object's local frame

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops the newest; a negative count empties the line.
    void SetPositionCount(int count);
    // The point at index; the origin (and a warning) out of range.
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(std::span<const glm::vec3> points);
    void AddPosition(const glm::vec3& position) { positions.push_back(position); }
    // A point in world space, whichever space the line keeps its points in.
    glm::vec3 WorldPosition(int index) const;
};

}  // namespace gr
