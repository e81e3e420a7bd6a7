#pragma once

// RenderDevice: the one door to OpenGL ES 3 (native) and WebGL2 (web).
//
// How to use
//   RenderDevice device(GraphicsBackend::OpenGLES3);  // a GL context must be current
//   if (!device.Setup()) ...                           // builds the built-in shaders; errors are logged
//   MeshHandle globe = device.CreateMesh(BuildUvSphere(1.0f, 64, 32), "globe");
//   TextureHandle map = device.CreateTexture(MakeEarthImage(1024, 512, 7), {}, "earth");
//   each frame:
//     device.BeginFrame(frame);                        // viewport, clear, camera, light
//     device.Draw({globe, map, model});
//     FrameStats stats = device.EndFrame();
//   device.ReadFramebuffer(image);                     // before the swap: the frame just drawn
//
// Resources are small handle structs. Creating never throws and never returns "nothing": a handle whose
// description was unusable is in the Failed state (query it with State), the reason is in the log, and
// drawing with it is skipped (counted in FrameStats::skippedDraws, logged once per handle). A destroyed
// handle reads as Invalid and is never confused with the resource that reuses its slot.
//
// GraphicsBackend::Dummy runs the same bookkeeping and validation without any GL call: tests and headless
// runs use it with no window and no context. It cannot read pixels back.
//
// The shader set is GLSL ES 3.00 ("#version 300 es"), shared by both builds. Vertex attributes are bound by
// layout location (0 position, 1 normal, 2 uv, 3 colour; 4-7 the instance's model matrix, 8 its tint);
// uniforms are looked up by name after linking.
//
// Instancing: DrawItem::instances (model matrices) with optional instanceTints draws the mesh once per
// entry in one draw call; without instances the item's own model and tint are used (as one instance: every
// draw has the same vertex layout). DrawItem::indices draws a subset of a mesh's triangles chosen each
// frame. Dynamic meshes (CreateMesh with dynamic = true) are rewritten each frame with UpdateMesh:
// particles, lines, UI quads.

#include "platform/render/Bitmap.h"
#include "platform/render/MeshData.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

enum class GraphicsBackend { OpenGLES3, Dummy };

enum class ResourceState { Invalid, Valid, Failed };

struct ShaderHandle {
    std::uint32_t id = 0;
};
struct MeshHandle {
    std::uint32_t id = 0;
};
struct TextureHandle {
    std::uint32_t id = 0;
};

struct ShaderDesc {
    std::string_view vertexSource;
    std::string_view fragmentSource;
};

struct TextureOptions {
    bool repeatU = true;  // wraps around horizontally (globe maps); clamped otherwise
    bool repeatV = false;
    bool mipmaps = true;
};

// What a frame is drawn with. Matrices follow the game's left-handed space: build them with
// glm::lookAtLH and glm::perspectiveLH_NO, which also flip Z for GL's clip space.
struct FrameDesc {
    int width = 0;  // framebuffer size in pixels
    int height = 0;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 lightDirection{0.0f, 0.0f, -1.0f};  // from the surface toward the light
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambientColor{0.3f};
    glm::vec3 cameraPosition{0.0f};  // world space, for the rim
    bool clear = true;
};

enum class BlendMode { Opaque, Alpha, Additive };

struct DrawItem {
    DrawItem() = default;
    DrawItem(MeshHandle mesh, TextureHandle texture = {}, const glm::mat4& model = glm::mat4(1.0f),
             const glm::vec4& tint = glm::vec4(1.0f))
        : mesh(mesh), texture(texture), model(model), tint(tint) {}

    MeshHandle mesh;
    TextureHandle texture;  // no texture: plain white
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    ShaderHandle shader;  // no shader: the built-in set's version for what this item uses

    // Material inputs of the built-in shader.
    glm::vec2 textureScale{1.0f};  // uv * scale; a negative component mirrors the picture
    glm::vec3 colorAdd{0.0f};      // added after lighting
    glm::vec3 emission{0.0f};      // added after lighting, times emissionMap
    TextureHandle emissionMap;     // none: plain white
    glm::vec4 rimColor{0.0f};      // toward the silhouette, alpha is the strength (the globe's atmosphere)
    bool lit = true;               // false: colours as they are (sky, particles, lines, UI)
    glm::vec4 wrapSphere{0.0f};    // w > 0: vertices are pushed onto this sphere (xyz centre, w radius)

    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBack = true;
    int firstIndex = 0;   // draw indices [firstIndex, firstIndex + indexCount) (batches of one dynamic mesh)
    int indexCount = -1;  // -1: to the end
    // Non-empty: these triangles of the mesh's vertices instead of its own indices (a subset chosen this
    // frame, such as the globe's camera-facing half); firstIndex and indexCount then apply to these.
    std::span<const std::uint32_t> indices;

    // Each of the mesh's vertices as a square sprite facing the screen, normal.x its width in world units,
    // the texture across it (the indices are not used; firstIndex and indexCount count vertices). Only
    // up to MaxPointSize() pixels wide, and a sprite whose centre leaves the view is not drawn at all.
    bool points = false;

    std::span<const glm::mat4> instances;      // non-empty: one copy per matrix, one draw call
    std::span<const glm::vec4> instanceTints;  // empty or one per instance (times tint)
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int skippedDraws = 0;
    int instances = 0;  // objects drawn, counting every copy of an instanced draw
    int points = 0;     // sprites of point draws
};

class RenderDevice {
public:
    explicit RenderDevice(GraphicsBackend backend);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    GraphicsBackend Backend() const { return backend; }

    // Builds the built-in shaders and the white texture; false (and logged) if any failed.
    bool Setup();

    ShaderHandle CreateShader(const ShaderDesc& desc, std::string_view name);
    MeshHandle CreateMesh(const MeshData& data, std::string_view name, bool dynamic = false);
    // New contents for a dynamic mesh (an empty one is allowed: nothing to draw this frame).
    bool UpdateMesh(MeshHandle handle, const MeshData& data);
    TextureHandle CreateTexture(const Bitmap& image, const TextureOptions& options, std::string_view name);

    void Destroy(ShaderHandle handle);
    void Destroy(MeshHandle handle);
    void Destroy(TextureHandle handle);

    ResourceState State(ShaderHandle handle) const;
    ResourceState State(MeshHandle handle) const;
    ResourceState State(TextureHandle handle) const;

    ShaderHandle LitShader() const { return litShader; }
    // The widest point sprite the driver draws, in pixels.
    float MaxPointSize() const { return maxPointSize; }
    // The built-in set's version with these shaders::Features, built at its first use (the one a draw
    // without its own shader gets for what it uses).
    ShaderHandle BuiltInShader(unsigned features);

    void BeginFrame(const FrameDesc& frame);
    void Draw(const DrawItem& item);
    FrameStats EndFrame();

    // Called with every draw that is not skipped, on every backend (tests look at what would be drawn;
    // the spans of instanced items are valid only during the call).
    void SetDrawObserver(std::function<void(const DrawItem&)> observer) {
        drawObserver = std::move(observer);
    }

    // The pixels of the frame being drawn (call before the buffers are swapped), top row first.
    bool ReadFramebuffer(Bitmap& out);

private:
    struct Pools;

    GraphicsBackend backend;
    std::unique_ptr<Pools> pools;
    ShaderHandle litShader;
    TextureHandle whiteTexture;
    FrameDesc currentFrame;
    FrameStats stats;
    bool inFrame = false;
    float maxPointSize = 1024.0f;  // the dummy has no limit of its own
    std::function<void(const DrawItem&)> drawObserver;
};

}  // namespace gr
