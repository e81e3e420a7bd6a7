/*
 * Finds which sphere colliders overlap and turns the changes into callbacks. Add and Remove keep
 * the list of participants; Step builds world spheres from it, compares the overlapping pairs with
 * those of the previous step, and hands new and ended pairs to Dispatch, which reaches the
 * components through SendTo. Only the touching map remembers between steps who overlapped whom.
 */
#include "platform/engine/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ContactDetector.h"
#include "platform/engine/GameObject.h"

namespace gr {

glm::vec3 SphereCollider::WorldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    // The absolute value keeps the radius usable under a mirrored scale: radius 0.5 with scale
    // (-2, 1, 1) gives 1.
    const glm::vec3 s = glm::abs(transform()->lossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}

namespace detail {

namespace {

enum class Contact { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

void SendTo(GameObject& target, Collider& other, Contact contact) {
    // Runs inside the scene's frame: a receiver destroyed by an earlier one is still in memory, not live.
    for (Component* c : target.AllComponents()) {
        // Asked just before each call, so a component that an earlier receiver disabled gets
        // nothing.
        if (!c->isActiveAndEnabled()) continue;
        switch (contact) {
            case Contact::TriggerEnter:
                c->OnTriggerEnter(other);
                break;
            case Contact::TriggerExit:
                c->OnTriggerExit(other);
                break;
            case Contact::CollisionEnter:
                c->OnCollisionEnter(other);
                break;
            case Contact::CollisionExit:
                c->OnCollisionExit(other);
                break;
        }
    }
}

}  // namespace

std::uint64_t ContactDetector::Key(const SphereCollider& a, const SphereCollider& b) {
    std::uint32_t idA = static_cast<std::uint32_t>(a.GetInstanceID());
    std::uint32_t idB = static_cast<std::uint32_t>(b.GetInstanceID());
    if (idA > idB) std::swap(idA, idB);
    // Both argument orders give one key: ids 7 and 3 put 3 in the high half and 7 in the low half.
    // Widening must come before the shift, since a 32-bit value cannot be shifted by 32.
    return (static_cast<std::uint64_t>(idA) << 32) | idB;
}

void ContactDetector::Add(SphereCollider& collider) {
    // A slot of -1 means not listed, so adding twice or removing twice does nothing.
    if (collider.contactSlot >= 0) return;
    collider.contactSlot = static_cast<int>(colliders.size());
    colliders.push_back(&collider);
}

void ContactDetector::Remove(SphereCollider& collider) {
    if (collider.contactSlot < 0) return;
    const size_t slot = static_cast<size_t>(collider.contactSlot);
    // The last collider fills the gap, so list order is not kept. When the leaving collider is
    // itself the last, its slot is rewritten here, which is why -1 is assigned afterwards.
    colliders[slot] = colliders.back();
    colliders[slot]->contactSlot = static_cast<int>(slot);
    colliders.pop_back();
    collider.contactSlot = -1;
    // Without this the map would hold pointers to a collider that has left, and its later return
    // would not count as a new overlap.
    for (auto it = touching.begin(); it != touching.end();)
        it = (it->second.first == &collider || it->second.second == &collider) ? touching.erase(it)
                                                                               : std::next(it);
}

void ContactDetector::Step() {
    if (colliders.size() < 2 && touching.empty()) return;

    spheres.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        const glm::vec3 c = colliders[i]->WorldCenter();
        const float r = colliders[i]->WorldRadius();
        spheres.push_back({c, r, c.x - r, static_cast<int>(i)});
    }
    // Sweep along x: only spheres whose x extents overlap are compared.
    std::sort(spheres.begin(), spheres.end(),
              [](const Sphere& a, const Sphere& b) { return a.minX < b.minX; });

    nowTouching.clear();
    entered.clear();
    exited.clear();
    for (size_t i = 0; i < spheres.size(); ++i) {
        const Sphere& a = spheres[i];
        const float maxX = a.center.x + a.radius;
        // Sorted by minX, the first sphere starting beyond maxX ends the search for this one. With
        // centre x 0 and radius 1, a sphere starting at 1 is still compared and one at 1.5 stops
        // the loop.
        for (size_t j = i + 1; j < spheres.size() && spheres[j].minX <= maxX; ++j) {
            const Sphere& b = spheres[j];
            SphereCollider* ca = colliders[static_cast<size_t>(a.index)];
            SphereCollider* cb = colliders[static_cast<size_t>(b.index)];
            if (ca->gameObject() == cb->gameObject()) continue;
            const glm::vec3 d = a.center - b.center;
            const float reach = a.radius + b.radius;
            // Squared lengths avoid a square root. Centres 3 apart with radii 1 and 2 give 9
            // against 9, which counts as touching.
            if (glm::dot(d, d) > reach * reach) continue;
            // Keep a stable order inside the pair (lower id first) so callbacks come in the same order.
            if (ca->GetInstanceID() > cb->GetInstanceID()) std::swap(ca, cb);
            const std::uint64_t key = Key(*ca, *cb);
            nowTouching.emplace(key, Pair{ca, cb});
            if (!touching.count(key)) entered.emplace_back(ca, cb);
        }
    }
    for (const auto& [key, pair] : touching)
        if (!nowTouching.count(key)) exited.push_back(pair);
    // The swap precedes the callbacks so that a Remove made inside one erases its pairs from the
    // current map.
    touching.swap(nowTouching);

    Dispatch(entered, true);
    Dispatch(exited, false);
}

// Callbacks may disable, deactivate or destroy colliders. This runs inside the scene's frame, so a
// collider destroyed here is still in memory; one that left the contact list is skipped.
void ContactDetector::Dispatch(const std::vector<Pair>& pairs, bool enter) {
    for (const auto& [a, b] : pairs) {
        if (a->contactSlot < 0 || b->contactSlot < 0) continue;
        // One trigger is enough to make the pair a trigger contact. The flags are read at
        // dispatch, so an exit follows their present values.
        const bool trigger = a->isTrigger || b->isTrigger;
        const Contact contact = trigger ? (enter ? Contact::TriggerEnter : Contact::TriggerExit)
                                        : (enter ? Contact::CollisionEnter : Contact::CollisionExit);
        SendTo(*a->gameObject(), *b, contact);
        // The first object's callbacks may have taken either collider out of the list, in which
        // case the second object is not told.
        if (a->contactSlot < 0 || b->contactSlot < 0) continue;
        SendTo(*b->gameObject(), *a, contact);
    }
}

}  // namespace detail
}  // namespace gr
