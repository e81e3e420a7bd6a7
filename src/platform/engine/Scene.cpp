#include "platform/engine/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/ContactDetector.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace gr {

namespace {

Scene* currentScene = nullptr;

// Small spill-over of float frame times must not cost a fixed step.
constexpr double kFixedStepTolerance = 1e-6;

void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (size_t i = 0; i < root.ChildObjectCount(); ++i) CollectTree(*root.ChildObject(i), out);
}

std::vector<Ref<Component>> ComponentRefs(const GameObject& object) {
    std::vector<Ref<Component>> refs;
    for (Component* c : object.AllComponents()) refs.emplace_back(c);
    return refs;
}

}  // namespace

Scene::Scene()
    : routines(std::make_unique<detail::RoutineScheduler>()),
      contacts(std::make_unique<detail::ContactDetector>()),
      templateRegistry(*this) {
    Time::Reset();
    currentScene = this;
}

Scene::~Scene() {
    tearingDown = true;
    while (!roots.empty()) DestroyObjectNow(*roots.back()->gameObject());
    // Objects created by OnDestroy callbacks of the last ones, if any.
    while (!objects.empty()) DestroyObjectNow(*objects.back()->transform()->root()->gameObject());
    routines->StopAll();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() {
    return currentScene;
}

void Scene::SetCurrent(Scene* scene) {
    currentScene = scene;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->scene() != this) {
        Log::Error("CreateObject: the parent of {0} belongs to another scene; created at the root", name);
        parent = nullptr;
    }
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* object = owned.get();
    object->sceneIndex = static_cast<int>(objects.size());
    objects.push_back(std::move(owned));

    auto transform = std::make_unique<Transform>();
    transform->owner = object;
    object->transformComponent = transform.get();
    object->components.push_back(std::move(transform));

    Transform* t = object->transformComponent;
    t->parentTransform = parent;
    if (parent) {
        parent->children.push_back(t);
        object->activeInTree = parent->gameObject()->activeInTree;
    } else {
        roots.push_back(t);
    }
    return object;
}

GameObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    struct Search {
        static GameObject* In(Transform* t, std::string_view name, bool includeInactive) {
            GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy()) return nullptr;
            if (go->name() == name) return go;
            for (Transform* child : t->Children())
                if (GameObject* found = In(child, name, includeInactive)) return found;
            return nullptr;
        }
    };
    for (Transform* root : roots)
        if (GameObject* found = Search::In(root, name, includeInactive)) return found;
    return nullptr;
}

RoutineHandle Scene::StartRoutine(Routine routine) {
    return routines->Start(std::move(routine), nullptr);
}

int Scene::RunningRoutineCount() const {
    return routines->RunningCount();
}

int Scene::ActiveColliderCount() const {
    return contacts->Count();
}

// ---- Frame ----------------------------------------------------------------------------------------------

void Scene::Tick(float dt) {
    Time::Advance(dt);

    fixedAccumulator += static_cast<double>(dt > 0.0f ? dt : 0.0f) * static_cast<double>(Time::timeScale());
    const double step = Time::kFixedDeltaTime;
    while (fixedAccumulator + kFixedStepTolerance >= step) {
        fixedAccumulator -= step;
        Time::BeginFixedStep();
        RunPendingStarts();
        RunPass(Pass::Fixed);
        contacts->Step();
        Time::EndFixedStep();
        ++fixedSteps;
    }
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;

    RunPendingStarts();
    RunPass(Pass::Update);
    routines->RunFrame();
    RunPass(Pass::Late);
    routines->RunEndOfFrame();
    FlushDestroyed();
}

void Scene::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        std::vector<Ref<Component>> due;
        due.swap(pendingStarts);
        for (auto& ref : due) {
            Component* c = ref.Get();
            if (c && c->live && !c->started) {
                c->started = true;
                c->Start();
            }
        }
    }
}

void Scene::RunPass(Pass pass) {
    ++passDepth;
    // Components added during the pass land past `count` and wait for the next one.
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (!c || !c->live || !c->started) continue;
        switch (pass) {
            case Pass::Fixed:
                c->FixedUpdate();
                break;
            case Pass::Update:
                c->Update();
                break;
            case Pass::Late:
                c->LateUpdate();
                break;
            case Pass::None:
                break;
        }
    }
    --passDepth;
}

void Scene::CompactBehaviours() {
    if (!behavioursHaveHoles || passDepth > 0) return;
    size_t kept = 0;
    for (Component* c : behaviours) {
        if (!c) continue;
        c->behaviourIndex = static_cast<int>(kept);
        behaviours[kept++] = c;
    }
    behaviours.resize(kept);
    behavioursHaveHoles = false;
}

// ---- Lifecycle ------------------------------------------------------------------------------------------

void Scene::RegisterComponent(Component& component) {
    component.behaviourIndex = static_cast<int>(behaviours.size());
    behaviours.push_back(&component);
}

