#pragma once

// Engine-internal: finds which sphere colliders began or stopped overlapping since the last fixed step.

#include <cstdint>
#include <unordered_map>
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
    using Pair = std::pair<SphereCollider*, SphereCollider*>;
    static std::uint64_t Key(const SphereCollider& a, const SphereCollider& b);
    void Dispatch(const std::vector<Pair>& pairs, bool enter);

    std::vector<SphereCollider*> colliders;
    // Pairs overlapping at the last step; a collider leaving takes its pairs with it, so the pointers here
    // always name registered colliders.
    std::unordered_map<std::uint64_t, Pair> touching;
    // Scratch buffers kept between steps.
    std::vector<Sphere> spheres;
    std::unordered_map<std::uint64_t, Pair> nowTouching;
    std::vector<Pair> entered;
    std::vector<Pair> exited;
};

}  // namespace detail
}  // namespace gr
