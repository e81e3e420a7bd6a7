#pragma once

// Recycles short-lived objects built from templates that carry a PooledObject on their root.
//
//   // the one manager of the scene, parking free instances under `container`:
//   managerObject->AddComponent<PoolsManager>(container, std::vector<PreloadPrefab>{{"CoinFx", 8}});
//   GameObject* fx = PoolsManager::InstantiatePrefab("CoinFx", parent);   // pooled: taken from the pool
//   FX* same = PoolsManager::InstantiatePrefab<FX>("CoinFx", parent);     // the component on its root
//   PoolsManager::ReleaseObject(fx);                                      // parked (or destroyed if
//   unpooled)
//
// A template's pool is keyed on the template registry's stable id. Instances are named "<template>_<n>",
// n counting the instances ever created for that template. Without a manager, or for a template without
// the marker, the same calls make and destroy plain copies.
//
// Released instances are deactivated and parked under poolsContainer. An instance destroyed directly (a
// misuse, warned by PooledObject) is dropped from its pool the next time the pool meets it instead of being
// handed out again.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "toolkit/pooling/Pool.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class Scene;

struct PreloadPrefab {
    std::string prefab;  // a template carrying a PooledObject
    int preloadCount = 0;
};

class PoolsManager : public UniqueInstance<PoolsManager> {
public:
    // Without a container, free instances are parked under the manager's own object.
    PoolsManager() = default;
    explicit PoolsManager(Transform* poolsContainer, std::vector<PreloadPrefab> preloadPrefabs = {});

    Ref<Transform> poolsContainer;
    std::vector<PreloadPrefab> preloadPrefabs;
    std::map<int, Pool> pools;

    // ---- Class operations: work with or without a manager -------------------------------------------

    // A copy of the template under parent at the given local pose, active or not as startActive; taken from
    // its pool when the template is pooled and a manager exists. Null for an unknown template.
    static GameObject* InstantiatePrefab(std::string_view prefab, Transform* parent,
                                         const glm::vec3& position = glm::vec3(0.0f),
                                         const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                         bool startActive = false);
    // The same, returning the T on the copy's root (null when it has none; the copy exists all the same).
    template <class T>
    static T* InstantiatePrefab(std::string_view prefab, Transform* parent,
                                const glm::vec3& position = glm::vec3(0.0f),
                                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                bool startActive = false) {
        GameObject* copy = InstantiatePrefab(prefab, parent, position, rotation, startActive);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    static void ReleasePooledObject(PooledObject* pooledObject);
    // Gives obj back to its pool, or destroys it when it is not a pool's instance or there is no manager.
    static void ReleaseObject(GameObject* obj);
    // Waits delay seconds of game time, releases go (if it still exists), waits one frame. Start it on a
    // component that outlives go (the manager, a container), not on go itself: releasing go deactivates it.
    static Routine DelayReleaseObject(Ref<GameObject> go, float delay);
    // Every Used PooledObject under parent (parent included, inactive objects included) goes back.
    static void ReleaseAllPooledChildren(Transform* parent);

    // ---- Instance operations ------------------------------------------------------------------------

    // The template's stable id, -1 for an unknown template.
    int GetPrefabPoolId(std::string_view prefab) const;
    // The template's pool, created on first use; null for an unknown template.
    Pool* GetPoolFromPrefab(std::string_view prefab);
    Pool* GetPoolId(int id);

    GameObject* GetObjectFromPrefab(std::string_view prefab, Transform* parent, const glm::vec3& position,
                                    const glm::quat& rotation, bool startActive);
    // A new instance for pool, under parent, born active or not; counted and marked used.
    PooledObject* InstantiateObjectForPool(Pool& pool, std::string_view prefab, Transform* parent,
                                           bool startActive);
    // n new instances, parked at once.
    void GrowPool(Pool& pool, std::string_view prefab, int n);
    void ReleaseObject(PooledObject* pooledObject);
    // Destroys every instance of every pool (free and used) and empties them.
    void Clear();
    // The preload list becomes one entry per pool: its template and how many instances it needed.
    void SaveCurrentToPreloading();

    // Whether the template's root carries a PooledObject (learned once per template and kept).
    bool IsPooledTemplate(std::string_view prefab);

    // Also run on ApplicationEvents::onApplicationQuit.
    void OnApplicationQuit() { Clear(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    GameObject* InstantiateAndLearn(std::string_view prefab, Transform* parent, const glm::vec3& position,
                                    const glm::quat& rotation, bool startActive);
    void Adopt(Pool& pool, PooledObject& pooled);
    Scene* OwnScene() const;
    Transform* Container() const;

    std::map<int, bool> pooledTemplates;  // template id -> carries the marker
    Subscription applicationQuit;
};

}  // namespace gr
