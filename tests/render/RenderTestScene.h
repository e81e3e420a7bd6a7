#pragma once

// Small scenes for the renderer's tests and its speed run, built from engine components only.

#include <glm/vec2.hpp>

#include <memory>

namespace gr {

class Scene;
class GameObject;
struct Material;

struct RenderTestScene {
    GameObject* camera = nullptr;
    GameObject* globe = nullptr;
    GameObject* marker = nullptr;  // a target pin at the front of the globe
    GameObject* circle = nullptr;  // a translucent death circle around it
    GameObject* canvas = nullptr;
    GameObject* label = nullptr;  // a UI text in the top half of the screen
    std::shared_ptr<Material> sky;
};

// Camera 2.6 globe radii in front of a unit globe turned so that `facing` (latitude, longitude) faces it;
// the daylight sky, a yellow pin and a red translucent circle at the facing spot, and a white label.
RenderTestScene BuildRenderTestScene(Scene& scene, glm::vec2 facing);

// The speed scene: the test scene plus `soldiers` soldier figures around the front, six characters with
// trails, three particle systems and a HUD of a few texts and images.
RenderTestScene BuildRenderBenchScene(Scene& scene, int soldiers);

}  // namespace gr
