#pragma once

// Engine-internal: finds which sphere colliders began or stopped overlapping since the last fixed step.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace gr {

class SphereCollider;

namespace detail {

class ContactDetector {
public:
    // Colliders join while enabled on an active object; leaving forgets their pairs without exit calls.
    void Add(SphereCollider& collider);
    void Remove(SphereCollider& collider);
    int Count() const { return static_cast<int>(colliders.size()); }

    // Tests every pair and sends the enter/exit callbacks.
    void Step();

private:
    struct Sphere {
        glm::vec3 center;
        float radius;
        float minX;
        int index;
    };
    static std::uint64_t Key(int idA, int idB);

    std::vector<SphereCollider*> colliders;
    std::unordered_map<int, SphereCollider*> byId;
    std::unordered_set<std::uint64_t> touching;
    // Scratch buffers kept between steps.
    std::vector<Sphere> spheres;
    std::unordered_set<std::uint64_t> nowTouching;
    std::vector<std::pair<int, int>> entered;  // instance ids
    std::vector<std::pair<int, int>> exited;
};

}  // namespace detail
}  // namespace gr
