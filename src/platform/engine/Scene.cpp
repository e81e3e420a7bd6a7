/*
 * Owns the objects of a scene, calls their components in a fixed order each frame and takes them
 * apart in stages. Components sit in one slot array, and each pass walks a list of indices into
 * it. RefreshComponent decides when a component wakes, goes live or stops being live, and queues
 * its Start, which runs before the next pass. Destruction first runs the callbacks, then unlinks
 * everything and moves it to dead lists, which FreeDead empties later. Lists that may be in use
 * are blanked in place and compacted afterwards.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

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

// Parents come before their children, so in BeginDestroy OnDisable and OnDestroy reach an object
// before those below it.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (size_t i = 0; i < root.ChildObjectCount(); ++i) CollectTree(*root.ChildObject(i), out);
}

}  // namespace

Scene::Scene()
    : routines(std::make_unique<detail::RoutineScheduler>()),
      contacts(std::make_unique<detail::ContactDetector>()),
      templateRegistry(*this) {
    // Building a scene restarts the shared clock and makes this scene current, even if another one
    // is still alive.
    Time::Reset();
    currentScene = this;
}

Scene::~Scene() {
    {
        CallbackScope scope(*this);
        while (!roots.empty()) DestroyObjectNow(*roots.back()->gameObject());
    }
    // Routines started on the scene itself have no owner, so destroying the objects did not stop
    // them.
    routines->StopAll();
    FreeDead();
    // A scene built later may have become current; it must stay so.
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
    // Position in the owning list, which lets FinishDestroy remove the object without a search; it
    // must be updated whenever the object moves there.
    object->sceneIndex = static_cast<int>(objects.size());
    objects.push_back(std::move(owned));

    object->components.reserve(4);
    // The transform belongs to the object for good: DestroyComponentNow refuses it, and the
    // enabling and destroying code passes over it through isTransform.
    auto transform = std::make_unique<Transform>();
    transform->owner = object;
    object->transformComponent = transform.get();
    object->components.push_back(std::move(transform));

    Transform* t = object->transformComponent;
    t->parentTransform = parent;
    if (parent) {
        parent->children.push_back(t);
        // Under an inactive parent the object starts inactive, and its components get no Awake
        // until it becomes active.
        object->activeInTree = parent->gameObject()->activeInTree;
    } else {
        roots.push_back(t);
    }
    return object;
}

// Depth first in the order of roots and children: a "Ball" under the first root is found before a
// second root named "Ball". Unless inactive objects are included, an inactive one hides its whole
// subtree.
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
    CallbackScope scope(*this);
    Time::Advance(dt);

    // A negative dt adds nothing, and a timeScale of 0 stops the fixed steps while the passes
    // below still run.
    fixedAccumulator += static_cast<double>(dt > 0.0f ? dt : 0.0f) * static_cast<double>(Time::timeScale());
    const double step = Time::kFixedDeltaTime;
    // What is left over carries to the next frame. With a step of 0.02, a dt of 0.05 at scale 1
    // runs two steps and keeps 0.01.
    while (fixedAccumulator + kFixedStepTolerance >= step) {
        fixedAccumulator -= step;
        Time::BeginFixedStep();
        // Repeated before every step, because RunPass calls only started components: one created
        // in the previous step gets its Start before its first FixedUpdate.
        RunPendingStarts();
        RunPass(Pass::Fixed);
        // After FixedUpdate, so that contacts are computed from the positions it set.
        contacts->Step();
        Time::EndFixedStep();
        ++fixedSteps;
    }
    // A step accepted through the tolerance leaves a tiny debt: 0.0199995 minus 0.02 is
    // -0.0000005, which is dropped here.
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;

    RunPendingStarts();
    RunPass(Pass::Update);
    routines->RunFrame();
    RunPass(Pass::Late);
    routines->RunEndOfFrame();
    // Last, so objects queued by Destroy during the frame still take part in the rest of it.
    FlushDestroyed();
}

void Scene::RunPendingStarts() {
    CallbackScope scope(*this);
    // By index: a Start may add components (appended, started in this same run) or destroy pending ones.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i];
        if (!c) continue;
        pendingStarts[i] = nullptr;
        c->pendingStartIndex = -1;
        // A component disabled since it was queued is dropped without Start; RefreshComponent
        // queues it again when it next goes live.
        if (c->live && !c->started && !c->dying) {
            // Set before the call, so that disabling and enabling the component inside its own
            // Start does not queue a second one.
            c->started = true;
            SyncSlot(*c);
            c->Start();
        }
    }
    pendingStarts.clear();
}

void Scene::RunPass(Pass pass) {
    const int p = pass == Pass::Fixed ? 0 : pass == Pass::Update ? 1 : 2;
    const unsigned char skip = kSlotNoPass[p];
    std::vector<unsigned>& slots = passSlots[p];
    // Entries of emptied slots and skipped passes are dropped only outside any pass, since a
    // running one walks these lists by index.
    if (passSkipped[p] && passDepth == 0) {
        std::erase_if(slots, [&](unsigned index) {
            const BehaviourSlot& slot = behaviours[index];
            return !slot.component || (slot.flags & skip);
        });
        passSkipped[p] = false;
    }
    ++passDepth;
    // Components added during the pass land past `count` and wait for the next one. By index: they also
    // grow the lists.
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        const BehaviourSlot slot = behaviours[slots[i]];
        // Flags are read when the component's turn comes, so one disabled by an earlier callback
        // in this pass is not called. An emptied slot has no flags and fails here too, before its
        // null component could be used.
        if ((slot.flags & (kSlotRunning | skip)) != kSlotRunning) continue;
        Component* c = slot.component;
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

// Amortised: a long run of immediate destructions between frames does not rescan the list each time.
void Scene::CompactIfSparse() {
    // With 10 slots, 5 holes are left alone and the sixth triggers compaction.
    if (behaviourHoles * 2 > behaviours.size()) CompactBehaviours();
}

void Scene::CompactBehaviours() {
    // Moving slots during a pass would make the indices it is walking point to other components.
    if (behaviourHoles == 0 || passDepth > 0) return;
    size_t kept = 0;
    for (const BehaviourSlot& slot : behaviours) {
        if (!slot.component) continue;
        slot.component->behaviourIndex = static_cast<int>(kept);
        // Slots slide down in place and keep their order, so components are still called in the
        // order they were registered. With A, a hole and C, C moves from index 2 to 1.
        behaviours[kept++] = slot;
    }
    behaviours.resize(kept);
    behaviourHoles = 0;
    // The pass lists still hold the old indices.
    RebuildPassSlots();
}

void Scene::RebuildPassSlots() {
    for (int p = 0; p < kPassCount; ++p) {
        passSlots[p].clear();
        for (size_t i = 0; i < behaviours.size(); ++i)
            if (behaviours[i].component && !(behaviours[i].flags & kSlotNoPass[p]))
                passSlots[p].push_back(static_cast<unsigned>(i));
        passSkipped[p] = false;
    }
}

// ---- Lifecycle ------------------------------------------------------------------------------------------

void Scene::RegisterComponent(Component& component) {
    // A new component joins every pass list; SkipPass later takes it out of those it does not
    // need.
    component.behaviourIndex = static_cast<int>(behaviours.size());
    behaviours.push_back({&component, 0});
    for (std::vector<unsigned>& slots : passSlots)
        slots.push_back(static_cast<unsigned>(component.behaviourIndex));
    SyncSlot(component);
}

void Scene::SyncSlot(const Component& c) {
    // Without a slot, as after ForgetComponent, there is nothing to update.
    if (c.behaviourIndex < 0) return;
    BehaviourSlot& slot = behaviours[static_cast<size_t>(c.behaviourIndex)];
    if (c.live && c.started)
        slot.flags |= kSlotRunning;
    else
        slot.flags &= static_cast<unsigned char>(~kSlotRunning);
}

void Scene::SkipPass(const Component& c, unsigned char passBit) {
    if (c.behaviourIndex < 0) return;
    // The flag alone stops the calls at once; the list entry goes when RunPass next cleans up.
    behaviours[static_cast<size_t>(c.behaviourIndex)].flags |= passBit;
    for (int p = 0; p < kPassCount; ++p)
        if (kSlotNoPass[p] == passBit) passSkipped[p] = true;
}

// Brings one component in line with its object's activity and its own enabled flag. Awake comes
// once, when the object is first active, even for a disabled component. OnEnable and OnDisable
// come only when the live state changes, so repeated calls do nothing more.
void Scene::RefreshComponent(Component& c) {
    CallbackScope scope(*this);
    GameObject& go = *c.owner;
    if (go.activeInTree && !c.awoken && !c.dying) {
        c.awoken = true;
        c.Awake();
        // Awake may have destroyed its own component.
        if (c.dying) return;
    }
    // Worked out after Awake, which may have changed the enabled flag or the object's activity.
    const bool shouldBeLive = go.activeInTree && c.enabledFlag && c.awoken && !c.dying;
    if (shouldBeLive && !c.live) {
        // State is updated before the callback, so a refresh caused from inside OnEnable sees it
        // as done and does not repeat it.
        c.live = true;
        SyncSlot(c);
        if (c.isCollider) contacts->Add(static_cast<SphereCollider&>(c));
        if (!c.started && c.pendingStartIndex < 0) {
            c.pendingStartIndex = static_cast<int>(pendingStarts.size());
            pendingStarts.push_back(&c);
        }
        c.OnEnable();
    } else if (!shouldBeLive && c.live) {
        c.live = false;
        SyncSlot(c);
        if (c.isCollider) contacts->Remove(static_cast<SphereCollider&>(c));
        c.OnDisable();
    }
    // Leaving the active hierarchy (not mere disabling) ends the component's routines.
    if ((!go.activeInTree || c.dying) && c.routineCount > 0) routines->StopOwnedBy(c);
}

// Activity flags change over the whole subtree first and the callbacks follow, so an Awake or
// OnDisable that looks at other objects in it sees their new state, not a half-changed tree.
void Scene::RefreshTree(GameObject& root) {
    CallbackScope scope(*this);
    std::vector<GameObject*> changed;
    struct Walk {
        static void Run(GameObject& go, bool parentActive, std::vector<GameObject*>& changed) {
            const bool now = go.activeFlag && parentActive && !go.destroying;
            if (now == go.activeInTree) return;  // nothing below changes either
            go.activeInTree = now;
            changed.push_back(&go);
            for (size_t i = 0; i < go.ChildObjectCount(); ++i) Run(*go.ChildObject(i), now, changed);
        }
    };
    GameObject* parent = root.ParentObject();
    // A root has no parent to depend on, so only its own flag and its destruction count.
    Walk::Run(root, parent ? parent->activeInTree : true, changed);
    // Memory stays valid inside the scope even if a callback destroys some of these.
    for (GameObject* go : changed)
        for (Component* c : go->AllComponents())
            if (!c->isTransform && !c->dying) RefreshComponent(*c);
}

void Scene::QueueDestroy(Object& object) {
    // The index also marks the object as queued, so a second Destroy in the same frame adds
    // nothing.
    if (object.pendingDestroyIndex >= 0) return;
    object.pendingDestroyIndex = static_cast<int>(pendingDestroy.size());
    pendingDestroy.push_back(&object);
}

// The entry is blanked, not erased, so the other entries keep their indices and FlushDestroyed
// keeps its place.
void Scene::ForgetPendingDestroy(Object& object) {
    const size_t index = static_cast<size_t>(object.pendingDestroyIndex);
    if (object.pendingDestroyIndex >= 0 && index < pendingDestroy.size() && pendingDestroy[index] == &object)
        pendingDestroy[index] = nullptr;
    object.pendingDestroyIndex = -1;
}

void Scene::FlushDestroyed() {
    CallbackScope scope(*this);
    std::vector<GameObject*> batch;
    // By index: OnDestroy callbacks may queue more (appended, handled in this same flush).
    size_t begin = 0;
    while (begin < pendingDestroy.size()) {
        // The queue is handled in rounds. With 3 entries whose callbacks queue 1 more, the first
        // round covers 0 to 2 and the second covers 3; each round unlinks its objects in one go.
        const size_t end = pendingDestroy.size();
        for (size_t i = begin; i < end; ++i) {
            Object* object = pendingDestroy[i];
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object))
                BeginDestroy(*go, batch);
            else if (auto* c = dynamic_cast<Component*>(object))
                DestroyComponentNow(*c);
        }
        FinishDestroy(batch);
        begin = end;
    }
    // Entries still here were refused, such as a transform; resetting the index lets them be
    // queued again.
    for (Object* left : pendingDestroy)
        if (left) left->pendingDestroyIndex = -1;
    pendingDestroy.clear();
    CompactBehaviours();
    routines->Compact();
}

void Scene::DestroyComponentNow(Component& c) {
    // A component of an object already being destroyed goes with it in FinishDestroy; erasing it
    // here would shift the list BeginDestroy is walking.
    if (c.isTransform || c.dying || !c.owner || c.owner->destroying) return;
    CallbackScope scope(*this);
    GameObject& go = *c.owner;
    c.destroyPending = true;
    c.dying = true;
    RefreshComponent(c);  // OnDisable, routines stopped
    // OnDestroy answers Awake: a component that never woke gets none, and the flag keeps it from
    // coming twice.
    if (c.awoken && !c.destroyed) {
        c.destroyed = true;
        c.OnDestroy();
    }
    ForgetComponent(c);
    // Looked up only after the callbacks, which may have added or removed components and moved
    // this one.
    auto it = std::find_if(go.components.begin(), go.components.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components.end()) {
        // Kept alive rather than freed, since the call may come from one of the component's own
        // methods.
        deadComponents.push_back(std::move(*it));
        go.components.erase(it);
    }
    CompactIfSparse();
}

void Scene::DestroyObjectNow(GameObject& root) {
    CallbackScope scope(*this);
    std::vector<GameObject*> batch;
    BeginDestroy(root, batch);
    FinishDestroy(batch);
}

void Scene::BeginDestroy(GameObject& root, std::vector<GameObject*>& batch) {
    // When a parent and its child are both queued, the parent's turn takes the child along and the
    // child's own turn ends here.
    if (root.destroying) return;
    CallbackScope scope(*this);
    // In a flush the batch may already hold other trees; this call handles only what it adds.
    const size_t first = batch.size();
    CollectTree(root, batch);
    for (size_t i = first; i < batch.size(); ++i) {
        // The whole tree is marked before any callback, so a callback that destroys part of it
        // again returns at once, and RefreshTree counts these objects as inactive.
        batch[i]->destroying = true;
        batch[i]->destroyPending = true;
    }
    // The whole tree leaves the hierarchy first (OnDisable everywhere), then each component gets OnDestroy.
    // Callbacks may add components or objects: the snapshots below are of what was there.
    const size_t last = batch.size();
    // A dying object's components are never erased before it goes (DestroyComponentNow leaves them), only
    // added to: walking by index up to the count at the start is safe.
    for (size_t i = first; i < last; ++i) {
        GameObject* go = batch[i];
        go->activeInTree = false;
        for (size_t k = 0, n = go->components.size(); k < n; ++k) {
            Component* c = go->components[k].get();
            if (c->isTransform || c->dying) continue;
            // Makes RefreshComponent treat the component as leaving: OnDisable if it was live,
            // routines stopped, and no first Awake.
            c->dying = true;
            RefreshComponent(*c);
        }
    }
    for (size_t i = first; i < last; ++i) {
        GameObject* go = batch[i];
        for (size_t k = 0, n = go->components.size(); k < n; ++k) {
            Component* c = go->components[k].get();
            if (c->isTransform || c->destroyed || !c->awoken) continue;
            c->dying = true;
            c->destroyed = true;
            c->OnDestroy();
        }
    }
}

// Removes the scene's own references to the component without calling OnDisable or OnDestroy;
// those must have run before.
void Scene::ForgetComponent(Component& c) {
    c.dying = true;
    c.live = false;
    if (c.routineCount > 0) routines->StopOwnedBy(c);
    if (c.isCollider) contacts->Remove(static_cast<SphereCollider&>(c));
    if (c.behaviourIndex >= 0) {
        // Emptied in place, so other components keep their indices and a running pass can go on.
        behaviours[static_cast<size_t>(c.behaviourIndex)] = {};
        c.behaviourIndex = -1;
        ++behaviourHoles;
    }
    if (c.pendingStartIndex >= 0) {
        // RunPendingStarts may be walking this list, so the entry becomes null and is passed over.
        pendingStarts[static_cast<size_t>(c.pendingStartIndex)] = nullptr;
        c.pendingStartIndex = -1;
    }
    ForgetPendingDestroy(c);
    c.MarkDead();
}

void Scene::FinishDestroy(std::vector<GameObject*>& batch) {
    // Everything that is or was in a dying tree goes, with whatever callbacks created under it, even if a
    // callback moved it elsewhere.
    std::vector<GameObject*> doomed;
    doomed.reserve(batch.size());
    // A child queued before its parent is in the batch twice; the flag lets it through once, or it
    // would be removed from the lists twice.
    for (GameObject* go : batch)
        if (!go->doomed) {
            go->doomed = true;
            doomed.push_back(go);
        }
    // The list grows while it is walked, so children of children are reached too. Objects found
    // only here were created or moved under the tree by callbacks.
    for (size_t i = 0; i < doomed.size(); ++i)
        for (Transform* child : doomed[i]->transform()->children)
            if (GameObject* go = child->gameObject(); !go->doomed) {
                go->doomed = true;
                go->destroying = true;
                go->activeInTree = false;
                doomed.push_back(go);
            }

    // Unlink from surviving parents (or the roots): one sweep per list.
    std::vector<Transform*> dirtyParents;
    bool dirtyRoots = false;
    for (GameObject* go : doomed) {
        Transform* parent = go->transform()->parentTransform;
        if (!parent)
            dirtyRoots = true;
        else if (!parent->gameObject()->doomed)
            dirtyParents.push_back(parent);
    }
    // Each dying child listed its parent, and sorting brings the repeats together for removal: 100
    // dead children of one parent cost one sweep of its list, not 100. Doomed parents need none,
    // as they go as well.
    std::sort(dirtyParents.begin(), dirtyParents.end());
    dirtyParents.erase(std::unique(dirtyParents.begin(), dirtyParents.end()), dirtyParents.end());
    auto isDoomed = [](Transform* t) { return t->gameObject()->doomed; };
    for (Transform* parent : dirtyParents) std::erase_if(parent->children, isDoomed);
    if (dirtyRoots) std::erase_if(roots, isDoomed);

    for (GameObject* go : doomed) {
        for (auto& c : go->components) ForgetComponent(*c);
        ForgetPendingDestroy(*go);
        go->MarkDead();
        const size_t index = static_cast<size_t>(go->sceneIndex);
        deadObjects.push_back(std::move(objects[index]));
        // The last object fills the gap, which avoids shifting the list: of 5 objects, removing
        // index 1 moves index 4 there and sets its sceneIndex to 1. The order of this list
        // therefore means nothing; searches follow the roots and children.
        if (index + 1 != objects.size()) {
            objects[index] = std::move(objects.back());
            objects[index]->sceneIndex = static_cast<int>(index);
        }
        objects.pop_back();
    }
    batch.clear();
    CompactIfSparse();
}

void Scene::FreeDead() {
    // Destructors may, in principle, destroy more: loop until nothing is left.
    while (!deadObjects.empty() || !deadComponents.empty()) {
        // Freed from local lists, so a destructor that destroys more adds to the members and not
        // to the list being cleared; the loop then takes another turn.
        std::vector<std::unique_ptr<GameObject>> objectsToFree;
        std::vector<std::unique_ptr<Component>> componentsToFree;
        objectsToFree.swap(deadObjects);
        componentsToFree.swap(deadComponents);
        objectsToFree.clear();
        componentsToFree.clear();
        // Keep the capacity for the next frame's batch.
        if (deadObjects.empty()) deadObjects.swap(objectsToFree);
        if (deadComponents.empty()) deadComponents.swap(componentsToFree);
    }
}

}  // namespace gr
