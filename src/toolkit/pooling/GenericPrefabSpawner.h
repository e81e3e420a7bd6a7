#pragma once

// A placeholder that keeps one instance of a template as its child, spawned when the spawner is created and
// (inside a pooled object) again each time that object is taken from its pool, and given back when the object
// is released. T is the component the instance is known by.
//
//   node->AddComponent<PrefabSpawner>("FlagVisual");   // spawns at once when node is active

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "toolkit/pooling/PooledObjectListener.h"
#include "toolkit/pooling/PoolsManager.h"

namespace gr {

namespace detail {
void RecursiveSpawnFrom(GameObject* root);
}

template <class T>
class GenericPrefabSpawner : public Component, public PooledObjectListener {
public:
    GenericPrefabSpawner() = default;
    explicit GenericPrefabSpawner(std::string prefab) : prefab(std::move(prefab)) {}

    std::string prefab;  // template name; empty: spawns nothing
    Ref<T> instance;

    void Spawn() {
        if (prefab.empty()) return;
        Clean();
        GameObject* copy = PoolsManager::InstantiatePrefab(prefab, transform());
        if (copy == nullptr) return;
        instance = Ref<T>(copy->GetComponent<T>());
        Transform* t = copy->transform();
        t->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(1.0f));
        copy->SetActive(true);
        OnSpawned();
    }

    // Gives back the instance if it is still here, then whatever else hangs directly under the spawner.
    void Clean() {
        if (T* current = instance.Get()) {
            if (current->transform()->parent() == transform()) {
                PoolsManager::ReleaseObject(current->gameObject());
                instance.Reset();
            }
        }
        const std::vector<Transform*> children = transform()->Children();
        for (Transform* child : children) {
            GameObject* go = child->gameObject();
            if (!go->IsDestroyPending()) PoolsManager::ReleaseObject(go);
        }
    }

    // Spawns every PrefabSpawner from the own object down.
    void RecursiveSpawn() { detail::RecursiveSpawnFrom(gameObject()); }
    static void RecursiveSpawn(GameObject* root) { detail::RecursiveSpawnFrom(root); }

    void OnReset() override { Spawn(); }
    void OnRelease() override { Clean(); }

protected:
    void Awake() override { Spawn(); }
    virtual void OnSpawned() {}
};

}  // namespace gr
