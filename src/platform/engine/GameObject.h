#pragma once

// GameObject: a named node of the scene with one Transform and a list of components. Created by
// Scene::CreateObject (or a template), owned by the scene, destroyed with Object::Destroy.
//
//   GameObject* go = scene.CreateObject("Marker", parent);
//   auto* mover = go->AddComponent<MoveToTargetCoord>(speed);
//   go->SetActive(false);
//
// activeSelf is the object's own flag; activeInHierarchy is true when it and all its parents are active.
// Look-ups: GetComponentInChildren / GetComponentsInChildren search the object itself first, then its
// children depth first in sibling order; GetComponentInParent searches the object, then each parent. Both
// skip objects that are not active in the hierarchy unless includeInactive is set.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace gr {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const override { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag) { objectTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return objectTag == tag; }

    // Name of the template this object was instantiated from (root objects of a template only).
    const std::string& templateName() const { return fromTemplate; }
    void SetTemplateName(std::string name) { fromTemplate = std::move(name); }

    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return ownerScene; }

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool active);
    bool IsDestroyPending() const override { return destroyPending; }

    // The new component, already awake on an active object; null if it was destroyed during its own Awake
    // or OnEnable.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        return Attach(std::move(component)) ? raw : nullptr;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components)
            if (auto* found = dynamic_cast<T*>(c.get())) result.push_back(found);
        return result;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (size_t i = 0, n = ChildObjectCount(); i < n; ++i)
            if (auto* found = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->activeInTree)
                if (auto* found = go->GetComponent<T>()) return found;
        return nullptr;
    }

    // Every component in order, the Transform first.
    std::vector<Component*> AllComponents() const;
    size_t ComponentCount() const { return components.size(); }
    // The index-th of them (no copy of the list, for walks made every frame).
    Component* ComponentAt(size_t index) const { return components[index].get(); }

    // Direct children and parent, as objects.
    size_t ChildObjectCount() const;
    GameObject* ChildObject(size_t index) const;
    GameObject* ParentObject() const;

protected:
    void DoDestroy(bool immediate) override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    // False when the component did not survive its own Awake/OnEnable (destroyed there, with or without
    // its object).
    bool Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !activeInTree) return;
        for (const auto& c : components)
            if (auto* found = dynamic_cast<T*>(c.get())) result.push_back(found);
        for (size_t i = 0, n = ChildObjectCount(); i < n; ++i)
            ChildObject(i)->CollectInChildren(result, includeInactive);
    }

    Scene* ownerScene;
    std::string objectName;
    std::string objectTag;
    std::string fromTemplate;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeFlag = true;
    bool activeInTree = true;
    bool destroyPending = false;
    bool destroying = false;
    bool doomed = false;  // in the destruction batch being finished
    int sceneIndex = -1;  // slot in the scene's object list
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace gr

#include "platform/engine/Transform.h"
