/*
 * Builds a tilted, textured globe in a given scene, turns it with game time and draws it as a
 * single frame. The constructor adds the object and its GlobeSpin, whose Update writes the
 * rotation that Draw later reads through the transform. CreateGraphics must run before Draw, which
 * uses its mesh and texture handles.
 */
#include "app/SmokeScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshData.h"
#include "platform/render/ProceduralTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gr {

// The axis is tipped toward the viewer so the north cap shows.
constexpr float kAxisTiltDegrees = -20.0f;

void GlobeSpin::Update() {
    // Wrapping keeps the angle small however long it runs. At 24 degrees per second a full turn
    // takes 15 seconds.
    spinDegrees = math::Repeat(spinDegrees + degreesPerSecond * Time::deltaTime(), 360.0f);
    // A positive turn about +Y takes +Z to +X; the side facing the viewer (-Z) moves right, eastward.
    transform()->SetLocalRotation(math::Rx(kAxisTiltDegrees) * math::Ry(-spinDegrees));
}

SmokeScene::SmokeScene(Scene& scene) {
    globe = scene.CreateObject("SmokeGlobe");
    // Same pose as a spin of zero, so a frame drawn before the first Update shows no jump.
    globe->transform()->SetLocalRotation(math::Rx(kAxisTiltDegrees));
    spin = globe->AddComponent<GlobeSpin>(SmokeSceneLayout::kSpinDegreesPerSecond);
}

bool SmokeScene::CreateGraphics(RenderDevice& device) {
    globeMesh = device.CreateMesh(BuildUvSphere(SmokeSceneLayout::kGlobeRadius, 64, 32), "globe");
    earthTexture = device.CreateTexture(MakeEarthImage(1024, 512, 7u), TextureOptions{}, "earth");
    return device.State(globeMesh) == ResourceState::Valid &&
           device.State(earthTexture) == ResourceState::Valid;
}

FrameStats SmokeScene::Draw(RenderDevice& device, int framebufferWidth, int framebufferHeight) const {
    FrameDesc frame;
    frame.width = framebufferWidth;
    frame.height = framebufferHeight;
    const auto& sky = SmokeSceneLayout::kSky;
    // Bytes become fractions: 150 / 255 is about 0.59.
    frame.clearColor = glm::vec4(sky[0] / 255.0f, sky[1] / 255.0f, sky[2] / 255.0f, 1.0f);
    const glm::vec3 eye(0.0f, 0.0f, -SmokeSceneLayout::kCameraDistance);
    frame.view = glm::lookAtLH(eye, glm::vec3(0.0f), math::kUp);
    // A zero height would divide by zero, so it falls back to a square. A 540 by 960 window gives
    // 0.5625.
    const float aspect =
        framebufferHeight > 0 ? static_cast<float>(framebufferWidth) / framebufferHeight : 1.0f;
    frame.projection =
        glm::perspectiveLH_NO(glm::radians(SmokeSceneLayout::kVerticalFieldOfView), aspect, 0.1f, 100.0f);
    frame.lightDirection = glm::vec3(-0.5f, 0.6f, -1.0f);  // from the upper left, behind the camera
    frame.lightColor = glm::vec3(0.6f);
    frame.ambientColor = glm::vec3(0.5f);

    device.BeginFrame(frame);
    // Without the globe, the frame still begins and ends, leaving just the sky colour.
    if (globe) device.Draw(DrawItem{globeMesh, earthTexture, globe->transform()->localToWorldMatrix()});
    return device.EndFrame();
}

}  // namespace gr
