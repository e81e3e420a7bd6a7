#pragma once

// GeoArc: the shorter great-circle arc between two spots, drawn as a line a little above the globe's surface,
// with a ring around each end, turning with the globe. It also carries a marker at its middle, which the
// globe can follow to bring the whole arc to the front, and a point over that middle for a label.
//
//   GeoArc* arc = GeoArc::Create(*earth, target, guess, kMatchEarthRadius, colour);
//   earth->Follow(arc->middle.Get());
//   label->target = arc->labelAnchor;   ...   Object::Destroy(arc->gameObject()) when done

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Earth;
class GeoTargetMarker;
class LineRenderer;
class Transform;

class GeoArc : public Component {
public:
    // Above the surface, in globe radii: clear of the globe's mesh and of the flags' feet.
    static constexpr float kLift = 0.015f;
    static constexpr float kWidth = 0.012f;
    static constexpr float kRingDegrees = 0.9f;

    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    Ref<LineRenderer> line;
    Ref<LineRenderer> fromRing;
    Ref<LineRenderer> toRing;
    Ref<GeoTargetMarker> middle;  // pinned to the globe at the arc's middle
    Ref<Transform> labelAnchor;   // over the arc's middle, at the line's height

    // Builds the arc as a child of the globe (globe radius `radius`), from `from` (ringed white) to `to`
    // (ringed in `color`, as the line).
    static GeoArc* Create(Earth& earth, glm::vec2 from, glm::vec2 to, float radius, glm::vec4 color);
};

}  // namespace gr
