/*
 * Hands out copies of templates and takes them back, reusing parked instances when the template
 * carries a PooledObject. The static operations go through the registered manager and fall back to
 * plain creation and destruction when there is none. Two tables share the template id as key:
 * pools holds the instances, and pooledTemplates remembers whether a template is pooled, often
 * learnt from its first copy. An instance enters usedObjets through Adopt, moves to freeObjects in
 * ReleaseObject and returns through GetObjectFromPrefab, until Clear empties both.
 */
#include "toolkit/pooling/PoolsManager.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {

namespace {

Scene* SceneFor(Transform* parent) {
    if (PoolsManager* manager = PoolsManager::Instance()) return manager->scene();
    if (parent != nullptr) return parent->scene();
    return Scene::Current();
}

// A reference can still resolve while its component or object awaits destruction; such an instance
// must not be handed out again.
bool IsGone(const Ref<PooledObject>& ref) {
    return !ref || ref->IsDestroyPending() || ref->gameObject()->IsDestroyPending();
}

}  // namespace

PoolsManager::PoolsManager(Transform* poolsContainer, std::vector<PreloadPrefab> preloadPrefabs)
    : poolsContainer(poolsContainer), preloadPrefabs(std::move(preloadPrefabs)) {}

void PoolsManager::OnCreate() {
    // Only the registered manager owns the pools the class operations use.
    if (Instance() == this)
        applicationQuit = ApplicationEvents::onApplicationQuit.Subscribe([this] { Clear(); });
    pools.clear();
    // Copied: GrowPool never edits the list, but a preload entry must not be read through a moving vector.
    const std::vector<PreloadPrefab> preload = preloadPrefabs;
    for (const PreloadPrefab& entry : preload) {
        // An unknown template is logged and skipped, and the remaining entries are still
        // preloaded. A count of 0 creates the pool record without instances.
        if (Pool* pool = GetPoolFromPrefab(entry.prefab)) GrowPool(*pool, entry.prefab, entry.preloadCount);
    }
}

void PoolsManager::OnDestroy() {
    // This destroys instances still in use as well as the parked ones.
    Clear();
    UniqueInstance<PoolsManager>::OnDestroy();
}

Scene* PoolsManager::OwnScene() const {
    return gameObject() != nullptr ? gameObject()->scene() : Scene::Current();
}

Transform* PoolsManager::Container() const {
    if (Transform* container = poolsContainer.Get()) return container;
    return transform();
}

// ---- Class operations ---------------------------------------------------------------------------------

GameObject* PoolsManager::InstantiatePrefab(std::string_view prefab, Transform* parent,
                                            const glm::vec3& position, const glm::quat& rotation,
                                            bool startActive) {
    PoolsManager* manager = Instance();
    if (manager != nullptr) {
        // Three cases follow: a template known to be pooled goes to its pool, one not yet
        // classified is built and classified, and one known to be plain, or without an id, falls
        // through to ordinary instantiation.
        const int id = manager->GetPrefabPoolId(prefab);
        auto known = manager->pooledTemplates.find(id);
        if (id != -1 && known != manager->pooledTemplates.end() && known->second) {
            return manager->GetObjectFromPrefab(prefab, parent, position, rotation, startActive);
        }
        if (id != -1 && known == manager->pooledTemplates.end()) {
            return manager->InstantiateAndLearn(prefab, parent, position, rotation, startActive);
        }
    }
    Scene* scene = SceneFor(parent);
    if (scene == nullptr) {
        Log::Error("No scene to instantiate {0} in", prefab);
        return nullptr;
    }
    GameObject* copy = scene->templates().Instantiate(prefab, parent, startActive);
    if (copy == nullptr) return nullptr;
    // The copy is still returned. Its pool id stays -1, so ReleaseObject will later destroy it
    // instead of parking it.
    if (manager == nullptr && copy->GetComponent<PooledObject>() != nullptr) {
        Log::Warning("Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene");
    }
    copy->transform()->SetLocalPositionAndRotation(position, rotation);
    return copy;
}

GameObject* PoolsManager::InstantiateAndLearn(std::string_view prefab, Transform* parent,
                                              const glm::vec3& position, const glm::quat& rotation,
                                              bool startActive) {
    // Whether a template is pooled shows only on a built copy: the first copy is made as a plain one and,
    // when it carries the marker, joins its pool as if the pool had made it.
    GameObject* copy = OwnScene()->templates().Instantiate(prefab, parent, startActive);
    if (copy == nullptr) return nullptr;
    PooledObject* pooled = copy->GetComponent<PooledObject>();
    // Recorded for plain templates as well, so their next copy skips this step.
    pooledTemplates[GetPrefabPoolId(prefab)] = pooled != nullptr;
    copy->transform()->SetLocalPositionAndRotation(position, rotation);
    if (pooled != nullptr) {
        // The pool pointer needs no null check: InstantiatePrefab comes here only with a valid id,
        // for which GetPoolFromPrefab finds or creates the pool.
        Adopt(*GetPoolFromPrefab(prefab), *pooled);
        pooled->Use();
    }
    return copy;
}

