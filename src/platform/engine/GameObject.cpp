/*
 * Holds the parts of a scene object that need the full Scene and Transform types. Changes to
 * activity, components and lifetime are noted here and then handed to the owning scene, while
 * parent and child look-ups go through the Transform.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"

namespace gr {

// The Transform pointer is still null here and must be set before any parent or child look-up, as
// those use it unchecked.
GameObject::GameObject(Scene& scene, std::string name) : ownerScene(&scene), objectName(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeFlag == active) return;
    activeFlag = active;
    ownerScene->RefreshTree(*this);
}

bool GameObject::Attach(std::unique_ptr<Component> component) {
    Scene::CallbackScope scope(*ownerScene);  // keeps `added` in memory for the check below
    Component& added = *component;
    added.owner = this;
    added.isCollider = dynamic_cast<SphereCollider*>(&added) != nullptr;
    // Owner and list entry are set before the scene is told, so code it runs can already find the
    // component.
    components.push_back(std::move(component));
    ownerScene->RegisterComponent(added);
    ownerScene->RefreshComponent(added);
    return !added.dying;
}

std::vector<Component*> GameObject::AllComponents() const {
    std::vector<Component*> all;
    all.reserve(components.size());
    for (const auto& c : components) all.push_back(c.get());
    return all;
}

size_t GameObject::ChildObjectCount() const {
    return transformComponent->Children().size();
}

GameObject* GameObject::ChildObject(size_t index) const {
    // `index` must be below ChildObjectCount(); it is not checked.
    return transformComponent->Children()[index]->gameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = transformComponent->parent();
    return parent ? parent->gameObject() : nullptr;
}

void GameObject::DoDestroy(bool immediate) {
    if (immediate) {
        ownerScene->DestroyObjectNow(*this);
    } else if (!destroyPending) {
        // The flag keeps a second deferred request from queueing the object twice; an immediate
        // one goes ahead even when it is set.
        destroyPending = true;
        ownerScene->QueueDestroy(*this);
    }
}

}  // namespace gr
