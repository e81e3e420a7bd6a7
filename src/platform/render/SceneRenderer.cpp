/*
 * Once per frame, walks a scene's active objects, sorts their enabled components into per-kind
 * lists and turns these into draw calls on a RenderDevice. Draw fixes the order: collect, set up
 * the camera, then opaque meshes, sky, transparent items, particles and lines in one device frame,
 * and the UI in a second one on top. The camera values it stores (view, projection, eye position,
 * pixels per tangent) are read by the culling, detail and particle code and by ProjectToPixels, so
 * they must be set before any pass runs. Meshes are built at first use and cached by name, while
 * the collected lists hold plain pointers into the scene and are refilled by each Draw. Setup has
 * to come first, as it creates the sky faces, the dynamic meshes and the font that the passes draw
 * with.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>

namespace gr {
namespace {

// Marks a renderer as the look of a particle system on the same object; Collect then takes only
// its material and does not draw it as a mesh.
constexpr std::string_view kParticleMesh = "Particle";
// Copies of a mesh that face the camera with different triangles are drawn in separate calls, at most this
// many (the rarest share one call with the union of their triangles).
constexpr std::size_t kMaxFacingGroups = 4;

// The index is shared with kSkyFaces and the skyFaces handles: entry f of all three describes the
// same side, so a change of order here must be made there too.
constexpr const char* kSkyProperties[6] = {"_FrontTex", "_BackTex", "_LeftTex",
                                           "_RightTex", "_UpTex",   "_DownTex"};

// Each face seen from inside the box: its centre direction, and the directions of the picture's right and up.
struct SkyFace {
    glm::vec3 centre, right, up;
};
// The game's space is left-handed, so someone turned toward +x has -z on the right. A corner is
// centre plus or minus right plus or minus up, which makes a box from -1 to 1: the front face's
// lower left corner is (0,0,1) - (1,0,0) - (0,1,0) = (-1,-1,1).
constexpr SkyFace kSkyFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // front, ahead of the camera
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // back
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // left
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // right
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // up
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // down
};

// An entry that is present wins even when it is all zero; the fallback stands only for a missing
// name.
glm::vec4 ColorOr(const Material& m, const char* name, glm::vec4 fallback) {
    const auto it = m.colors.find(name);
    return it == m.colors.end() ? fallback : it->second;
}

std::string TextureOf(const Material& m, const char* name) {
    const auto it = m.textures.find(name);
    return it == m.textures.end() ? std::string() : it->second;
}

// Corners go around the outline, since the two triangles share the diagonal from corner 0 to
// corner 2. Indices start at the current vertex count, so quads can be appended to one mesh: with
// 8 vertices present the new ones are 8, 9, 10 and 8, 10, 11. The fixed normal is only a filler,
// as what is built here gets drawn unlit.
void PushQuad(MeshData& mesh, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i)
        mesh.vertices.push_back(Vertex{corners[i], glm::vec3(0.0f, 0.0f, -1.0f), uvs[i], color});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A soft round dot for particles: full in the middle, fading to the rim.
Bitmap MakeDot(int size) {
    Bitmap image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and maps them to -1..1, so the dot is symmetric: with size
            // 32 the first column lies at -0.96875 and the last at 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Alpha stays full up to r = 0.6, is about one half at r = 0.8 and reaches 0 at r = 1.
            // The clamp also covers the picture's corners, where r is above 1 and the product
            // negative.
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            std::uint8_t* p = image.Pixel(x, y);
            // White even where alpha is 0, so that filtering and mipmaps do not mix a dark edge
            // into the dot.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    }
    return image;
}

// False when the whole face lies outside one plane of the view volume (behind the camera, say).
bool FaceInView(const glm::mat4& toClip, const SkyFace& face) {
    glm::vec4 corners[4];
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the side along right and bit 1 the side along up. The order differs
        // from PushQuad's outline, which does not matter because the test below only asks about
        // all four corners together.
        const glm::vec3 p = face.centre + (i & 1 ? face.right : -face.right) + (i & 2 ? face.up : -face.up);
        corners[i] = toClip * glm::vec4(p, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // All corners must be beyond the same plane: a large face can have each corner outside a
        // different one and still cover the screen. Comparing with w instead of dividing by it
        // keeps corners behind the camera right: x = 0 with w = -1 counts as outside on both
        // sides. The answer errs toward true, which costs a draw but loses no picture.
        for (const float side : {-1.0f, 1.0f}) {
            bool allOutside = true;
            for (const glm::vec4& c : corners) allOutside = allOutside && side * c[axis] > c.w;
            if (allOutside) return false;
        }
    }
    return true;
}

// Leaves the transform's scale out, so a scaled camera object does not distort the view and the
// matrix columns stay unit length, as DrawParticles needs for its right, up and forward axes.
glm::mat4 PoseMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

}  // namespace

// What one walk over the scene finds besides things to draw. The camera with the main tag is
// preferred and the first camera met is the fallback; for the settings, the first enabled
// component met wins.
struct SceneRenderer::Walk {
    Camera* camera = nullptr;
    Camera* firstCamera = nullptr;
    RenderSettings* settings = nullptr;
};

SceneRenderer::SceneRenderer(RenderDevice& device) : device(device), textures(device) {}

// The device must still be alive here, because the handles are given back to it. Each cached mesh
// owns its coarser versions as well as its full one.
SceneRenderer::~SceneRenderer() {
    for (auto& [name, entry] : meshes) {
        device.Destroy(entry->handle);
        for (const auto& lod : entry->coarser) device.Destroy(lod.second);
    }
    for (MeshHandle h : skyFaces) device.Destroy(h);
    device.Destroy(particleMesh);
    device.Destroy(particlePoints);
    device.Destroy(lineMesh);
    device.Destroy(uiMesh);
    device.Destroy(fontTexture);
    device.Destroy(dotTexture);
}

// The result speaks only for the font. Sky faces, dynamic meshes and the dot are created before it
// is read, so after a false the scene can still be drawn, without texts.
bool SceneRenderer::Setup() {
    bool ok = true;
    for (int f = 0; f < 6; ++f) {
        MeshData face;
        const SkyFace& s = kSkyFaces[f];
        // From the lower left corner around to the upper left. Pictures are stored top row first,
        // so the bottom corners take v = 1 and the top ones v = 0.
        PushQuad(face,
                 {s.centre - s.right - s.up, s.centre + s.right - s.up, s.centre + s.right + s.up,
                  s.centre - s.right + s.up},
                 {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)}, glm::vec4(1.0f));
        skyFaces[f] = device.CreateMesh(face, std::string("sky ") + kSkyProperties[f]);
    }
    // The dynamic meshes start empty; the particle, line and UI passes each refill their own with
    // UpdateMesh just before drawing it.
    particleMesh = device.CreateMesh({}, "particles", true);
    particlePoints = device.CreateMesh({}, "particle points", true);
    lineMesh = device.CreateMesh({}, "lines", true);
    uiMesh = device.CreateMesh({}, "ui", true);
    dotTexture = device.CreateTexture(MakeDot(32), TextureOptions{false, false, true}, "particle dot");

    std::string error;
    const auto bytes = Resources::ReadText(fontFile, &error);
    if (!bytes) {
        Log::Error("SceneRenderer: no font, texts will not show: {0}", error);
        ok = false;
    } else if (font.Load(*bytes)) {
        fontTexture = device.CreateTexture(font.Picture(), TextureOptions{false, false, false}, "font atlas");
    } else {
        ok = false;
    }
    return ok;
}

// Builds the mesh on the first request and returns the cached entry afterwards. Entries sit behind
// unique_ptr, so the references that Collect stores in its items stay good while later names are
// added to the map.
const SceneRenderer::MeshEntry& SceneRenderer::MeshNamed(const std::string& name) {
    if (const auto it = meshes.find(name); it != meshes.end()) return *it->second;
    auto entry = std::make_unique<MeshEntry>();
    entry->info = BuildNamedMesh(name);
    if (!entry->info.known && reportedMeshes.insert(name).second)
        Log::Warning("SceneRenderer: no mesh named \"{0}\", drawn as a box", name);
    entry->handle = device.CreateMesh(entry->info.data, name);
    entry->radius = BoundingRadius(entry->info.data);
    // Facing planes describe the mesh as stored. A mesh wrapped onto a sphere has its vertices
    // moved while drawing, so its planes would pick the wrong triangles and none are kept. The
    // handle goes with the planes because every level of detail has its own triangles.
    const auto keepFaces = [&](MeshHandle handle, const MeshData& data) {
        if (!entry->info.wrapsSphere) entry->faces.emplace_back(handle, BuildFacePlanes(data));
    };
    keepFaces(entry->handle, entry->info.data);
    for (const MeshLod& lod : entry->info.coarser) {
        entry->coarser.emplace_back(lod.belowPixels, device.CreateMesh(lod.data, name + " (coarse)"));
        keepFaces(entry->coarser.back().second, lod.data);
    }
    // The geometry is dropped once the device mesh, the radius and the facing planes have been
    // made from it. The rest of info (rim colour, main texture, wrapsSphere) is still read each
    // frame, so only these two parts may go.
    entry->info.data = MeshData{};
    entry->info.coarser.clear();
    return *meshes.emplace(name, std::move(entry)).first->second;
}

SceneRenderer::Kind SceneRenderer::KindOf(const Component& component) {
    // A few dozen component types against thousands of components a frame: each type is looked at once.
    const std::type_info* type = &typeid(component);
    // The key is the object's run-time type: a subclass gets its own entry, while the casts below
    // give it the kind of its base.
    if (const auto it = kinds.find(type); it != kinds.end()) return it->second;
    const Component* c = &component;
    Kind kind = Kind::None;
    // The two mesh renderers must be tested before Renderer, their base; otherwise they would end
    // as OtherRenderer and Collect would not look at their mesh name.
    if (dynamic_cast<const MeshRenderer*>(c))
        kind = Kind::MeshRenderer;
    else if (dynamic_cast<const SkinnedMeshRenderer*>(c))
        kind = Kind::SkinnedMeshRenderer;
    else if (dynamic_cast<const Renderer*>(c))
        kind = Kind::OtherRenderer;
    else if (dynamic_cast<const SpriteRenderer*>(c))
        kind = Kind::Sprite;
    else if (dynamic_cast<const Camera*>(c))
        kind = Kind::Camera;
    else if (dynamic_cast<const RenderSettings*>(c))
        kind = Kind::Settings;
    else if (dynamic_cast<const LineRenderer*>(c))
        kind = Kind::Line;
    else if (dynamic_cast<const TrailRenderer*>(c))
        kind = Kind::Trail;
    else if (dynamic_cast<const ParticleSystem*>(c))
        kind = Kind::Particles;
    // None is remembered too, so a type that is not drawn goes through the chain of casts only
    // once.
    kinds.emplace(type, kind);
    return kind;
}

// Goes depth first, parent before children. An inactive object ends the walk for its whole
// subtree, so its children are not looked at either.
void SceneRenderer::Collect(const GameObject& object, Walk& walk) {
    if (!object.activeInHierarchy()) return;
    const std::vector<Component*> components = object.AllComponents();
    const ParticleSystem* particles = nullptr;
    const Renderer* particleLook = nullptr;
    // A pass of its own, because a renderer may come before the particle system in the component
    // list and its meaning depends on whether there is one. With several enabled systems the last
    // one is taken.
    for (Component* c : components) {
        if (KindOf(*c) == Kind::Particles && c->enabled()) particles = static_cast<ParticleSystem*>(c);
    }
    for (Component* c : components) {
        if (!c->enabled()) continue;
        const Kind kind = KindOf(*c);
        if (kind == Kind::MeshRenderer || kind == Kind::SkinnedMeshRenderer || kind == Kind::OtherRenderer) {
            auto* renderer = static_cast<Renderer*>(c);
            const std::string* meshName = nullptr;
            if (kind == Kind::MeshRenderer) meshName = &static_cast<MeshRenderer*>(renderer)->mesh;
            if (kind == Kind::SkinnedMeshRenderer)
                meshName = &static_cast<SkinnedMeshRenderer*>(renderer)->mesh;
            // Next to particles, a renderer without a mesh of its own (or with the particles' quad) is
            // their look; one with a real mesh is drawn as well (the death circle carries its glow).
            if (particles && (!meshName || meshName->empty() || *meshName == kParticleMesh)) {
                particleLook = renderer;
                continue;
            }
            if (!meshName || meshName->empty()) continue;
            const Transform* t = object.transform();
            const glm::mat4 model = t->localToWorldMatrix();
            if (model[0][0] == 0.0f && model[1][1] == 0.0f && model[2][2] == 0.0f && model[0][1] == 0.0f)
                continue;  // scaled to nothing (a death circle before it grows)
            const MeshEntry& mesh = MeshNamed(*meshName);
            for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
                if (slot > 0) break;  // one part per mesh: the library's meshes carry their shades in colours
                MeshItem item{&mesh, renderer->GetMaterial(slot).get(), model, glm::vec4(0.0f)};
                // The centre is the grandparent's position and the radius the parent's distance
                // from it, raised by 0.4 percent so that the wrapped mesh does not flicker against
                // a surface at that radius: a distance of 1 gives 1.004. Without two ancestors
                // wrapSphere stays zero, which leaves the vertices where they are.
                if (mesh.info.wrapsSphere && t->parent() && t->parent()->parent()) {
                    const glm::vec3 centre = t->parent()->parent()->position();
                    const float radius = glm::length(t->parent()->position() - centre);
                    item.wrapSphere = glm::vec4(centre, radius * 1.004f);
                }
                // The same choice as in MaterialDraw, _TintColor before the plain colour, because
                // its alpha decides the list: below 0.999 the item is blended. Sphere-wrapped
                // meshes are blended whatever their alpha, and DrawOpaque relies on that.
                const glm::vec4 color = item.material ? (item.material->colors.count("_TintColor")
                                                             ? item.material->colors.at("_TintColor")
                                                             : item.material->color)
                                                      : glm::vec4(1.0f);
                (color.w < 0.999f || mesh.info.wrapsSphere ? transparent : opaque).push_back(item);
            }
        } else if (kind == Kind::Sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(c);
            if (sprite->sprite.empty()) continue;
            // A sprite borrows the particle mesh and has no material; DrawTransparent fills in its
            // picture and colour through the sprite pointer.
            MeshItem item{&MeshNamed("Particle"), nullptr, object.transform()->localToWorldMatrix(),
                          glm::vec4(0.0f)};
            item.sprite = sprite;
            transparent.push_back(item);
        } else if (kind == Kind::Camera) {
            auto* camera = static_cast<Camera*>(c);
            if (!walk.firstCamera) walk.firstCamera = camera;
            if (!walk.camera && object.CompareTag(Camera::kMainCameraTag)) walk.camera = camera;
        } else if (kind == Kind::Settings) {
            if (!walk.settings) walk.settings = static_cast<RenderSettings*>(c);
        } else if (kind == Kind::Line) {
            lines.push_back(static_cast<LineRenderer*>(c));
        } else if (kind == Kind::Trail) {
            trails.push_back(static_cast<TrailRenderer*>(c));
        }
    }
    // Done after the component loop, when the renderer that gives the look is known whatever its
    // place in the list. Without one, or without a material on it, the tint is white.
    if (particles && particles->particleCount() > 0) {
        glm::vec4 tint(1.0f);
        if (particleLook && particleLook->material) {
            const Material& m = *particleLook->material;
            tint = ColorOr(m, "_TintColor", m.color);
        }
        particleSystems.push_back({particles, tint});
    }
    for (std::size_t i = 0, n = object.ChildObjectCount(); i < n; ++i) Collect(*object.ChildObject(i), walk);
}

MeshHandle SceneRenderer::LodFor(const MeshEntry& mesh, const glm::mat4& model) const {
    if (mesh.coarser.empty()) return mesh.handle;
    // The columns' lengths are the scales along the three axes. The largest is taken, so a
    // stretched copy is judged by its longest side and not given too coarse a mesh.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = mesh.radius * scale;
    const float distance = glm::length(glm::vec3(model[3]) - eyePosition);
    // Besides choosing full detail, this keeps the value under the square root below positive.
    if (distance <= radius) return mesh.handle;  // the camera is inside it
    // A sphere of radius r at distance d spans a half-angle whose tangent is r / sqrt(d^2 - r^2).
    const float pixels = 2.0f * pixelsPerTangent * radius / std::sqrt(distance * distance - radius * radius);
    // Starts at the back and takes the first threshold above the size on screen, so the list must
    // run from finer to coarser with falling thresholds. With thresholds 200 and 50, a mesh 188
    // pixels wide fails the 50 and gets the mesh of the 200; one 300 pixels wide keeps the full
    // mesh.
    for (auto it = mesh.coarser.rbegin(); it != mesh.coarser.rend(); ++it)
        if (pixels < it->first) return it->second;
    return mesh.handle;
}

// Turns an item's mesh and material into a draw with its level of detail already chosen. The tint
// comes back separately and draw.tint stays white: DrawOpaque passes it per instance, where the
// device multiplies it by draw.tint, so setting both would colour the copy twice.
DrawItem SceneRenderer::MaterialDraw(const MeshItem& item, glm::vec4& tint) {
    DrawItem draw;
    draw.mesh = LodFor(*item.mesh, item.model);
    draw.rimColor = item.mesh->info.rimColor;
    draw.wrapSphere = item.wrapSphere;
    std::string mainTexture = item.mesh->info.mainTexture;
    tint = glm::vec4(1.0f);
    if (const Material* m = item.material) {
        tint = ColorOr(*m, "_TintColor", m->color);
        draw.colorAdd = glm::vec3(ColorOr(*m, "_ColorAdd", glm::vec4(0.0f)));
        // The keyword is the switch: an emission colour or map in a material without it has no
        // effect.
        if (m->keywords.count("_EMISSION")) {
            draw.emission = glm::vec3(ColorOr(*m, "_EmissionColor", glm::vec4(0.0f)));
            draw.emissionMap = textures.Get(TextureOf(*m, "_EmissionMap"));
        }
        // The mesh's own texture is only the default; a material that names one replaces it.
        if (!m->mainTexture.empty()) mainTexture = m->mainTexture;
        draw.textureScale = m->mainTextureScale;
    }
    draw.texture = textures.Get(mainTexture);
    return draw;
}

// Callers must pass only draws with back-face culling on. The triangles left out are those the GPU
// would cull, and merged groups may hold some that only culling removes.
void SceneRenderer::DrawFrontFaces(const FacePlanes& faces, std::span<const glm::mat4> models,
                                   std::span<const glm::vec4> tints, DrawItem draw) {
    // Each copy's triangles that face the eye, from the eye in that copy's own space; copies that agree
    // share a call. A mirroring model turns the winding over: such a copy keeps every triangle.
    std::size_t used = 0;
    // Only the first used entries of facingGroups belong to this call. The vector is not shrunk,
    // so its masks and member lists keep their memory for the next call.
    for (std::size_t i = 0; i < models.size(); ++i) {
        const glm::mat4& model = models[i];
        // The planes are in the mesh's own space, so the eye is moved there and one set of planes
        // serves all copies. A determinant of zero also takes the other branch, which avoids
        // inverting a matrix that has no inverse.
        if (glm::determinant(glm::mat3(model)) > 0.0f) {
            FrontFacingMask(faces, glm::vec3(glm::inverse(model) * glm::vec4(eyePosition, 1.0f)), mask);
        } else {
            // One bit per plane in 64-bit words, rounded up: 130 planes need (130 + 63) / 64 = 3
            // words.
            mask.assign((faces.planes.size() + 63) / 64, ~std::uint64_t{0});
        }
        std::size_t g = 0;
        while (g < used && facingGroups[g].mask != mask) ++g;
        if (g == used) {
            if (used == facingGroups.size()) facingGroups.emplace_back();
            facingGroups[g].mask = mask;
            facingGroups[g].members.clear();
            ++used;
        }
        facingGroups[g].members.push_back(i);
    }
    if (used > kMaxFacingGroups) {
        std::sort(
            facingGroups.begin(), facingGroups.begin() + static_cast<std::ptrdiff_t>(used),
            [](const FacingGroup& a, const FacingGroup& b) { return a.members.size() > b.members.size(); });
        // The largest groups keep their exact triangles and the last place takes everything else.
        // With groups of 9, 5, 3, 2, 1 and 1 copies, the first three stay as they are and the
        // fourth call draws 2 + 1 + 1 = 4 copies. Its mask is the union, so no copy loses a
        // triangle it needs.
        FacingGroup& rest = facingGroups[kMaxFacingGroups - 1];
        for (std::size_t g = kMaxFacingGroups; g < used; ++g) {
            for (std::size_t w = 0; w < rest.mask.size(); ++w) rest.mask[w] |= facingGroups[g].mask[w];
            rest.members.insert(rest.members.end(), facingGroups[g].members.begin(),
                                facingGroups[g].members.end());
        }
        used = kMaxFacingGroups;
    }
    for (std::size_t g = 0; g < used; ++g) {
        frontFaces.clear();
        AppendMaskedTriangles(faces, facingGroups[g].mask, frontFaces);
        if (frontFaces.empty()) continue;  // seen only from behind: the GPU would cull all of it
        // An empty index list tells the device to use the mesh's own indices. The test for no
        // triangles must therefore come first, or a group seen only from behind would be drawn
        // whole.
        if (frontFaces.size() == faces.triangles.size()) frontFaces.clear();  // the mesh's own, then
        groupModels.clear();
        groupTints.clear();
        for (const std::size_t i : facingGroups[g].members) {
            groupModels.push_back(models[i]);
            groupTints.push_back(i < tints.size() ? tints[i] : glm::vec4(1.0f));
        }
        // The spans point into buffers that the next group clears and refills, so each group has
        // to be drawn before the loop goes on.
        draw.instances = groupModels;
        draw.instanceTints = groupTints;
        draw.indices = frontFaces;
        device.Draw(draw);
    }
}

void SceneRenderer::DrawSky(const Material& sky, const glm::vec3& cameraPosition, float farPlane,
                            SceneFrameStats& stats) {
    (void)stats;
    // Far enough to be behind everything that is near, inside the far plane at every corner.
    const float size = farPlane * 0.5f;
    // Centred on the camera, so moving does not bring any side closer. With a far plane of 1000
    // the half size is 500 and a corner is about 866 away, still inside.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), cameraPosition), glm::vec3(size));
    for (int f = 0; f < 6; ++f) {
        const TextureHandle texture = textures.Get(TextureOf(sky, kSkyProperties[f]));
        // A side without a picture is left out and shows the frame's clear colour.
        if (!texture.id) continue;
        if (!FaceInView(projection * view * model, kSkyFaces[f])) continue;
        DrawItem item(skyFaces[f], texture, model, sky.color);
        item.lit = false;
        // The depth test stays on, so opaque meshes cover the sky. Writing no depth keeps the box
        // from hiding transparent things, particles or lines that are farther away than its sides.
        item.depthWrite = false;
        item.cullBack = false;
        device.Draw(item);
    }
}

void SceneRenderer::DrawOpaque(SceneFrameStats& stats) {
    // Group by everything the draw call shares; the tint travels per instance.
    struct Keyed {
        DrawItem draw;
        glm::vec4 tint;
        glm::mat4 model;
        const MeshEntry* mesh;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(opaque.size());
    for (const MeshItem& item : opaque) {
        Keyed k;
        // The level of detail is chosen here, before grouping, so near and far copies of one mesh
        // get different mesh ids and fall into different groups.
        k.draw = MaterialDraw(item, k.tint);
        k.model = item.model;
        k.mesh = item.mesh;
        keyed.push_back(k);
    }
    // Whatever MaterialDraw sets on the draw and can differ between copies of a mesh belongs in
    // this key; otherwise a whole group is drawn with its first member's value. wrapSphere can
    // stay out, because Collect sends wrapped meshes to the transparent list.
    const auto key = [](const DrawItem& d) {
        return std::make_tuple(d.mesh.id, d.texture.id, d.emissionMap.id, d.textureScale.x, d.textureScale.y,
                               d.colorAdd.x, d.colorAdd.y, d.colorAdd.z, d.emission.x, d.emission.y,
                               d.emission.z, d.rimColor.w);
    };
    std::sort(keyed.begin(), keyed.end(),
              [&](const Keyed& a, const Keyed& b) { return key(a.draw) < key(b.draw); });
    for (std::size_t begin = 0; begin < keyed.size();) {
        std::size_t end = begin + 1;
        while (end < keyed.size() && key(keyed[end].draw) == key(keyed[begin].draw)) ++end;
        instanceModels.clear();
        instanceTints.clear();
        for (std::size_t i = begin; i < end; ++i) {
            instanceModels.push_back(keyed[i].model);
            instanceTints.push_back(keyed[i].tint);
        }
        DrawItem draw = keyed[begin].draw;
        // Holds one set of planes per level of detail, found by the handle that is really drawn.
        // Taking the first member's mesh is enough, since equal keys mean equal mesh ids.
        const auto& faces = keyed[begin].mesh->faces;
        const auto found = std::find_if(faces.begin(), faces.end(),
                                        [&](const auto& f) { return f.first.id == draw.mesh.id; });
        if (found != faces.end() && draw.cullBack) {
            DrawFrontFaces(found->second, instanceModels, instanceTints, draw);
        } else {
            draw.instances = instanceModels;
            draw.instanceTints = instanceTints;
            device.Draw(draw);
        }
        // Counts groups, not draw calls: DrawFrontFaces may split one group into as many as
        // kMaxFacingGroups calls, or make none.
        ++stats.opaqueGroups;
        stats.opaqueObjects += static_cast<int>(end - begin);
        begin = end;
    }
}

void SceneRenderer::DrawTransparent(const glm::vec3& cameraPosition, SceneFrameStats& stats) {
    // Farthest first, because blending needs what lies behind to be on screen already. The
    // distance is that of the model's origin, so one item is placed as a whole and its triangles
    // are not sorted.
    std::sort(transparent.begin(), transparent.end(), [&](const MeshItem& a, const MeshItem& b) {
        return glm::length(glm::vec3(a.model[3]) - cameraPosition) >
               glm::length(glm::vec3(b.model[3]) - cameraPosition);
    });
    for (const MeshItem& item : transparent) {
        glm::vec4 tint;
        DrawItem draw = MaterialDraw(item, tint);
        // Must follow MaterialDraw, whose texture and white tint it replaces. Sprites show their
        // colours unlit and can be seen from both sides.
        if (item.sprite) {
            draw.texture = textures.Get(item.sprite->sprite);
            tint = item.sprite->color;
            draw.lit = false;
            draw.cullBack = false;
        }
        draw.model = item.model;
        draw.tint = tint;
        draw.blend = BlendMode::Alpha;
        draw.depthWrite = false;
        device.Draw(draw);
        ++stats.transparentObjects;
    }
}

void SceneRenderer::DrawParticles(const glm::mat4& cameraWorld, int width, int height,
                                  SceneFrameStats& stats) {
    // A particle is a square facing the camera, so drawn as a point sprite it is the same square on screen
    // for one vertex instead of four and no triangles. Points go wholly when their centre leaves the view
    // and have a widest size: the particles near the edges or too close are drawn as quads instead.
    scratch.vertices.clear();
    scratch.indices.clear();
    pointScratch.vertices.clear();
    pointScratch.indices.clear();
    const glm::vec3 right(cameraWorld[0]);
    const glm::vec3 up(cameraWorld[1]);
    const glm::vec3 forward(cameraWorld[2]);
    const glm::vec3 eye(cameraWorld[3]);
    const glm::mat4 toClip = projection * view;
    const float maxPoint = device.MaxPointSize();
    for (const ParticleItem& item : particleSystems) {
        const ParticleSystem& ps = *item.system;
        const bool local = ps.simulationSpace == ParticleSystemSimulationSpace::Local;
        const Transform* t = ps.gameObject()->transform();
        // Local particles follow their object, so position goes through its matrix and size
        // through its x scale (the absolute value, as a mirrored object still needs a positive
        // size). World-space particles are used as they are.
        const glm::mat4 toWorld = local ? t->localToWorldMatrix() : glm::mat4(1.0f);
        const float scale = local ? std::abs(t->lossyScale().x) : 1.0f;
        for (const Particle& p : ps.particles()) {
            const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            const float half = 0.5f * p.startSize * scale;
            // Fades over the last third of its life.
            const float life = p.startLifetime > 0.0f ? p.remainingLifetime / p.startLifetime : 1.0f;
            glm::vec4 color = p.startColor * item.tint;
            // A particle with 1 second left of 5 has life 0.2 and gets 0.6 of its alpha; above one
            // third the clamp keeps it full.
            color.w *= std::clamp(life * 3.0f, 0.0f, 1.0f);
            ++stats.particles;
            const float depth = glm::dot(centre - eye, forward);
            const glm::vec4 clip = toClip * glm::vec4(centre, 1.0f);
            // Size on screen shrinks with depth along the view direction: at about 935 pixels per
            // tangent, a half size of 0.1 at depth 5 is about 18.7 pixels.
            const float halfPixels = depth > 0.0f ? half * pixelsPerTangent / depth : 0.0f;
            // clip.w can be zero or negative here. The results are then meaningless but have no
            // effect, because the condition below checks depth and clip.w first.
            const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
            const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
            // The whole square must fit on screen with a pixel to spare, be narrower than the
            // driver's limit and have its centre between the near and far planes. Whatever fails
            // any of these becomes a quad, which the GPU can clip at the edges.
            const bool inside = depth > 0.0f && clip.w > 0.0f && x - halfPixels > 1.0f &&
                                y - halfPixels > 1.0f && x + halfPixels < static_cast<float>(width) - 1.0f &&
                                y + halfPixels < static_cast<float>(height) - 1.0f &&
                                2.0f * halfPixels < maxPoint && std::abs(clip.z) < clip.w;
            if (inside) {
                // For point draws the device reads normal.x as the sprite's full width in world
                // units, hence twice the half size; it is not a direction.
                pointScratch.vertices.push_back(
                    Vertex{centre, glm::vec3(2.0f * half, 0.0f, 0.0f), {}, color});
                continue;
            }
            // Built from the camera's own axes, so the quad is parallel to the screen and looks
            // the same as the point sprite it stands in for.
            const glm::vec3 r = right * half, u = up * half;
            PushQuad(scratch, {centre - r - u, centre + r - u, centre + r + u, centre - r + u},
                     {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)}, color);
        }
    }
    DrawItem draw(particleMesh, dotTexture);
    draw.lit = false;
    draw.blend = BlendMode::Alpha;
    draw.depthWrite = false;
    draw.cullBack = false;
    if (!pointScratch.vertices.empty()) {
        device.UpdateMesh(particlePoints, pointScratch);
        // The copy shares texture, blending and depth settings with the quads, so both kinds look
        // alike; only the mesh and the point flag differ.
        DrawItem points = draw;
        points.mesh = particlePoints;
        points.points = true;
        device.Draw(points);
    }
    if (!scratch.indices.empty()) {
        device.UpdateMesh(particleMesh, scratch);
        device.Draw(draw);
    }
}

void SceneRenderer::DrawLines(const glm::vec3& cameraPosition, SceneFrameStats& stats) {
    scratch.vertices.clear();
    scratch.indices.clear();
    std::vector<glm::vec3> points;
    std::vector<float> alphas;
    // Turns points into one quad per pair of neighbours. It reads points and alphas together, so
    // each point pushed below must have its alpha pushed too; fewer than two points give nothing.
    const auto ribbon = [&](float width, glm::vec4 color) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 a = points[i], b = points[i + 1];
            const glm::vec3 along = b - a;
            // Perpendicular both to the segment and to the line from its middle to the camera,
            // which turns the flat side of the ribbon toward the viewer.
            glm::vec3 side = glm::cross(along, cameraPosition - (a + b) * 0.5f);
            // The cross product vanishes when two points coincide or the segment points straight
            // at the camera. Normalising it would divide by zero, and such a segment has no width
            // to show.
            if (glm::length(side) <= 1e-12f) continue;
            side = glm::normalize(side) * (width * 0.5f);
            glm::vec4 ca = color, cb = color;
            ca.w *= alphas[i];
            cb.w *= alphas[i + 1];
            const auto base = static_cast<std::uint32_t>(scratch.vertices.size());
            const glm::vec3 n(0.0f, 0.0f, -1.0f);
            scratch.vertices.push_back(Vertex{a - side, n, {0, 1}, ca});
            scratch.vertices.push_back(Vertex{b - side, n, {1, 1}, cb});
            scratch.vertices.push_back(Vertex{b + side, n, {1, 0}, cb});
            scratch.vertices.push_back(Vertex{a + side, n, {0, 0}, ca});
            scratch.indices.insert(scratch.indices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
            ++stats.lineSegments;
        }
    };
    for (const LineRenderer* line : lines) {
        points.clear();
        alphas.clear();
        for (int i = 0; i < line->positionCount(); ++i) {
            points.push_back(line->WorldPosition(i));
            alphas.push_back(1.0f);
        }
        // Repeating the first point closes the loop: 4 points become 5 entries and so 4 segments.
        if (line->loop && !points.empty()) {
            points.push_back(points.front());
            alphas.push_back(1.0f);
        }
        ribbon(line->width, line->color);
    }
    for (const TrailRenderer* trail : trails) {
        points.clear();
        alphas.clear();
        // Older points fade out, the newest leads to the object itself.
        for (const TrailPoint& p : trail->points()) {
            points.push_back(p.position);
            // With a trail time of 2 seconds, a point 0.5 seconds old gets alpha 0.75 and one of 2
            // seconds or more gets 0. A time of zero or less means no fading, which also avoids
            // the division.
            alphas.push_back(trail->time > 0.0f ? std::clamp(1.0f - trail->AgeOf(p) / trail->time, 0.0f, 1.0f)
                                                : 1.0f);
        }
        if (!points.empty()) {
            points.push_back(trail->gameObject()->transform()->position());
            alphas.push_back(1.0f);
        }
        ribbon(trail->width, trail->color);
    }
    if (scratch.indices.empty()) return;
    device.UpdateMesh(lineMesh, scratch);
    // All lines and trails share this one call; with no texture the device uses plain white, so
    // the vertex colours show unchanged.
    DrawItem draw(lineMesh);
    draw.lit = false;
    draw.blend = BlendMode::Alpha;
    draw.depthWrite = false;
    draw.cullBack = false;
    device.Draw(draw);
}

FrameStats SceneRenderer::DrawUi(const Scene& scene, int width, int height, SceneFrameStats& stats) {
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(&scene);
    if (canvases.empty()) return {};
    scratch.vertices.clear();
    scratch.indices.clear();
    // A run of neighbouring quads with the same texture, as a range of indices in the one UI mesh.
    struct Batch {
        TextureHandle texture;
        int firstIndex = 0;
        int indexCount = 0;
    };
    std::vector<Batch> batches;
    const auto add = [&](TextureHandle texture, const glm::vec3(&corners)[4], const glm::vec2(&uvs)[4],
                         glm::vec4 color) {
        // Only the last batch may be extended, because later quads paint over earlier ones and
        // their order must hold. Textures A, A, B, A therefore give three batches, not two.
        if (batches.empty() || batches.back().texture.id != texture.id)
            batches.push_back({texture, static_cast<int>(scratch.indices.size()), 0});
        PushQuad(scratch, corners, uvs, color);
        batches.back().indexCount += 6;
        ++stats.uiQuads;
    };
    std::vector<UIVertex> imageVertices;
    for (const Canvas* canvas : canvases) {
        for (const Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            const glm::vec4 color = graphic->EffectiveColor();
            if (color.w <= 0.0f) continue;
            const glm::mat4 toScreen = graphic->gameObject()->transform()->localToWorldMatrix();
            // Takes a point from the graphic's own flat space to the canvas position that the
            // projection below reads as pixels.
            const auto place = [&](glm::vec2 p) { return glm::vec3(toScreen * glm::vec4(p, 0.0f, 1.0f)); };
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                imageVertices.clear();
                image->BuildMesh(imageVertices);
                // An image without a picture samples a white spot of the font atlas. It then has
                // the same texture as text and can share a batch with it.
                const bool plain = image->sprite.empty();
                const TextureHandle texture = plain ? fontTexture : textures.Get(image->sprite);
                // Three vertices make a triangle; a remainder of one or two at the end is ignored.
                for (std::size_t i = 0; i + 2 < imageVertices.size(); i += 3) {
                    glm::vec2 uv[3];
                    for (int k = 0; k < 3; ++k) {
                        const glm::vec2 v = imageVertices[i + static_cast<std::size_t>(k)].uv;
                        // The UI's uv has v up; pictures are stored top row first.
                        uv[k] = plain ? font.WhiteUv() : glm::vec2(v.x, 1.0f - v.y);
                    }
                    // A triangle as a quad whose last corner repeats the third: one vertex layout for all.
                    add(texture,
                        {place(imageVertices[i].position), place(imageVertices[i + 1].position),
                         place(imageVertices[i + 2].position), place(imageVertices[i + 2].position)},
                        {uv[0], uv[1], uv[2], uv[2]}, color);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                if (!font.IsLoaded() || text->text.empty()) continue;
                const TextLayoutResult layout = text->Layout(font);
                // Glyph metrics are measured at the size the atlas was baked at, so each of them
                // is multiplied by this factor to fit the laid-out size.
                const float scale = static_cast<float>(layout.fontSize) / FontAtlas::BakeSize;
                for (const TextLine& line : layout.lines) {
                    float pen = line.topLeft.x;
                    // Screen y grows upward here, so the baseline lies below the top of the line
                    // by the font's ascent.
                    const float baseline = line.topLeft.y - font.Ascent() * scale;
                    std::size_t index = line.begin;
                    while (index < line.end) {
                        // Next moves index forward itself, and nothing else in the loop does. A
                        // character the font has no glyph for is passed over and takes no width.
                        const char32_t cp = utf8::Next(text->text, index);
                        const FontAtlas::Glyph* g = font.GlyphFor(cp);
                        if (!g) continue;
                        // A glyph with no area, such as a space, adds no quad but still moves the
                        // pen below.
                        if (g->size.x > 0.0f && g->size.y > 0.0f) {
                            const float x0 = pen + g->offset.x * scale, x1 = x0 + g->size.x * scale;
                            // The glyph's offset counts downward from the baseline, so y0 is the
                            // top edge: baseline 100, offset -20 and height 25 at scale 1 give y0
                            // = 120 and y1 = 95. That is why uvMin.y, the picture's top, goes with
                            // y0.
                            const float y0 = baseline - g->offset.y * scale, y1 = y0 - g->size.y * scale;
                            add(fontTexture,
                                {place({x0, y1}), place({x1, y1}), place({x1, y0}), place({x0, y0})},
                                {glm::vec2(g->uvMin.x, g->uvMax.y), glm::vec2(g->uvMax.x, g->uvMax.y),
                                 glm::vec2(g->uvMax.x, g->uvMin.y), glm::vec2(g->uvMin.x, g->uvMin.y)},
                                color);
                        }
                        pen += g->advance * scale;
                    }
                }
            }
        }
    }
    if (batches.empty()) return {};
    // A second device frame over the finished world: without the clear the picture stays. The view
    // remains the identity, and the projection makes one unit one pixel with the origin at the
    // lower left.
    FrameDesc ui;
    ui.width = width;
    ui.height = height;
    ui.clear = false;
    ui.projection =
        glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    device.BeginFrame(ui);
    // One upload for the whole UI; the batches then draw their index ranges from it, so it must be
    // complete before the first of them.
    device.UpdateMesh(uiMesh, scratch);
    for (const Batch& b : batches) {
        DrawItem draw(uiMesh, b.texture);
        draw.firstIndex = b.firstIndex;
        draw.indexCount = b.indexCount;
        draw.lit = false;
        draw.blend = BlendMode::Alpha;
        // The world's depth values are still in the buffer and would hide parts of the UI; the
        // drawing order alone decides what is on top.
        draw.depthTest = false;
        draw.depthWrite = false;
        draw.cullBack = false;
        device.Draw(draw);
        ++stats.uiBatches;
    }
    return device.EndFrame();
}

SceneFrameStats SceneRenderer::Draw(const Scene& scene, int width, int height) {
    SceneFrameStats stats;
    // The lists hold pointers to components and materials of the last scene drawn, so they are
    // emptied before anything reads them again.
    opaque.clear();
    transparent.clear();
    particleSystems.clear();
    lines.clear();
    trails.clear();
    Walk walk;
    for (const Transform* root : scene.Roots()) Collect(*root->gameObject(), walk);
    Camera* camera = walk.camera ? walk.camera : walk.firstCamera;
    stats.hasCamera = camera != nullptr;

    // Used when the scene has no camera: 2.6 units behind the origin, looking along +z.
    glm::mat4 cameraWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -2.6f));
    float fov = 60.0f, nearPlane = 0.3f, farPlane = 1000.0f;
    if (camera) {
        cameraWorld = PoseMatrix(*camera->gameObject()->transform());
        fov = camera->fieldOfView;
        nearPlane = camera->nearClipPlane;
        farPlane = camera->farClipPlane;
    }
    const glm::vec3 cameraPosition(cameraWorld[3]);
    eyePosition = cameraPosition;
    // A height of zero, as a minimised window may report, would divide by zero; the aspect is then
    // simply 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    view = glm::inverse(cameraWorld);
    projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
    // How many pixels a tangent of 1 covers from the middle of the screen: with height 1080 and a
    // 60 degree field of view, 540 / tan(30 degrees) is about 935. LodFor and DrawParticles turn
    // world sizes into pixels with it; a sphere of radius 1 at distance 10 comes out about 188
    // pixels wide.
    pixelsPerTangent = 0.5f * static_cast<float>(height) / std::tan(glm::radians(fov) * 0.5f);

    FrameDesc frame;
    frame.width = width;
    frame.height = height;
    frame.view = view;
    frame.projection = projection;
    frame.cameraPosition = cameraPosition;
    // Stands in when the scene has no settings. It lives as long as the function because settings
    // may refer to it until the passes are done.
    const RenderSettings defaults;
    const RenderSettings& settings = walk.settings ? *walk.settings : defaults;
    frame.clearColor = settings.clearColor;
    frame.lightDirection = settings.lightDirection;
    frame.lightColor = settings.lightColor;
    frame.ambientColor = settings.ambientColor;

    device.BeginFrame(frame);
    // The sky is behind everything; drawn after the opaque meshes with the depth test, it only shades the
    // pixels they left (a software rasteriser feels every full-screen layer).
    DrawOpaque(stats);
    if (settings.skybox) DrawSky(*settings.skybox, cameraPosition, farPlane, stats);
    DrawTransparent(cameraPosition, stats);
    DrawParticles(cameraWorld, width, height, stats);
    DrawLines(cameraPosition, stats);
    // The world frame has to end before DrawUi, which begins its own; the two sets of counts are
    // added up below.
    const FrameStats world = device.EndFrame();
    const FrameStats ui = DrawUi(scene, width, height, stats);
    stats.device.drawCalls = world.drawCalls + ui.drawCalls;
    stats.device.triangles = world.triangles + ui.triangles;
    stats.device.skippedDraws = world.skippedDraws + ui.skippedDraws;
    stats.device.instances = world.instances + ui.instances;
    stats.device.points = world.points + ui.points;
    return stats;
}

// Uses the camera of the latest Draw, so the answer belongs to the picture on screen and not to a
// camera moved since.
bool SceneRenderer::ProjectToPixels(glm::vec3 point, int width, int height, glm::vec2& out) const {
    const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
    // Points at or behind the camera plane have no place on screen: out is left untouched, and the
    // division by w below cannot meet a zero.
    if (clip.w <= 0.0f) return false;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // The origin is the top left corner with y downward, unlike the UI pass: at 800 by 600, ndc
    // (0, 0.5) gives (400, 150). A point in front but outside the view still returns true, with
    // pixels beyond the edges.
    out = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
           (0.5f - ndc.y * 0.5f) * static_cast<float>(height)};
    return true;
}

}  // namespace gr
