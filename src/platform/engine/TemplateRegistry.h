#pragma once

// Templates ("prefabs"): a name mapped to a function that builds an object tree under a parent.
//
//   scene.templates().Register("Coin", [](Scene& s, Transform* parent) {
//       GameObject* coin = s.CreateObject("Coin", parent);
//       coin->AddComponent<Pickup>();
//       return coin;
//   });
//   GameObject* c = scene.templates().Instantiate("Coin", container);
//
// Instantiate marks the root with templateName(). With startActive false the tree is built inside an
// inactive holder and moved under parent already inactive, so none of its components wakes up (no Awake,
// OnEnable) until it is activated. Each template gets a stable id (> 0, in registration order) for pools.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

class GameObject;
class Scene;
class Transform;

using TemplateBuilder = std::function<GameObject*(Scene& scene, Transform* parent)>;

class TemplateRegistry {
public:
    explicit TemplateRegistry(Scene& scene) : scene(scene) {}

    // Replaces a builder registered under the same name (its id stays).
    void Register(std::string name, TemplateBuilder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;  // in registration order
    int IdOf(std::string_view name) const;   // -1 when unknown

    // Null (error "Unknown template {0}" logged) when the name is not registered or the builder built
    // nothing.
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr,
                            bool startActive = true) const;

private:
    struct Entry {
        std::string name;
        TemplateBuilder builder;
    };
    const Entry* FindEntry(std::string_view name) const;

    Scene& scene;
    std::vector<Entry> entries;
};

}  // namespace gr
