/*
 * Registers builders for the decorations that ambiance entries name as their prefab. Each builder
 * creates a small object tree under the given parent and returns its root, which a spawner can
 * then place as a whole. The look is not fixed here: AmbianceSpecialColor components tie the
 * objects to the shared special materials, so recolouring those materials changes decorations
 * already in the scene.
 */
#include "meta/ambiances/AmbianceTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "meta/ambiances/AmbianceSpecialColor.h"
#include "meta/ambiances/AmbiantParticleColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/Transform.h"

namespace gr {

namespace {

// A mesh whose material is the shared special material `specialId` of the ambiance.
GameObject* AddSpecialMesh(Scene& scene, Transform* parent, const std::string& name, const std::string& mesh,
                           const std::string& specialId) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    // The mesh starts with a material of its own; AmbianceSpecialColor, at its default slot 0,
    // puts the shared one there when it applies. If specialId is unknown, this one stays.
    renderer->material = std::make_shared<Material>();
    renderer->material->name = mesh;
    go->AddComponent<AmbianceSpecialColor>(specialId);
    return go;
}

GameObject* BuildParticles(Scene& scene, Transform* parent, std::string_view name, float rate, float lifetime,
                           float speed, glm::vec3 gravity) {
    GameObject* go = scene.CreateObject(std::string(name), parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = rate;
    ps->startLifetime = lifetime;
    ps->startSpeed = speed;
    ps->startSize = 0.02f;
    ps->gravity = gravity;
    // Above what the callers need at rate times lifetime: Snowfall has about 25 * 6 = 150 alive at
    // once, Embers 30 * 3 = 90 and Fireflies 8 * 4 = 32.
    ps->maxParticles = 300;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 1.6f;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = "Particle";
    go->AddComponent<AmbianceSpecialColor>("Particles");
    go->AddComponent<AmbiantParticleColor>("Particles");
    return go;
}

}  // namespace

// The loader checks prefab names against AmbianceTemplates::All(), so a template added here must
// be listed there as well before an ambiance can name it.
void RegisterAmbianceTemplates(TemplateRegistry& registry) {
    registry.Register(std::string(AmbianceTemplates::CloudRing), [](Scene& scene, Transform* parent) {
        GameObject* root = scene.CreateObject(std::string(AmbianceTemplates::CloudRing), parent);
        constexpr int kPuffs = 8;
        constexpr float kRadius = 1.35f;
        for (int i = 0; i < kPuffs; ++i) {
            // Splits a full turn into 8 steps of 45 degrees. For i = 2, a is a quarter turn and
            // the puff lands at about (0, -0.15, 1.35); the 3 * a term makes the height rise and
            // fall three times around the ring.
            const float a = 6.2831855f * static_cast<float>(i) / kPuffs;
            GameObject* puff = AddSpecialMesh(scene, root->transform(), "Cloud", "Cloud", "Clouds");
            puff->transform()->SetLocalPosition(
                glm::vec3(std::cos(a) * kRadius, 0.15f * std::sin(3.0f * a), std::sin(a) * kRadius));
            puff->transform()->SetLocalScale(glm::vec3(0.18f));
        }
        return root;
    });
    registry.Register(std::string(AmbianceTemplates::Moon), [](Scene& scene, Transform* parent) {
        GameObject* moon =
            AddSpecialMesh(scene, parent, std::string(AmbianceTemplates::Moon), "Moon", "Moon");
        moon->transform()->SetLocalScale(glm::vec3(0.27f));
        return moon;
    });
    registry.Register(std::string(AmbianceTemplates::Satellite), [](Scene& scene, Transform* parent) {
        GameObject* sat = AddSpecialMesh(scene, parent, std::string(AmbianceTemplates::Satellite),
                                         "Satellite", "Satellite");
        sat->transform()->SetLocalScale(glm::vec3(0.08f));
        return sat;
    });
    registry.Register(std::string(AmbianceTemplates::Snowfall), [](Scene& scene, Transform* parent) {
        return BuildParticles(scene, parent, AmbianceTemplates::Snowfall, 25.0f, 6.0f, 0.05f,
                              glm::vec3(0.0f, -0.05f, 0.0f));
    });
    registry.Register(std::string(AmbianceTemplates::Embers), [](Scene& scene, Transform* parent) {
        return BuildParticles(scene, parent, AmbianceTemplates::Embers, 30.0f, 3.0f, 0.15f,
                              glm::vec3(0.0f, 0.08f, 0.0f));
    });
    registry.Register(std::string(AmbianceTemplates::Fireflies), [](Scene& scene, Transform* parent) {
        return BuildParticles(scene, parent, AmbianceTemplates::Fireflies, 8.0f, 4.0f, 0.03f,
                              glm::vec3(0.0f));
    });
}

}  // namespace gr