void PoolsManager::Adopt(Pool& pool, PooledObject& pooled) {
    // Marks the template as pooled during preloading too, so a later InstantiatePrefab goes
    // straight to the pool.
    pooledTemplates[pool.id] = true;
    pooled.AddToPool(pool.id);
    // Numbered with the count before it is raised: the first copy of "Coin" is "Coin_0", the
    // second "Coin_1".
    pooled.gameObject()->SetName(pool.prefab + "_" + std::to_string(pool.totalObjectsCount));
    pool.usedObjets[pooled.GetInstanceID()] = Ref<PooledObject>(&pooled);
    pool.totalObjectsCount += 1;
}

void PoolsManager::ReleasePooledObject(PooledObject* pooledObject) {
    if (pooledObject == nullptr) return;
    PoolsManager* manager = Instance();
    if (manager != nullptr && pooledObject->PoolId() != -1) {
        manager->ReleaseObject(pooledObject);
    } else {
        Object::Destroy(pooledObject->gameObject());
    }
}

void PoolsManager::ReleaseObject(GameObject* obj) {
    if (obj == nullptr) return;
    PooledObject* pooled = obj->GetComponent<PooledObject>();
    PoolsManager* manager = Instance();
    if (pooled != nullptr && pooled->PoolId() != -1 && manager != nullptr) {
        manager->ReleaseObject(pooled);
    } else {
        Object::Destroy(obj);
    }
}

Routine PoolsManager::DelayReleaseObject(Ref<GameObject> go, float delay) {
    co_await Wait::Seconds(delay);
    // The object may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (go) ReleaseObject(go.Get());
    co_await Wait::NextFrame();
}

void PoolsManager::ReleaseAllPooledChildren(Transform* parent) {
    if (parent == nullptr) return;
    std::vector<Ref<PooledObject>> found;
    for (PooledObject* pooled : parent->gameObject()->GetComponentsInChildren<PooledObject>(true)) {
        found.emplace_back(pooled);
    }
    // Releasing moves objects out from under parent: walk the list taken before the first release.
    for (const Ref<PooledObject>& pooled : found) {
        // Releasing one object can release others further down the list, as a prefab spawner does
        // with its children in OnRelease. Checking Used() at each step skips those already parked.
        if (pooled && pooled->Used()) ReleasePooledObject(pooled.Get());
    }
}

// ---- Instance operations ------------------------------------------------------------------------------

int PoolsManager::GetPrefabPoolId(std::string_view prefab) const {
    Scene* scene = OwnScene();
    return scene != nullptr ? scene->templates().IdOf(prefab) : -1;
}

Pool* PoolsManager::GetPoolFromPrefab(std::string_view prefab) {
    const int id = GetPrefabPoolId(prefab);
    if (id == -1) {
        Log::Error(this, "Unknown template {0}", prefab);
        return nullptr;
    }
    auto [it, created] = pools.try_emplace(id);
    if (created) {
        it->second.id = id;
        it->second.prefab = std::string(prefab);
    }
    return &it->second;
}

Pool* PoolsManager::GetPoolId(int id) {
    auto it = pools.find(id);
    return it != pools.end() ? &it->second : nullptr;
}

bool PoolsManager::IsPooledTemplate(std::string_view prefab) {
    const int id = GetPrefabPoolId(prefab);
    if (id == -1) return false;
    if (auto it = pooledTemplates.find(id); it != pooledTemplates.end()) return it->second;
    // Answered from existing instances first, because the probe below costs a full build of the
    // template. The result is cached, so a template is probed at most once when the build
    // succeeds.
    if (Pool* pool = GetPoolId(id); pool != nullptr && pool->totalObjectsCount > 0) {
        return pooledTemplates[id] = true;  // its pool already holds instances (preloaded)
    }
    // Built inactive, so none of its components wakes up, and thrown away.
    GameObject* probe = OwnScene()->templates().Instantiate(prefab, Container(), false);
    if (probe == nullptr) return false;
    const bool pooled = probe->GetComponent<PooledObject>() != nullptr;
    // Destroyed at once, so the probe does not linger under the container.
    Object::DestroyImmediate(probe);
    return pooledTemplates[id] = pooled;
}

