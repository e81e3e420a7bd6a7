#pragma once

// An axis-aligned rectangle: x, y is its lower-left corner (y grows upwards, as in the UI's local spaces and
// on screen), width and height its size. A rectangle with a negative size is empty.

#include <algorithm>

#include <glm/vec2.hpp>

namespace gr {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so two rects that share an edge both take a point on it; the raycast order
    // decides which one is on top.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

    bool operator==(const Rect&) const = default;
};

}  // namespace gr
