/*
 * Fills a scene supplied by the caller with a camera, a sky, a globe and a canvas, and returns
 * pointers to the main objects. The bench builder calls the test builder first and then hangs
 * armies, trails, lines, particles and a HUD on the same globe and canvas. Things on the ground
 * share one scheme: a parent at the globe's centre carries the rotation for latitude and
 * longitude, and a child sits at z = -1, on the surface. Trails and particles are advanced here in
 * fixed steps, so they have content before the first frame.
 */
#include "render/RenderTestScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace gr {
namespace {

constexpr float kPi = 3.14159265358979f;

glm::quat Rx(float degrees) {
    return math::Rx(degrees);
}
glm::quat Ry(float degrees) {
    return math::Ry(degrees);
}

// Gives the object a material of its own, so recolouring one does not affect another. The mesh
// name also serves as the material's name.
MeshRenderer* AddMesh(GameObject* go, const std::string& mesh, glm::vec4 color) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = std::make_shared<Material>();
    renderer->material->name = mesh;
    renderer->material->color = color;
    return renderer;
}

GameObject* AddText(Scene& scene, Transform* parent, const std::string& text, glm::vec2 anchor, int size) {
    GameObject* go = scene.CreateObject("Label", parent);
    auto* rect = RectTransform::Of(go);
    // Both anchors are the same point, so the box does not stretch with its parent and the size
    // delta is its full size.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta({900.0f, 160.0f});
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    return go;
}

}  // namespace

// `facing` holds latitude in x and longitude in y, both in degrees.
RenderTestScene BuildRenderTestScene(Scene& scene, glm::vec2 facing) {
    RenderTestScene s;
    s.camera = scene.CreateObject("MainCamera");
    s.camera->SetTag(Camera::kMainCameraTag);
    s.camera->transform()->SetLocalPosition({0.0f, 0.0f, -2.6f});
    auto* camera = s.camera->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;

    auto* settings = scene.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
    s.sky = std::make_shared<Material>();
    s.sky->name = "Skybox";
    for (const char* face : {"front", "back", "left", "right", "up", "down"}) {
        std::string property = std::string("_") + face + "Tex";
        // Raises the letter after the underscore: "_frontTex" becomes "_FrontTex", while the file
        // name keeps "front". The arithmetic needs a lowercase ASCII letter there.
        property[1] = static_cast<char>(property[1] - 'a' + 'A');
        s.sky->textures[property] = std::string("images/sky/daylight_") + face + ".png";
    }
    settings->skybox = s.sky;

    // The globe turned so that `facing` is in front: Rx(-lat) * Ry(lon).
    s.globe = scene.CreateObject("Globe");
    s.globe->transform()->SetLocalRotation(Rx(-facing.x) * Ry(facing.y));
    AddMesh(s.globe, "Globe", glm::vec4(1.0f));

    // A marker at the globe's centre whose spot is `facing` (orientation R(lat, -lon)): its visual at -Z.
    GameObject* markerRoot = scene.CreateObject("Marker", s.globe->transform());
    // The exact inverse of the globe's rotation. The two cancel, so the pin ends up at world (0,
    // 0, -1), on the side towards the camera at z = -2.6.
    markerRoot->transform()->SetLocalRotation(Ry(-facing.y) * Rx(facing.x));
    s.marker = scene.CreateObject("Pin", markerRoot->transform());
    s.marker->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
    s.marker->transform()->SetLocalScale(glm::vec3(2.0f));
    AddMesh(s.marker, "TargetPin", glm::vec4(1.0f, 0.85f, 0.1f, 1.0f));

    GameObject* zone = scene.CreateObject("Zone", s.globe->transform());
    zone->transform()->SetLocalRotation(Ry(-facing.y) * Rx(facing.x));
    GameObject* surface = scene.CreateObject("Surface", zone->transform());
    surface->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
    s.circle = scene.CreateObject("Circle", surface->transform());
    const float a = 0.35f;  // radians of arc
    // Sinks the flat disc until its rim meets the unit sphere. For a = 0.35 the centre lies at z =
    // -cos(a) = -0.939 and the radius is sin(a) = 0.343; 0.939² + 0.343² = 1.
    s.circle->transform()->SetLocalPosition({0.0f, 0.0f, 1.0f - std::cos(a)});
    s.circle->transform()->SetLocalScale(glm::vec3(std::sin(a)));
    AddMesh(s.circle, "DeathCircle", glm::vec4(0.9f, 0.1f, 0.1f, 0.5f));

    s.canvas = scene.CreateObject("Canvas");
    s.canvas->AddComponent<Canvas>();
    // Latin, Cyrillic and Greek in one label, so text drawing has to cope with three scripts.
    s.label = AddText(scene, s.canvas->transform(), "Globe Привет Ωμέγα", {0.5f, 0.85f}, 90);
    return s;
}

