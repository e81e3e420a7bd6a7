#pragma once

// RenderSettings: the scene-wide look the renderer reads, as data: the sky box material and the light.
// One per scene (the renderer uses the first active one it finds); without one the sky is the clear colour.
//
//   auto* settings = scene.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
//   settings->skybox = ambiances.SkyMat();     // a six-sided sky material: "_FrontTex" ... "_DownTex"
//
// The sky material is shared, so recolouring or retexturing it (a new ambiance) shows at the next frame.

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Renderer.h"

namespace gr {

class RenderSettings : public Component {
public:
    std::shared_ptr<Material> skybox;                 // textures "_FrontTex" (+Z) "_BackTex" "_LeftTex" ...
    glm::vec4 clearColor{0.42f, 0.66f, 0.92f, 1.0f};  // behind everything when a sky face is missing
    glm::vec3 lightDirection{-0.45f, 0.55f, -0.70f};  // from the surface toward the sun
    glm::vec3 lightColor{0.80f, 0.78f, 0.72f};
    glm::vec3 ambientColor{0.48f, 0.50f, 0.56f};
};

}  // namespace gr
