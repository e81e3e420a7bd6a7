#pragma once

// SceneRenderer: walks an engine Scene each frame and draws what its data components describe.
//
// How to use
//   RenderDevice device(GraphicsBackend::OpenGLES3);    // a GL context must be current (Dummy: none)
//   device.Setup();
//   SceneRenderer renderer(device);
//   renderer.Setup();                                   // meshes by name, font atlas, particle dot; logged
//   each frame, after scene.Tick(dt):
//     SceneFrameStats stats = renderer.Draw(scene, framebufferWidth, framebufferHeight);
//   device.ReadFramebuffer(image);                      // a screenshot of what was just drawn
//
// What one Draw does, in this order:
//   1. walks the active objects: the main camera (the first enabled Camera tagged "MainCamera", else the
//      first enabled Camera), the first RenderSettings (sky box material and light), every enabled
//      MeshRenderer / SkinnedMeshRenderer, ParticleSystem, LineRenderer and TrailRenderer;
//   2. opaque meshes, grouped by mesh and material inputs: one instanced draw call per group (soldiers,
//      bars, coins... many objects, few calls); a mesh with coarser versions is drawn with the coarsest
//      meant for the size its bounding sphere takes on screen; only the triangles that face the camera
//      are sent (copies seen from different sides take up to four calls);
//   3. the six-sided sky box: the RenderSettings' sky material's "_FrontTex" (+Z, ahead of the camera),
//      "_BackTex", "_LeftTex" (-X), "_RightTex", "_UpTex", "_DownTex", around the camera, unlit; a face
//      without a picture, or wholly outside the view, is left out. It lies behind everything; drawn after the
//      opaque meshes with the depth test, it only fills the pixels they left;
//   4. transparent meshes (colour alpha below 1) and sprites (a SpriteRenderer's picture on a unit quad in
//      its object's xy plane, tinted by its colour, unlit), farthest first, then every particle as a
//      camera-facing square: point sprites in one draw call, and quads in another for those near the
//      screen's edges (a point goes wholly once its centre leaves the view);
//   5. line and trail ribbons, camera-facing, in one draw call;
//   6. the UI: every enabled root Canvas (lowest sortingOrder first), its Images and Texts in draw order,
//      batched into as few draw calls as textures allow (plain rectangles and text share the font atlas).
//
// Materials (platform/engine/Renderer.h) are read, never written:
//   colour         "_TintColor" when the material has it, else the main colour; alpha below 1 is translucent
//   "_ColorAdd"    added after lighting (rgb)
//   "_EmissionColor" added after lighting, times "_EmissionMap" (white without one), only with the
//                  "_EMISSION" keyword
//   main texture   its picture under data/ and mainTextureScale (negative mirrors); without one, the mesh's
//                  own (the globe's earth map)
// A ParticleSystem's particles take its start colours times the colour of a renderer on the same object
// whose mesh is "Particle" or none (that renderer draws nothing of its own): the ambiances recolour
// particles through that material. A renderer with another mesh next to particles is drawn as a mesh.
// A mesh name the library does not know is drawn as a small box and logged once. Only material slot 0 is
// read: the library's meshes are one part each and carry their shades in vertex colours. One font serves
// every Text (its font name is not read).

#include "platform/render/FontAtlas.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextureCache.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gr {

class Scene;
class Component;
class GameObject;
class ParticleSystem;
class LineRenderer;
class TrailRenderer;
class Camera;
class SpriteRenderer;
class RenderSettings;
struct Material;

struct SceneFrameStats {
    FrameStats device;     // draw calls, triangles, skipped draws, objects drawn (all passes)
    int opaqueGroups = 0;  // instanced draws of opaque meshes
    int opaqueObjects = 0;
    int transparentObjects = 0;
    int particles = 0;
    int lineSegments = 0;
    int uiQuads = 0;
    int uiBatches = 0;
    bool hasCamera = false;  // false: drawn from the default viewpoint (no enabled camera)
};