RenderTestScene BuildRenderBenchScene(Scene& scene, int soldiers) {
    RenderTestScene s = BuildRenderTestScene(scene, {20.0f, 10.0f});
    Transform* globe = s.globe->transform();
    // Two armies facing each other at the front of the globe.
    for (int i = 0; i < soldiers; ++i) {
        const int side = i % 2;
        // The divisions are on integers, before the cast. Soldiers 26 and 27 both get row 1,
        // column 3, but on opposite sides: longitudes 10 - 6 - 1.2 = 2.8 and 10 + 6 + 1.2 = 17.2,
        // latitude 15 + 3.3 = 18.3. Further rows move away from the enemy, so the gap stays 12
        // degrees.
        const float row = static_cast<float>(i / 20), col = static_cast<float>((i / 2) % 10);
        GameObject* root = scene.CreateObject("Soldier", globe);
        root->transform()->SetLocalRotation(
            Ry(-(10.0f + (side ? 6.0f : -6.0f) + row * 1.2f * (side ? 1 : -1))) *
            Rx(20.0f - 5.0f + col * 1.1f));
        GameObject* body = scene.CreateObject("Body", root->transform());
        body->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
        body->transform()->SetLocalScale(glm::vec3(0.5f));
        auto* r = body->AddComponent<SkinnedMeshRenderer>();
        r->mesh = "SoldierBody";
        r->material = std::make_shared<Material>();  // one material each, as the game makes them
        r->material->color = side ? glm::vec4(0.9f, 0.2f, 0.2f, 1.0f) : glm::vec4(0.2f, 0.4f, 0.95f, 1.0f);
    }
    const char* skins[] = {"CharacterBody",    "Character_Viking",    "Character_Robot",
                           "Character_Pirate", "Character_Astronaut", "Character_Skier"};
    // The bound must match the length of `skins`. Longitudes run from -2 to 18 in steps of 4, and
    // latitude 27 is just north of the soldiers, who end at 24.9.
    for (int i = 0; i < 6; ++i) {
        GameObject* root = scene.CreateObject("Contestant", globe);
        root->transform()->SetLocalRotation(Ry(-(10.0f + static_cast<float>(i - 3) * 4.0f)) * Rx(27.0f));
        GameObject* body = scene.CreateObject("Character", root->transform());
        body->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
        auto* r = body->AddComponent<SkinnedMeshRenderer>();
        r->mesh = skins[i];
        r->material = std::make_shared<Material>();
        r->material->color = glm::vec4(0.3f + 0.1f * static_cast<float>(i), 0.8f, 0.4f, 1.0f);
        auto* trail = body->AddComponent<TrailRenderer>();
        trail->width = 0.006f;
        // No minimum distance, so the short 0.002 steps below are not filtered out.
        trail->minVertexDistance = 0.0f;
        for (int k = 0; k < 40; ++k) {
            // Move first, then simulate, so the trail sees the new position. After 40 steps, 0.8
            // seconds in all, the body stays at x = 0.078.
            body->transform()->SetLocalPosition({0.002f * static_cast<float>(k), 0.0f, -1.0f});
            trail->Simulate(0.02f);
        }
        GameObject* line = scene.CreateObject("Line", root->transform());
        auto* lr = line->AddComponent<LineRenderer>();
        // The points are relative to the line's own object and turn with its root; in world space
        // the six lines would coincide.
        lr->useWorldSpace = false;
        lr->width = 0.004f;
        for (int k = 0; k < 30; ++k) {
            // 30 points make 29 intervals, so t reaches exactly 1. The line bows sideways by up to
            // 0.05 and returns to x = 0, at a z just outside the surface.
            const float t = static_cast<float>(k) / 29.0f;
            lr->AddPosition({std::sin(t * kPi) * 0.05f, t * 0.1f, -1.01f});
        }
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* go = scene.CreateObject("Effect", globe);
        go->transform()->SetLocalPosition({0.2f * static_cast<float>(i - 1), 0.3f, -0.95f});
        auto* ps = go->AddComponent<ParticleSystem>(static_cast<std::uint32_t>(7 + i));
        ps->rateOverTime = 120.0f;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.1f;
        ps->startSize = 0.02f;
        ps->maxParticles = 200;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->shape.radius = 0.05f;
        ps->startColor = glm::vec4(1.0f, 0.8f, 0.3f, 0.9f);
        ps->Play();
        // One second at 120 a second gives about 120 particles, below the cap of 200. As they live
        // one second, more time would not add to them.
        ps->Simulate(1.0f);
    }
    // A HUD: a bar, a gauge and a few texts.
    auto* bar = scene.CreateObject("Bar", s.canvas->transform());
    auto* barRect = RectTransform::Of(bar);
    // Anchored to both top corners, the bar takes the canvas width with nothing added. The pivot
    // on its top edge makes the 200 units hang down into view.
    barRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    barRect->SetSizeDelta({0.0f, 200.0f});
    barRect->SetPivot({0.5f, 1.0f});
    bar->AddComponent<Image>()->color = glm::vec4(0.1f, 0.1f, 0.2f, 0.6f);
    auto* gauge = scene.CreateObject("Gauge", s.canvas->transform());
    RectTransform::Of(gauge)->SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
    RectTransform::Of(gauge)->SetSizeDelta({300.0f, 300.0f});
    auto* fill = gauge->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    // 0.7 of the full turn is 252 degrees, so the radial cut is visible.
    fill->fillAmount = 0.7f;
    fill->color = glm::vec4(0.2f, 0.9f, 0.3f, 1.0f);
    // The results are ignored: s.label still refers to the label of the base scene.
    AddText(scene, s.canvas->transform(), "Round 3/5", {0.2f, 0.95f}, 60);
    AddText(scene, s.canvas->transform(), "1 234 km", {0.8f, 0.95f}, 60);
    AddText(scene, s.canvas->transform(), "Где находится Париж?", {0.5f, 0.7f}, 56);
    AddText(scene, s.canvas->transform(), "Tap! Tap! Tap!", {0.5f, 0.25f}, 80);
    return s;
}

}  // namespace gr
