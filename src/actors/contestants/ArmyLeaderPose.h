#pragma once

// What every soldier of one army works out from its leader's pose before placing itself: the leader's
// heading on the globe (its cosine and sine), the latitude spacing and the leader marker's Euler angles.
// An army of sixty did it sixty times a frame; the leader keeps the last result, and a soldier reuses it only
// when the pose it reads is the same to the bit, so reusing never changes a value.

#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gr {

struct ArmyLeaderPose {
    // What it was worked out from.
    glm::quat reference{1.0f, 0.0f, 0.0f, 0.0f};  // the frame the latitude is read in
    glm::quat markerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool heading = false;  // the leader has a figure with a parent to take the heading from
    glm::vec3 forward{0.0f}, right{0.0f}, outward{0.0f};
    bool known = false;

    // What it gives.
    float headingCos = 1.0f;
    float headingSin = 0.0f;
    float latitudeScale = 1.0f;  // the yaw spacing is divided by it
    glm::vec3 markerEuler{0.0f};

    bool Matches(const ArmyLeaderPose& other) const {
        return known && Same(reference, other.reference) && Same(markerRotation, other.markerRotation) &&
               heading == other.heading &&
               (!heading ||
                (Same(forward, other.forward) && Same(right, other.right) && Same(outward, other.outward)));
    }

private:
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
};

}  // namespace gr
