#pragma once

// Sphere colliders, as plain data. The scene tests every pair of enabled colliders on active objects once
// per fixed step; when a pair starts to overlap it sends OnTriggerEnter (either collider is a trigger) or
// OnCollisionEnter to the enabled components of both objects, once; when the pair separates (or one
// collider is disabled, deactivated or destroyed) it is forgotten, so a new overlap raises enter again.
// Exit callbacks are sent only for pairs that separate while both stay enabled.
// Two colliders on the same object never touch each other. There is no collision response: objects only
// learn that they touched.
//
// World sphere: centre = transform()->TransformPoint(center), radius = radius * the largest absolute
// component of lossyScale(). Touching spheres (distance == sum of radii) overlap.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace gr {

namespace detail {
class ContactDetector;
}

class Collider : public Component {
public:
    bool isTrigger = false;

protected:
    Collider() = default;
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, bool trigger = false) : radius(radius) { isTrigger = trigger; }

    float radius = 0.5f;
    glm::vec3 center{0.0f};

    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

private:
    friend class detail::ContactDetector;
    int contactSlot = -1;  // index in the scene's contact list while it takes part
};

}  // namespace gr
