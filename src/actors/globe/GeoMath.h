#pragma once

// Geographic coordinates on the globe: how a (latitude, longitude) pair becomes a marker orientation, and
// how far apart two markers are.
//
//   marker->transform()->SetLocalRotation(GeoMath::MarkerRotation({48.85f, 2.35f}));   // over Paris
//   float km = GeoMath::DistanceKm(a->transform()->rotation(), b->transform()->rotation());
//
// A coordinate is a glm::vec2 in degrees: x = latitude (north +), y = longitude (east +). In the globe's own
// frame (0, 0) lies on -Z, the north pole on +Y and (0, 90E) on +X. A marker at c has the local orientation
// R(c.x, -c.y) with R(pitch, yaw) = Ry(yaw) * Rx(pitch); its spot is that orientation applied to -Z.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gr {

struct GeoMath {
    // Kilometres. The circumference is computed in single precision on purpose: distances must match the
    // game's figures to the last digit.
    static constexpr float EarthRadius = 6371.0f;
    static constexpr float EarthCirc = EarthRadius * 6.2831855f;

    // R(pitch, yaw) = Ry(yaw) * Rx(pitch), degrees.
    static glm::quat PitchYawRotation(float pitch, float yaw);
    // The marker orientation of a geographic coordinate: R(lat, -lon).
    static glm::quat MarkerRotation(glm::vec2 coord);
    // Raw (pitch, yaw) pair, no sign change: R(pitchYaw.x, pitchYaw.y).
    static glm::quat EulerRotation(glm::vec2 pitchYaw);

    // Unit vector from the globe's centre through the spot, in the globe's frame.
    static glm::vec3 OutwardDirection(glm::vec2 coord);
    // The coordinate whose spot a marker with this orientation (relative to the globe) selects.
    static glm::vec2 CoordFromRotation(glm::quat markerRotation);
    // The coordinate of a direction from the globe's centre (need not be unit; zero gives (0, 0)).
    static glm::vec2 CoordFromDirection(glm::vec3 direction);

    // Degrees of arc to kilometres on the Earth's surface.
    static float AngleToKm(float degrees);
    // Angle in degrees (0...180) between the +Z axes of two world orientations, in kilometres.
    static float DistanceKm(glm::quat worldRotationA, glm::quat worldRotationB);
    // Great-circle angle between two coordinates, degrees.
    static float AngleBetween(glm::vec2 coordA, glm::vec2 coordB);

    // `count` (at least 2) evenly spaced points of the shorter great-circle arc from `from` to `to`, both
    // included, on a sphere of `radius` around the globe's centre, in the globe's frame. Between antipodes
    // every way is as long: the one by the pole nearer to `from` is taken.
    static std::vector<glm::vec3> GreatCircleArc(glm::vec2 from, glm::vec2 to, int count, float radius);
    // The direction (unit) halfway along that arc.
    static glm::vec3 GreatCircleMiddle(glm::vec2 from, glm::vec2 to);
};

}  // namespace gr
