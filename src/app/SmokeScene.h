#pragma once

// The first picture on screen: a toy earth turning in front of the sky. It proves the whole chain (engine
// scene and clock, window, context, shaders, meshes, textures, camera, screenshots) on every build. Its globe
// is one object in the scene it is given: the window's is the application's (which ticks it), the plain
// headless run's a scene of its own.

#include "app/SmokeSceneLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderDevice.h"

namespace gr {

// Turns its object about the globe's axis, west to east, at a steady game-time rate.
class GlobeSpin : public Component {
public:
    explicit GlobeSpin(float degreesPerSecond) : degreesPerSecond(degreesPerSecond) {}
    void Update() override;
    float SpinDegrees() const { return spinDegrees; }

private:
    float degreesPerSecond;
    float spinDegrees = 0.0f;
};

class SmokeScene {
public:
    // Adds the turning globe to `scene`, which outlives this.
    explicit SmokeScene(Scene& scene);

    // Creates the globe's mesh and texture; false when the device could not make them (logged).
    bool CreateGraphics(RenderDevice& device);
    FrameStats Draw(RenderDevice& device, int framebufferWidth, int framebufferHeight) const;
    float SpinDegrees() const { return spin ? spin->SpinDegrees() : 0.0f; }

private:
    Ref<GameObject> globe;
    Ref<GlobeSpin> spin;
    MeshHandle globeMesh;
    TextureHandle earthTexture;
};

}  // namespace gr
