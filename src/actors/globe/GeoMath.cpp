#include "actors/globe/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/engine/Math.h"

namespace gr {

glm::quat GeoMath::PitchYawRotation(float pitch, float yaw) {
    return math::Ry(yaw) * math::Rx(pitch);
}

glm::quat GeoMath::MarkerRotation(glm::vec2 coord) {
    return PitchYawRotation(coord.x, -coord.y);
}

glm::quat GeoMath::EulerRotation(glm::vec2 pitchYaw) {
    return PitchYawRotation(pitchYaw.x, pitchYaw.y);
}

glm::vec3 GeoMath::OutwardDirection(glm::vec2 coord) {
    const float lat = coord.x * math::kDeg2Rad;
    const float lon = coord.y * math::kDeg2Rad;
    return {std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
}

glm::vec2 GeoMath::CoordFromRotation(glm::quat markerRotation) {
    return CoordFromDirection(markerRotation * glm::vec3(0.0f, 0.0f, -1.0f));
}

glm::vec2 GeoMath::CoordFromDirection(glm::vec3 direction) {
    const float length = glm::length(direction);
    if (!(length > 0.0f)) return {0.0f, 0.0f};
    const glm::vec3 d = direction / length;
    const float lat = std::asin(math::Clamp(d.y, -1.0f, 1.0f)) * math::kRad2Deg;
    // At the poles the longitude is undefined; atan2(0, 0) gives 0.
    const float lon = std::atan2(d.x, -d.z) * math::kRad2Deg;
    return {lat, lon};
}

float GeoMath::AngleToKm(float degrees) {
    return degrees * EarthCirc / 360.0f;
}

float GeoMath::DistanceKm(glm::quat worldRotationA, glm::quat worldRotationB) {
    return AngleToKm(math::Angle(worldRotationA * math::kForward, worldRotationB * math::kForward));
}

float GeoMath::AngleBetween(glm::vec2 coordA, glm::vec2 coordB) {
    return math::Angle(OutwardDirection(coordA), OutwardDirection(coordB));
}

namespace {

// The unit vector along the arc at a right angle to `a`, towards `b`, and the arc's angle in radians.
std::pair<glm::vec3, float> ArcFrame(glm::vec3 a, glm::vec3 b) {
    // atan2 rather than acos: exact for the short hops a close guess makes, where acos loses its digits.
    const float angle = std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
    glm::vec3 towards = b - a * glm::dot(a, b);
    if (glm::length(towards) < 1e-6f) {
        // The same spot or its antipode: every way round is as long; take the meridian towards the nearer
        // pole (at a pole itself, the 0E meridian).
        const glm::vec3 pole(0.0f, a.y < 0.0f ? -1.0f : 1.0f, 0.0f);
        towards = pole - a * glm::dot(a, pole);
        if (glm::length(towards) < 1e-6f) towards = glm::vec3(0.0f, 0.0f, -1.0f);
    }
    return {glm::normalize(towards), angle};
}

}  // namespace

std::vector<glm::vec3> GeoMath::GreatCircleArc(glm::vec2 from, glm::vec2 to, int count, float radius) {
    count = std::max(count, 2);
    const glm::vec3 a = OutwardDirection(from);
    const auto [towards, angle] = ArcFrame(a, OutwardDirection(to));
    std::vector<glm::vec3> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = angle * static_cast<float>(i) / static_cast<float>(count - 1);
        points.push_back((a * std::cos(t) + towards * std::sin(t)) * radius);
    }
    return points;
}

glm::vec3 GeoMath::GreatCircleMiddle(glm::vec2 from, glm::vec2 to) {
    const glm::vec3 a = OutwardDirection(from);
    const auto [towards, angle] = ArcFrame(a, OutwardDirection(to));
    return glm::normalize(a * std::cos(angle * 0.5f) + towards * std::sin(angle * 0.5f));
}

}  // namespace gr
