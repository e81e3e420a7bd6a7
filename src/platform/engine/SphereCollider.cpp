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
    const glm::vec3 s = glm::abs(transform()->lossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}

namespace detail {

namespace {

enum class Contact { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

void SendTo(GameObject& target, Collider& other, Contact contact) {
    // Runs inside the scene's frame: a receiver destroyed by an earlier one is still in memory, not live.
    for (Component* c : target.AllComponents()) {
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

std::uint64_t ContactDetector::Key(int idA, int idB) {
    if (idA > idB) std::swap(idA, idB);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(idA)) << 32) |
           static_cast<std::uint32_t>(idB);
}

void ContactDetector::Add(SphereCollider& collider) {
    if (byId.emplace(collider.GetInstanceID(), &collider).second) colliders.push_back(&collider);
}

void ContactDetector::Remove(SphereCollider& collider) {
    const int id = collider.GetInstanceID();
    if (byId.erase(id) == 0) return;
    colliders.erase(std::find(colliders.begin(), colliders.end(), &collider));
    for (auto it = touching.begin(); it != touching.end();) {
        const int a = static_cast<int>(*it >> 32);
        const int b = static_cast<int>(*it & 0xffffffffu);
        it = (a == id || b == id) ? touching.erase(it) : std::next(it);
    }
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
        for (size_t j = i + 1; j < spheres.size() && spheres[j].minX <= maxX; ++j) {
            const Sphere& b = spheres[j];
            SphereCollider* ca = colliders[static_cast<size_t>(a.index)];
            SphereCollider* cb = colliders[static_cast<size_t>(b.index)];
            if (ca->gameObject() == cb->gameObject()) continue;
            const glm::vec3 d = a.center - b.center;
            const float reach = a.radius + b.radius;
            if (glm::dot(d, d) > reach * reach) continue;
            const std::uint64_t key = Key(ca->GetInstanceID(), cb->GetInstanceID());
            nowTouching.insert(key);
            if (!touching.count(key)) entered.emplace_back(ca->GetInstanceID(), cb->GetInstanceID());
        }
    }
    for (std::uint64_t key : touching)
        if (!nowTouching.count(key))
            exited.emplace_back(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu));
    touching.swap(nowTouching);

    // Callbacks may disable, deactivate or destroy colliders: each pair is looked up again before use.
    auto dispatch = [this](const std::vector<std::pair<int, int>>& pairs, bool enter) {
        for (const auto& [idA, idB] : pairs) {
            auto findLive = [this](int id) -> SphereCollider* {
                auto it = byId.find(id);
                return it != byId.end() ? it->second : nullptr;
            };
            SphereCollider* a = findLive(idA);
            SphereCollider* b = findLive(idB);
            if (!a || !b) continue;
            const bool trigger = a->isTrigger || b->isTrigger;
            const Contact contact = trigger ? (enter ? Contact::TriggerEnter : Contact::TriggerExit)
                                            : (enter ? Contact::CollisionEnter : Contact::CollisionExit);
            SendTo(*a->gameObject(), *b, contact);
            a = findLive(idA);
            b = findLive(idB);
            if (!a || !b) continue;
            SendTo(*b->gameObject(), *a, contact);
        }
    };
    dispatch(entered, true);
    dispatch(exited, false);
}

}  // namespace detail
}  // namespace gr
