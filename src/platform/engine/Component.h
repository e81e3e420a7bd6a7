#pragma once

// Component: behaviour attached to one GameObject. Derive from it and override what you need.
//
// Lifecycle (the scene calls these; never call them yourself):
//   Awake      once, when the component is on an active-in-hierarchy object for the first time (at
//              AddComponent, or later when the object becomes active); even if the component is disabled
//   OnEnable   each time it becomes enabled on an active-in-hierarchy object (right after Awake the first
//   time) Start      once, before its first FixedUpdate/Update, at the next fixed step or Update pass
//   FixedUpdate / Update / LateUpdate   each fixed step / frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, when destroyed, if Awake ran
// Contact callbacks (sphere colliders, once per fixed step): OnTriggerEnter/Exit when either collider is a
// trigger, otherwise OnCollisionEnter/Exit; sent to the enabled components of both objects.
//
// Components added, enabled or created during a pass are not called in that pass; they start at the next.
// A component is created only through GameObject::AddComponent<T>(args...): gameObject() is not set in
// the constructor, use Awake for set-up that needs it.

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    Scene* scene() const;
    // The name of its object.
    const std::string& name() const override;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live; }
    bool IsDestroyPending() const override { return destroyPending; }

    // Look-ups on its object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine owned by this component; it runs at once up to its first wait. On an inactive object
    // the routine is not started (warning logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // An override never calls these base versions: reaching one tells the scene that the component's class
    // has nothing to do in that pass, and the scene stops calling it there.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(Collider& other) { (void)other; }
    virtual void OnCollisionExit(Collider& other) { (void)other; }

protected:
    void DoDestroy(bool immediate) override;

private:
    friend class GameObject;
    friend class Scene;
    friend class Transform;
    friend class detail::RoutineScheduler;

    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool live = false;  // enabled and active as last notified (OnEnable sent, OnDisable not yet)
    bool started = false;
    bool destroyPending = false;
    bool dying = false;      // being destroyed now: no longer live, never again
    bool destroyed = false;  // OnDestroy sent
    bool isTransform = false;
    bool isCollider = false;
    int behaviourIndex = -1;     // slot in the scene's update list
    int pendingStartIndex = -1;  // slot in the scene's list of Starts to run
    int routineCount = 0;
};

}  // namespace gr

#include "platform/engine/GameObject.h"
