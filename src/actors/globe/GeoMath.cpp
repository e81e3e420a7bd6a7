#include "actors/globe/GeoMath.h"

#include <cmath>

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

}  // namespace gr