class SceneRenderer {
public:
    explicit SceneRenderer(RenderDevice& device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    std::string fontFile = "fonts/Comfortaa-Bold.ttf";  // under data/

    // Loads the font and builds the per-frame buffers; false (and logged) when something is missing, in
    // which case what can be drawn still is (text needs the font).
    bool Setup();

    SceneFrameStats Draw(const Scene& scene, int width, int height);

    const FontAtlas& Font() const { return font; }
    TextureCache& Textures() { return textures; }
    // The view and projection of the last frame (tests project points with them).
    const glm::mat4& View() const { return view; }
    const glm::mat4& Projection() const { return projection; }
    // Where the last frame's camera puts a world point on a width x height picture, in pixels from the
    // top-left; false for a point behind the camera.
    bool ProjectToPixels(glm::vec3 point, int width, int height, glm::vec2& out) const;

private:
    struct MeshEntry {
        MeshHandle handle;
        MeshInfo info;  // without its vertex data once uploaded
        float radius = 0.0f;
        std::vector<std::pair<float, MeshHandle>> coarser;  // MeshLod::belowPixels and the uploaded mesh
        // Each version's triangle planes, to send the GPU only the triangles that face the camera.
        std::vector<std::pair<MeshHandle, FacePlanes>> faces;
    };
    struct MeshItem {
        const MeshEntry* mesh = nullptr;
        const Material* material = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 wrapSphere{0.0f};
        const SpriteRenderer* sprite = nullptr;  // a picture on a unit quad instead of the material
    };
    struct ParticleItem {
        const ParticleSystem* system = nullptr;
        glm::vec4 tint{1.0f};
    };
    struct Walk;
    // What the walk does with a component, by its type.
    enum class Kind : std::uint8_t {
        None,
        MeshRenderer,
        SkinnedMeshRenderer,
        OtherRenderer,
        Sprite,
        Camera,
        Settings,
        Line,
        Trail,
        Particles
    };
    Kind KindOf(const Component& component);

    const MeshEntry& MeshNamed(const std::string& name);
    // The version of the mesh for the size it takes on screen this frame.
    MeshHandle LodFor(const MeshEntry& mesh, const glm::mat4& model) const;
    DrawItem MaterialDraw(const MeshItem& item, glm::vec4& tint);
    // Copies of a mesh drawn with back faces culled: only their triangles that face the camera, in as few
    // calls as the copies' views allow.
    void DrawFrontFaces(const FacePlanes& faces, std::span<const glm::mat4> models,
                        std::span<const glm::vec4> tints, DrawItem draw);
    void Collect(const GameObject& object, Walk& walk);
    void DrawSky(const Material& sky, const glm::vec3& cameraPosition, float farPlane,
                 SceneFrameStats& stats);
    void DrawOpaque(SceneFrameStats& stats);
    void DrawTransparent(const glm::vec3& cameraPosition, SceneFrameStats& stats);
    void DrawParticles(const glm::mat4& cameraWorld, int width, int height, SceneFrameStats& stats);
    void DrawLines(const glm::vec3& cameraPosition, SceneFrameStats& stats);
    FrameStats DrawUi(const Scene& scene, int width, int height, SceneFrameStats& stats);

    RenderDevice& device;
    TextureCache textures;
    FontAtlas font;
    TextureHandle fontTexture;
    TextureHandle dotTexture;
    MeshHandle skyFaces[6];
    MeshHandle particleMesh;
    MeshHandle particlePoints;
    MeshHandle lineMesh;
    MeshHandle uiMesh;
    std::unordered_map<std::string, std::unique_ptr<MeshEntry>> meshes;
    std::unordered_set<std::string> reportedMeshes;
    std::unordered_map<const std::type_info*, Kind> kinds;

    // Per-frame lists, kept to reuse their memory.
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;
    std::vector<ParticleItem> particleSystems;
    std::vector<const LineRenderer*> lines;
    std::vector<const TrailRenderer*> trails;
    std::vector<glm::mat4> instanceModels;
    std::vector<glm::vec4> instanceTints;
    struct FacingGroup {
        std::vector<std::uint64_t> mask;  // FrontFacingMask
        std::vector<std::size_t> members;
    };
    std::vector<FacingGroup> facingGroups;
    std::vector<std::uint64_t> mask;
    std::vector<std::uint32_t> frontFaces;
    std::vector<glm::mat4> groupModels;
    std::vector<glm::vec4> groupTints;
    MeshData scratch;
    MeshData pointScratch;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eyePosition{0.0f};    // the last frame's camera
    float pixelsPerTangent = 0.0f;  // framebuffer pixels per unit of tan(angle) off the view axis
};

}  // namespace gr