GameObject* PoolsManager::GetObjectFromPrefab(std::string_view prefab, Transform* parent,
                                              const glm::vec3& position, const glm::quat& rotation,
                                              bool startActive) {
    Pool* pool = GetPoolFromPrefab(prefab);
    if (pool == nullptr) return nullptr;

    PooledObject* pooled = nullptr;
    // Takes the first living instance and drops dead references on the way: with a destroyed entry
    // followed by A, the first is discarded and A is returned. If the list runs out, a new
    // instance is built below, so the pool has no upper limit.
    while (!pool->freeObjects.empty()) {
        Ref<PooledObject> candidate = pool->freeObjects.front();
        pool->freeObjects.pop_front();
        if (IsGone(candidate)) continue;  // destroyed behind the pool's back
        pooled = candidate.Get();
        break;
    }
    if (pooled != nullptr) {
        pool->usedObjets[pooled->GetInstanceID()] = Ref<PooledObject>(pooled);
        pooled->transform()->SetParent(parent, false);
    } else {
        pooled = InstantiateObjectForPool(*pool, prefab, parent, startActive);
        if (pooled == nullptr) return nullptr;
    }

    GameObject* go = pooled->gameObject();
    // The pose is set before activation, so a parked instance does not become active at its old
    // place.
    go->transform()->SetLocalPositionAndRotation(position, rotation);
    go->SetActive(startActive);
    // Brand-new copies get OnReset as well as reused ones, so listeners must cope with it
    // following their Awake.
    pooled->Use();
    return go;
}

PooledObject* PoolsManager::InstantiateObjectForPool(Pool& pool, std::string_view prefab, Transform* parent,
                                                     bool startActive) {
    Scene* scene = OwnScene();
    if (scene == nullptr) return nullptr;
    // The registry builds the copy directly in the requested state, so an inactive one never wakes up.
    GameObject* go = scene->templates().Instantiate(prefab, parent, startActive);
    if (go == nullptr) return nullptr;
    PooledObject* pooled = go->GetComponent<PooledObject>();
    if (pooled == nullptr) {
        // Remembered as plain, so later InstantiatePrefab calls bypass the pool.
        pooledTemplates[pool.id] = false;
        Log::Error(this, "Template {0} has no PooledObject and cannot be pooled", prefab);
        Object::DestroyImmediate(go);
        return nullptr;
    }
    Adopt(pool, *pooled);
    return pooled;
}

void PoolsManager::GrowPool(Pool& pool, std::string_view prefab, int n) {
    for (int i = 0; i < n; ++i) {
        PooledObject* pooled = InstantiateObjectForPool(pool, prefab, Container(), false);
        // Another attempt with the same template would most likely fail too, so growing stops at
        // the first failure.
        if (pooled == nullptr) return;
        // A new instance counts as used until released. This parks it and runs OnRelease on its
        // listeners, just as after a real use.
        ReleaseObject(pooled);
    }
}

void PoolsManager::ReleaseObject(PooledObject* pooledObject) {
    if (pooledObject == nullptr) return;
    // Keeps an instance from entering freeObjects twice, which would later hand the same object to
    // two callers.
    if (!pooledObject->Used()) {
        Log::Warning(pooledObject, "Releasing a non used object");
        return;
    }
    Pool* pool = GetPoolId(pooledObject->PoolId());
    if (pool == nullptr) {
        Log::Warning(pooledObject, "Releasing used object but no pool found");
        return;
    }
    pool->usedObjets.erase(pooledObject->GetInstanceID());
    pool->freeObjects.emplace_back(pooledObject);
    GameObject* go = pooledObject->gameObject();
    go->SetActive(false);
    go->transform()->SetParent(Container(), false);
    // Comes last, once the object is inactive and under the container. Listeners may release
    // nested pooled objects from here, which then leave this hierarchy for the container
    // themselves.
    pooledObject->Release();
}

void PoolsManager::Clear() {
    for (auto& [id, pool] : pools) {
        auto destroy = [](const Ref<PooledObject>& ref) {
            if (!ref) return;
            // Must precede the destruction, or PooledObject::OnDestroy would warn about an object
            // destroyed while still in a pool.
            ref->RemoveFromPool();
            if (!ref->gameObject()->IsDestroyPending()) Object::Destroy(ref->gameObject());
        };
        for (const Ref<PooledObject>& ref : pool.freeObjects) destroy(ref);
        for (const auto& [instanceId, ref] : pool.usedObjets) destroy(ref);
        pool.freeObjects.clear();
        pool.usedObjets.clear();
        // The pool record keeps its id and template name, so it can be filled again, with instance
        // numbers restarting at 0.
        pool.totalObjectsCount = 0;
    }
}

void PoolsManager::SaveCurrentToPreloading() {
    preloadPrefabs.clear();
    // Saves the number created since the last Clear, not the number parked now: a pool that built
    // 5 instances and has 2 free is saved with 5. Calling this after Clear would therefore save
    // zeros.
    for (const auto& [id, pool] : pools)
        preloadPrefabs.push_back(PreloadPrefab{pool.prefab, pool.totalObjectsCount});
}

}  // namespace gr