void Scene::RefreshComponent(Component& c) {
    GameObject& go = *c.owner;
    if (go.activeInTree && !c.awoken && !c.dying) {
        c.awoken = true;
        Ref<Component> alive = &c;
        c.Awake();
        if (!alive) return;
    }
    const bool shouldBeLive = go.activeInTree && c.enabledFlag && c.awoken && !c.dying;
    if (shouldBeLive && !c.live) {
        c.live = true;
        if (c.isCollider) contacts->Add(static_cast<SphereCollider&>(c));
        if (!c.started) pendingStarts.emplace_back(&c);
        c.OnEnable();
    } else if (!shouldBeLive && c.live) {
        c.live = false;
        if (c.isCollider) contacts->Remove(static_cast<SphereCollider&>(c));
        Ref<Component> alive = &c;
        c.OnDisable();
        if (!alive) return;
    }
    // Leaving the active hierarchy (not mere disabling) ends the component's routines.
    if ((!go.activeInTree || c.dying) && c.routineCount > 0) routines->StopOwnedBy(c);
}

void Scene::RefreshTree(GameObject& root) {
    std::vector<Ref<GameObject>> changed;
    struct Walk {
        static void Run(GameObject& go, bool parentActive, std::vector<Ref<GameObject>>& changed) {
            const bool now = go.activeFlag && parentActive && !go.destroying;
            if (now == go.activeInTree) return;  // nothing below changes either
            go.activeInTree = now;
            changed.emplace_back(&go);
            for (size_t i = 0; i < go.ChildObjectCount(); ++i) Run(*go.ChildObject(i), now, changed);
        }
    };
    GameObject* parent = root.ParentObject();
    Walk::Run(root, parent ? parent->activeInTree : true, changed);
    for (auto& ref : changed) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (auto& c : ComponentRefs(*go))
            if (Component* component = c.Get(); component && !component->isTransform)
                RefreshComponent(*component);
    }
}

void Scene::QueueDestroy(Object& object) {
    pendingDestroy.emplace_back(&object);
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy.empty()) {
        std::vector<Ref<Object>> due;
        due.swap(pendingDestroy);
        for (auto& ref : due) {
            Object* object = ref.Get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object))
                DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(object))
                DestroyComponentNow(*c);
        }
    }
    CompactBehaviours();
    routines->Compact();
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.isTransform || c.dying || !c.owner || c.owner->destroying) return;
    GameObject& go = *c.owner;
    c.destroyPending = true;
    c.dying = true;
    Ref<Component> alive = &c;
    RefreshComponent(c);  // OnDisable, routines stopped
    if (!alive) return;
    if (c.awoken && !c.destroyed) {
        c.destroyed = true;
        c.OnDestroy();
        if (!alive) return;
    }
    if (c.routineCount > 0) routines->StopOwnedBy(c);
    if (c.behaviourIndex >= 0) {
        behaviours[static_cast<size_t>(c.behaviourIndex)] = nullptr;
        behavioursHaveHoles = true;
    }
    c.MarkDead();
    auto it = std::find_if(go.components.begin(), go.components.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        go.components.erase(it);
    }
    CompactBehaviours();
}

void Scene::DestroyObjectNow(GameObject& root) {
    if (root.destroying) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Ref<GameObject>> treeRefs;
    for (GameObject* go : tree) {
        go->destroying = true;
        go->destroyPending = true;
        treeRefs.emplace_back(go);
    }

    // The whole tree leaves the hierarchy first (OnDisable everywhere), then each component gets OnDestroy.
    for (auto& ref : treeRefs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        go->activeInTree = false;
        for (auto& c : ComponentRefs(*go)) {
            Component* component = c.Get();
            if (!component || component->isTransform) continue;
            component->dying = true;
            RefreshComponent(*component);
        }
    }
    for (auto& ref : treeRefs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (auto& c : ComponentRefs(*go)) {
            Component* component = c.Get();
            if (!component || component->isTransform) continue;
            component->dying = true;
            if (component->awoken && !component->destroyed) {
                component->destroyed = true;
                component->OnDestroy();
            }
        }
    }

    // Callbacks may have created objects under the dying ones, or moved some away: everything that is
    // or was in the tree goes.
    std::vector<GameObject*> doomed;
    std::unordered_set<GameObject*> doomedSet;
    for (auto& ref : treeRefs)
        if (GameObject* go = ref.Get(); go && doomedSet.insert(go).second) doomed.push_back(go);
    for (size_t i = 0; i < doomed.size(); ++i)
        for (Transform* child : doomed[i]->transform()->children)
            if (doomedSet.insert(child->gameObject()).second) {
                child->gameObject()->destroying = true;
                doomed.push_back(child->gameObject());
            }

    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(doomed.size());
    for (GameObject* go : doomed) {
        Transform* t = go->transform();
        // Unlink from a parent that survives (or from the roots).
        if (!t->parentTransform || !doomedSet.count(t->parentTransform->gameObject())) {
            auto& list = t->SiblingList();
            list.erase(std::find(list.begin(), list.end(), t));
        }
        for (auto& c : go->components) {
            if (c->routineCount > 0) routines->StopOwnedBy(*c);
            if (c->isCollider && c->live) contacts->Remove(static_cast<SphereCollider&>(*c));
            c->live = false;
            if (c->behaviourIndex >= 0) {
                behaviours[static_cast<size_t>(c->behaviourIndex)] = nullptr;
                behavioursHaveHoles = true;
            }
            c->MarkDead();
        }
        go->MarkDead();
        const size_t index = static_cast<size_t>(go->sceneIndex);
        owned.push_back(std::move(objects[index]));
        if (index + 1 != objects.size()) {
            objects[index] = std::move(objects.back());
            objects[index]->sceneIndex = static_cast<int>(index);
        }
        objects.pop_back();
    }
    CompactBehaviours();
    // `owned` deletes the objects here, with their components.
}

}  // namespace gr
