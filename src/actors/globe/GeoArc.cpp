/*
 * Turns two coordinates into a small hierarchy under the globe: a root holding the line, two end
 * rings, a marker and a label point. GeoMath supplies the positions in the globe's own frame, and
 * the line renderers read them in local space, so the globe's turning carries the whole arc
 * without recomputing. Nothing here updates after Create, so a different arc means building
 * another one.
 */
#include "actors/globe/GeoArc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "actors/globe/Earth.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

// A circle of `degrees` around the spot `centre`, `radius` from the globe's centre.
std::vector<glm::vec3> Ring(glm::vec2 centre, float degrees, float radius) {
    const glm::vec3 c = GeoMath::OutwardDirection(centre);
    // The helper must not be parallel to c, or the cross product vanishes and cannot be
    // normalised; beyond about 64 degrees of latitude, north or south, the X axis replaces Y.
    const glm::vec3 helper = std::abs(c.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 e1 = glm::normalize(glm::cross(c, helper));
    const glm::vec3 e2 = glm::cross(c, e1);
    const float r = degrees * math::kDeg2Rad;
    std::vector<glm::vec3> points;
    constexpr int kSides = 24;
    // Steps of 15 degrees from 0 to 345; the first point is not repeated, since Create sets loop
    // to close the ring.
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / kSides;
        points.push_back((c * std::cos(r) + (e1 * std::cos(a) + e2 * std::sin(a)) * std::sin(r)) * radius);
    }
    return points;
}

LineRenderer* AddLine(Scene& scene, Transform* parent, const char* name, glm::vec4 color) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->width = GeoArc::kWidth;
    line->color = color;
    return line;
}

}  // namespace

GeoArc* GeoArc::Create(Earth& earth, glm::vec2 from, glm::vec2 to, float radius, glm::vec4 color) {
    Scene& scene = *earth.scene();
    GameObject* root = scene.CreateObject("ReviewArc", earth.transform());
    auto* arc = root->AddComponent<GeoArc>();
    arc->from = from;
    arc->to = to;
    const float lifted = radius * (1.0f + kLift);

    // About a point per degree, so that a long arc stays round.
    const int count = std::clamp(static_cast<int>(GeoMath::AngleBetween(from, to)) + 2, 8, 182);
    // An arc of 3.5 degrees asks for 5 points and gets the minimum of 8; one of 60.5 degrees gets
    // 62.
    arc->line = AddLine(scene, root->transform(), "Line", color);
    arc->line->SetPositions(GeoMath::GreatCircleArc(from, to, count, lifted));
    arc->fromRing = AddLine(scene, root->transform(), "FromRing", glm::vec4(1.0f));
    arc->fromRing->loop = true;
    arc->fromRing->SetPositions(Ring(from, kRingDegrees, lifted));
    arc->toRing = AddLine(scene, root->transform(), "ToRing", color);
    arc->toRing->loop = true;
    arc->toRing->SetPositions(Ring(to, kRingDegrees, lifted));

    const glm::vec3 middle = GeoMath::GreatCircleMiddle(from, to);
    GameObject* middleGo = scene.CreateObject("Middle", root->transform());
    auto* marker = middleGo->AddComponent<GeoTargetMarker>();
    marker->Setup(GeoMath::CoordFromDirection(middle));
    arc->middle = marker;
    GameObject* label = scene.CreateObject("Label", root->transform());
    label->transform()->SetLocalPosition(middle * lifted);
    arc->labelAnchor = label->transform();
    return arc;
}

}  // namespace gr
