/*
 * Turns handles, frame settings and draw items into OpenGL ES 3 calls. Shaders, meshes and
 * textures live in slot pools, and a creation that fails still takes a slot, marked Failed, so
 * later code can test it and name it in the log. Setup comes first because Draw falls back on the
 * white texture made there; after that each frame runs BeginFrame, Draws, EndFrame. Draw picks a
 * shader, checks the item, counts it, and then sends uniforms, state and instance data. The Dummy
 * backend goes through the same checks and counts but stops before GL.
 */
#include "platform/render/RenderDevice.h"

#include "platform/engine/Log.h"
#include "platform/render/Shaders.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

namespace gr {
namespace {

// Compared byte for byte with the start of both stages, so even a blank line in front makes
// CreateShader refuse the source.
constexpr std::string_view kGlslVersionLine = "#version 300 es";
// A fixed limit per side. The driver's own maximum is not asked for; an upload it refuses shows up
// in the glGetError check of CreateTexture.
constexpr int kMaxTextureSize = 8192;

// A linked program and its uniform locations. -1 is what GL answers for a uniform the program does
// not use, and Draw sends most values only where the location is 0 or more.
struct ShaderSlot {
    GLuint program = 0;
    GLint viewProjection = -1;
    GLint mainTexture = -1;
    GLint emissionMap = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambientColor = -1;
    GLint cameraPosition = -1;
    GLint textureScale = -1;
    GLint colorAdd = -1;
    GLint emission = -1;
    GLint rimColor = -1;
    GLint lit = -1;
    GLint wrapSphere = -1;
    GLint pointScale = -1;
};

// The counts are kept beside the GL names so that Draw can clamp ranges and check subsets without
// asking GL. On the Dummy backend the names stay 0 but the counts are real.
struct MeshSlot {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::size_t vertexCount = 0;
    // Decides both whether UpdateMesh accepts the mesh and how WriteBuffer stores its bytes.
    bool dynamic = false;
};

// Per-instance attributes: the model matrix's four columns and the tint.
struct InstanceData {
    // Sent to the GPU as raw bytes: four matrix columns and then the tint, five vec4s or 80 bytes.
    // Draw's attribute loop relies on this order and on there being no other members.
    glm::mat4 model;
    glm::vec4 tint;
};
// Locations 0 to 3 belong to SetVertexLayout. The matrix takes 4 to 7 and the tint 8.
constexpr GLuint kInstanceFirstLocation = 4;

struct TextureSlot {
    GLuint texture = 0;
};

// Slots are reused; the generation in the handle's high bits tells a stale handle from the new owner.
template <typename Payload>
class Pool {
public:
    // Invalid marks a free slot. A Failed slot is occupied and keeps its name until it is
    // destroyed.
    struct Slot {
        std::uint16_t generation = 0;
        ResourceState state = ResourceState::Invalid;
        std::string name;
        Payload payload;
    };

    // Takes the first free slot or grows the list. The id holds the generation in its high half
    // and index + 1 in its low half: index 2 at generation 1 gives 0x00010003. No resource
    // therefore gets id 0, which is returned when the pool is full. Growing can move the slots, so
    // a pointer from Find must not be used after an Add to the same pool.
    std::uint32_t Add(ResourceState state, std::string_view name, Payload payload) {
        std::size_t index = slots.size();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].state == ResourceState::Invalid) {
                index = i;
                break;
            }
        }
        if (index == slots.size()) {
            if (slots.size() >= kMaxSlots) return 0;
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        // Release leaves the generation alone, so counting on from it makes handles of the
        // previous owner fail in Find. Zero is stepped over when the 16 bits wrap.
        slot.generation = static_cast<std::uint16_t>(slot.generation + 1);
        if (slot.generation == 0) slot.generation = 1;
        slot.state = state;
        slot.name = std::string(name);
        slot.payload = payload;
        return (static_cast<std::uint32_t>(slot.generation) << 16) | static_cast<std::uint32_t>(index + 1);
    }

    // Gives null for id 0, an index past the end, a free slot or another generation. Failed slots
    // are returned too, so callers that need a usable resource must check the state as well.
    Slot* Find(std::uint32_t id) {
        const std::uint32_t index = (id & 0xFFFFu);
        if (index == 0 || index > slots.size()) return nullptr;
        Slot& slot = slots[index - 1];
        if (slot.state == ResourceState::Invalid || slot.generation != (id >> 16)) return nullptr;
        return &slot;
    }
    const Slot* Find(std::uint32_t id) const { return const_cast<Pool*>(this)->Find(id); }

    ResourceState StateOf(std::uint32_t id) const {
        const Slot* slot = Find(id);
        return slot ? slot->state : ResourceState::Invalid;
    }

    // Only clears the bookkeeping. The caller deletes the GL objects first, because the payload
    // holds their names and is wiped here.
    void Release(Slot& slot) {
        slot.state = ResourceState::Invalid;
        slot.name.clear();
        slot.payload = Payload{};
    }

    std::vector<Slot> slots;

private:
    // index + 1 has to fit in 16 bits: the last slot, index 65534, is written as 65535.
    static constexpr std::size_t kMaxSlots = 0xFFFF;
};

std::string GlErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "GL error " + std::to_string(error);
    }
}

// So that an error left by earlier code is not blamed on the upload that checks next.
void DrainGlErrors() {
    // GL can hold more than one error flag and each call clears one, hence the loop. The limit of
    // 16 ends it even if errors keep coming.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// A source shorter than the version line yields a shorter piece, which simply compares unequal.
bool StartsWithVersion(std::string_view source) {
    // GLSL wants the version line first; the web compilers are strict about it.
    return source.substr(0, kGlslVersionLine.size()) == kGlslVersionLine;
}

// The length GL reports includes the closing zero and is 0 when there is no log, so the buffer has
// at least one byte. The text is then cut at its first zero: a reported length of 12 leaves 11
// characters.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// The same for link messages. It has to run before the program is deleted.
std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Returns 0 after logging when the stage does not compile, leaving no shader object behind.
// Otherwise the caller owns the shader and must delete it.
GLuint CompileStage(GLenum stage, std::string_view source, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // The length is passed along because a string_view need not end in a zero.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the delete below.
        Log::Error("Shader {0}: the {1} stage does not compile: {2}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The resources and what Draw carries from one call to the next. The two buffer lists only grow
// while the device lives, and their counters restart in BeginFrame, so a list ends up as long as
// the busiest frame needed.
struct RenderDevice::Pools {
    Pool<ShaderSlot> shaders;
    Pool<MeshSlot> meshes;
    Pool<TextureSlot> textures;
    std::unordered_set<std::uint64_t> reportedDraws;  // (kind, handle) already complained about this run
    // One buffer per draw of a frame: rewriting a buffer that a queued draw still reads would make the driver
    // finish that draw first (a software rasteriser then rasterises inside our frame's CPU time).
    std::vector<GLuint> instanceBuffers;
    // Buffers already taken this frame. At 3 the next draw takes entry 3, which is created first
    // if the list holds just three.
    std::size_t instanceBuffersUsed = 0;
    // Kept between draws so that its memory is reused instead of allocated for each one.
    std::vector<InstanceData> instanceScratch;
    // The same for the index subsets of DrawItem::indices.
    std::vector<GLuint> indexBuffers;
    // Advances only for draws that bring their own indices.
    std::size_t indexBuffersUsed = 0;
    // Indexed by the feature bits themselves. An entry with id 0 has not been built yet.
    std::array<ShaderHandle, shaders::kFeatureCount> builtInShaders{};
    ShaderHandle boundShader;  // what the GL state holds now, to skip repeated uniform uploads
    bool frameUniformsSet = false;
};

namespace {

// Records the layout in the bound vertex array and ties it to the buffer bound to GL_ARRAY_BUFFER
// at that moment, so both must be bound before the call. The pointer arguments are byte offsets
// into that buffer.
void SetVertexLayout() {
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

}  // namespace

// Makes no GL call; the first GL work happens in Setup.
RenderDevice::RenderDevice(GraphicsBackend backend) : backend(backend), pools(std::make_unique<Pools>()) {}

// The GL context must still be current here. Failed slots and Dummy resources hold no GL names,
// and Dummy never fills the buffer lists, so for them nothing is deleted.
RenderDevice::~RenderDevice() {
    for (auto& slot : pools->shaders.slots)
        if (slot.state == ResourceState::Valid && slot.payload.program) glDeleteProgram(slot.payload.program);
    for (auto& slot : pools->meshes.slots) {
        if (slot.state != ResourceState::Valid || !slot.payload.vertexArray) continue;
        glDeleteVertexArrays(1, &slot.payload.vertexArray);
        glDeleteBuffers(1, &slot.payload.vertexBuffer);
        glDeleteBuffers(1, &slot.payload.indexBuffer);
    }
    for (auto& slot : pools->textures.slots)
        if (slot.state == ResourceState::Valid && slot.payload.texture)
            glDeleteTextures(1, &slot.payload.texture);
    if (!pools->instanceBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(pools->instanceBuffers.size()), pools->instanceBuffers.data());
    if (!pools->indexBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(pools->indexBuffers.size()), pools->indexBuffers.data());
}

// Needs a current GL context unless the backend is Dummy. False means the lit shader or the white
// texture could not be made.
bool RenderDevice::Setup() {
    // The other versions are built when a draw first needs them; this one shows the set compiles here.
    litShader = BuiltInShader(shaders::kLit | shaders::kTextured);
    // Draw binds this picture where an item names no texture or emission map. Its id also tells
    // Draw that the kTextured feature is not needed.
    Bitmap white(1, 1);
    white.Fill(255, 255, 255);
    whiteTexture = CreateTexture(white, TextureOptions{true, true, false}, "white");
    if (backend != GraphicsBackend::Dummy) {
        // Starts at 1 so that maxPointSize has a usable value even if the query writes nothing.
        GLfloat range[2] = {1.0f, 1.0f};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
        maxPointSize = range[1];
    }
    return State(litShader) == ResourceState::Valid && State(whiteTexture) == ResourceState::Valid;
}

// Builds a version on first use and keeps its handle. A Failed handle is kept as well, so a
// version that does not compile is tried and logged once instead of at each draw. The remainder
// keeps the index inside the table.
ShaderHandle RenderDevice::BuiltInShader(unsigned features) {
    ShaderHandle& handle = pools->builtInShaders[features % shaders::kFeatureCount];
    if (handle.id) return handle;
    const std::string vertex = shaders::WithFeatures(shaders::kLitVertex, features);
    const std::string fragment = shaders::WithFeatures(shaders::kLitFragment, features);
    handle = CreateShader({vertex, fragment}, shaders::FeatureNames(features));
    return handle;
}

// Failures give a handle in state Failed rather than an empty one. The version line is checked
// before the Dummy exit, so that mistake shows up without a GL context too; compile and link
// errors need a real one.
ShaderHandle RenderDevice::CreateShader(const ShaderDesc& desc, std::string_view name) {
    const auto fail = [&] { return ShaderHandle{pools->shaders.Add(ResourceState::Failed, name, {})}; };
    if (!StartsWithVersion(desc.vertexSource) || !StartsWithVersion(desc.fragmentSource)) {
        Log::Error("Shader {0}: both stages must start with \"{1}\"", name, kGlslVersionLine);
        return fail();
    }
    if (backend == GraphicsBackend::Dummy)
        return ShaderHandle{pools->shaders.Add(ResourceState::Valid, name, {})};

    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, desc.vertexSource, name);
    // Skipped when the vertex stage failed, so the log shows only the first broken stage.
    const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, desc.fragmentSource, name) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return fail();
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program, so nothing
    // but the program has to be tracked from here on.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader {0}: the stages do not link: {1}", name, ProgramLog(program));
        glDeleteProgram(program);
        return fail();
    }

    ShaderSlot slot;
    slot.program = program;
    // Locations stay fixed once a program is linked, so they are looked up once here and not per
    // draw.
    slot.viewProjection = glGetUniformLocation(program, "u_viewProjection");
    slot.mainTexture = glGetUniformLocation(program, "u_mainTexture");
    slot.emissionMap = glGetUniformLocation(program, "u_emissionMap");
    slot.lightDirection = glGetUniformLocation(program, "u_lightDirection");
    slot.lightColor = glGetUniformLocation(program, "u_lightColor");
    slot.ambientColor = glGetUniformLocation(program, "u_ambientColor");
    slot.cameraPosition = glGetUniformLocation(program, "u_cameraPosition");
    slot.textureScale = glGetUniformLocation(program, "u_textureScale");
    slot.colorAdd = glGetUniformLocation(program, "u_colorAdd");
    slot.emission = glGetUniformLocation(program, "u_emission");
    slot.rimColor = glGetUniformLocation(program, "u_rimColor");
    slot.lit = glGetUniformLocation(program, "u_lit");
    slot.wrapSphere = glGetUniformLocation(program, "u_wrapSphere");
    slot.pointScale = glGetUniformLocation(program, "u_pointScale");
    return ShaderHandle{pools->shaders.Add(ResourceState::Valid, name, slot)};
}

namespace {

// Empty is fine for a dynamic mesh (nothing this frame); a static one must hold triangles.
bool CheckMeshData(const MeshData& data, std::string_view name, bool allowEmpty) {
    // Four indices fail in any mesh, since 4 % 3 is 1. A dynamic mesh may also have vertices and
    // no indices, which is enough for drawing it as points.
    if ((!allowEmpty && (data.vertices.empty() || data.indices.empty())) || data.indices.size() % 3 != 0) {
        Log::Error("Mesh {0}: needs vertices and a whole number of triangles ({1} vertices, {2} indices)",
                   name, data.vertices.size(), data.indices.size());
        return false;
    }
    // Also protects the next step: max_element of an empty range gives the end, which must not be
    // read.
    if (data.indices.empty()) return true;
    // An index past the end would make the GPU read outside the buffer.
    const auto highest = *std::max_element(data.indices.begin(), data.indices.end());
    // With 24 vertices the highest index allowed is 23.
    if (highest >= data.vertices.size()) {
        Log::Error("Mesh {0}: index {1} is out of range ({2} vertices)", name, highest, data.vertices.size());
        return false;
    }
    return true;
}

// New contents for the buffer bound to `target`. A buffer rewritten every frame gets fresh storage first
// (glBufferData without data) and then its bytes: writing into storage that the last frame's queued draws
// still read would make a driver wait for them (Mesa's llvmpipe does, even for a whole-buffer glBufferData
// of the same size).
void WriteBuffer(GLenum target, GLsizeiptr size, const void* data, bool everyFrame) {
    // Static data goes up in one call. A size of 0 takes this path as well and passes null,
    // leaving an empty buffer.
    if (!everyFrame || size == 0) {
        glBufferData(target, size, size ? data : nullptr, everyFrame ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        return;
    }
    glBufferData(target, size, nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, size, data);
}

// Replaces the whole contents, so the new data may be larger or smaller than the old. The buffers
// keep their names, which is why the layout recorded by SetVertexLayout stays valid. The vertex
// array is bound first because the element buffer binding belongs to it, and unbound last so that
// later bindings cannot change it.
void UploadMeshData(const MeshSlot& slot, const MeshData& data) {
    glBindVertexArray(slot.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    WriteBuffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                data.vertices.data(), slot.dynamic);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indexBuffer);
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                data.indices.data(), slot.dynamic);
    glBindVertexArray(0);
}

// A subset of triangles must be whole and stay within the vertices it indexes.
bool SubsetFits(std::span<const std::uint32_t> indices, std::size_t vertexCount) {
    if (indices.size() % 3 != 0) return false;
    std::uint32_t highest = 0;
    for (const std::uint32_t index : indices) highest = std::max(highest, index);
    // Indices up to 23 fit 24 vertices; 24 does not.
    return highest < vertexCount;
}

}  // namespace

// Bad data gives a Failed handle before any GL object exists. A Dummy mesh stores its counts, so
// range checks and frame statistics match those of a real backend.
MeshHandle RenderDevice::CreateMesh(const MeshData& data, std::string_view name, bool dynamic) {
    const auto fail = [&] { return MeshHandle{pools->meshes.Add(ResourceState::Failed, name, {})}; };
    if (!CheckMeshData(data, name, dynamic)) return fail();
    MeshSlot slot;
    slot.indexCount = static_cast<GLsizei>(data.indices.size());
    slot.vertexCount = data.vertices.size();
    slot.dynamic = dynamic;
    if (backend == GraphicsBackend::Dummy)
        return MeshHandle{pools->meshes.Add(ResourceState::Valid, name, slot)};

    DrainGlErrors();
    glGenVertexArrays(1, &slot.vertexArray);
    glBindVertexArray(slot.vertexArray);
    glGenBuffers(1, &slot.vertexBuffer);
    // Must come before SetVertexLayout, which ties the attributes to the buffer bound here. The
    // buffer is still empty and is filled by UploadMeshData.
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    glGenBuffers(1, &slot.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indexBuffer);
    SetVertexLayout();
    glBindVertexArray(0);
    UploadMeshData(slot, data);

    // GL errors stay set until they are read, so this one check covers each call since
    // DrainGlErrors. Running out of memory would show up here.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("Mesh {0}: upload failed ({1})", name, GlErrorName(error));
        glDeleteVertexArrays(1, &slot.vertexArray);
        glDeleteBuffers(1, &slot.vertexBuffer);
        glDeleteBuffers(1, &slot.indexBuffer);
        return fail();
    }
    return MeshHandle{pools->meshes.Add(ResourceState::Valid, name, slot)};
}

// Swaps in new contents under the same handle. Refused data returns false and leaves the old
// counts and buffers as they were.
bool RenderDevice::UpdateMesh(MeshHandle handle, const MeshData& data) {
    auto* slot = pools->meshes.Find(handle.id);
    if (!slot || slot->state != ResourceState::Valid) return false;
    if (!slot->payload.dynamic) {
        Log::Error("Mesh {0}: only a dynamic mesh can be updated", slot->name);
        return false;
    }
    if (!CheckMeshData(data, slot->name, true)) return false;
    // Set before the Dummy exit so that Draw sees the new size on either backend.
    slot->payload.indexCount = static_cast<GLsizei>(data.indices.size());
    slot->payload.vertexCount = data.vertices.size();
    if (backend == GraphicsBackend::Dummy) return true;
    UploadMeshData(slot->payload, data);
    return true;
}

// The image is checked before the Dummy exit, so an empty, mismatched or oversized one fails on
// both backends alike.
TextureHandle RenderDevice::CreateTexture(const Bitmap& image, const TextureOptions& options,
                                          std::string_view name) {
    const auto fail = [&] { return TextureHandle{pools->textures.Add(ResourceState::Failed, name, {})}; };
    if (!image.IsValid()) {
        Log::Error("Texture {0}: the image is empty or its pixels do not match its {1}x{2} size", name,
                   image.width, image.height);
        return fail();
    }
    if (image.width > kMaxTextureSize || image.height > kMaxTextureSize) {
        Log::Error("Texture {0}: {1}x{2} is larger than {3} pixels a side", name, image.width, image.height,
                   kMaxTextureSize);
        return fail();
    }
    if (backend == GraphicsBackend::Dummy)
        return TextureHandle{pools->textures.Add(ResourceState::Valid, name, {})};

    DrainGlErrors();
    TextureSlot slot;
    glGenTextures(1, &slot.texture);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    // Pixel store settings are global GL state, so the value is set and not assumed. An alignment
    // of 8 would expect a row of 3 pixels, 12 bytes, to be padded to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Bitmap rows are top first and uv (0, 0) is the image's top-left, so the rows go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, options.repeatU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, options.repeatV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Bilinear within the nearest mip level: half the texel reads of blending two levels, which a software
    // rasteriser feels on the globe that covers the screen; side by side the pictures look the same.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    options.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    // Has to follow glTexImage2D because the smaller levels are made from level 0. With the mipmap
    // filter and no further levels the texture would be incomplete and sample as black.
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("Texture {0}: upload failed ({1})", name, GlErrorName(error));
        glDeleteTextures(1, &slot.texture);
        return fail();
    }
    return TextureHandle{pools->textures.Add(ResourceState::Valid, name, slot)};
}

// A zero, stale or already destroyed handle is ignored, so destroying twice does nothing the
// second time. The other two overloads behave the same way.
void RenderDevice::Destroy(ShaderHandle handle) {
    auto* slot = pools->shaders.Find(handle.id);
    if (!slot) return;
    if (slot->payload.program) glDeleteProgram(slot->payload.program);
    pools->shaders.Release(*slot);
}

void RenderDevice::Destroy(MeshHandle handle) {
    auto* slot = pools->meshes.Find(handle.id);
    if (!slot) return;
    // Zero for Dummy and Failed meshes, which have no GL objects to delete.
    if (slot->payload.vertexArray) {
        glDeleteVertexArrays(1, &slot->payload.vertexArray);
        glDeleteBuffers(1, &slot->payload.vertexBuffer);
        glDeleteBuffers(1, &slot->payload.indexBuffer);
    }
    pools->meshes.Release(*slot);
}

void RenderDevice::Destroy(TextureHandle handle) {
    auto* slot = pools->textures.Find(handle.id);
    if (!slot) return;
    if (slot->payload.texture) glDeleteTextures(1, &slot->payload.texture);
    pools->textures.Release(*slot);
}

// Handles that were destroyed, or whose slot has a new owner, read as Invalid.
ResourceState RenderDevice::State(ShaderHandle handle) const {
    return pools->shaders.StateOf(handle.id);
}
ResourceState RenderDevice::State(MeshHandle handle) const {
    return pools->meshes.StateOf(handle.id);
}
ResourceState RenderDevice::State(TextureHandle handle) const {
    return pools->textures.StateOf(handle.id);
}

// Starts a frame from known GL state, since other code may have changed it in between. A second
// call without EndFrame is only warned about: it starts over and drops the counts so far.
void RenderDevice::BeginFrame(const FrameDesc& frame) {
    if (inFrame) Log::Warning("RenderDevice: BeginFrame called twice without EndFrame");
    inFrame = true;
    currentFrame = frame;
    stats = FrameStats{};
    // Frame uniforms are sent only when the shader changes. Forgetting the bound one makes the
    // first draw send the new camera and light even if it uses the shader of the last frame's end.
    pools->boundShader = {};
    // The buffers are taken again from the start of the list; WriteBuffer gives each of them fresh
    // storage before writing.
    pools->instanceBuffersUsed = 0;
    pools->indexBuffersUsed = 0;
    if (backend == GraphicsBackend::Dummy) return;

    // glViewport rejects negative sizes, so they become 0.
    glViewport(0, 0, std::max(frame.width, 0), std::max(frame.height, 0));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask. If a draw had left it off, the clear below would keep old
    // depths.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    if (frame.clear) {
        glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, frame.clearColor.w);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Works in a fixed order: choose texture and shader, refuse what cannot be drawn, clamp the range,
// count, and only then touch GL. A refused item counts as skipped, and the frame goes on.
void RenderDevice::Draw(const DrawItem& item) {
    if (!inFrame) {
        Log::Error("RenderDevice: Draw called outside BeginFrame/EndFrame");
        return;
    }
    const TextureHandle textureHandle = item.texture.id ? item.texture : whiteTexture;
    // Stays 0 when the item brings its own shader. Otherwise the bits follow from the item: lit
    // with a picture gives kLit | kTextured, the version Setup has already built. Rim light needs
    // both lit and a positive strength.
    unsigned features = 0;
    if (!item.shader.id) {
        if (item.lit) features |= shaders::kLit;
        if (item.lit && item.rimColor.w > 0.0f) features |= shaders::kRim;
        if (item.wrapSphere.w > 0.0f) features |= shaders::kWrap;
        if (textureHandle.id != whiteTexture.id) features |= shaders::kTextured;
        if (glm::dot(item.emission, item.emission) > 0.0f) features |= shaders::kEmissive;
        if (item.points) features |= shaders::kPoints;
    }
    // Must come before the Find calls below: building a version adds a slot to the shader pool,
    // which can move the slots that a pointer already refers to.
    const ShaderHandle shaderHandle = item.shader.id ? item.shader : BuiltInShader(features);
    const auto* mesh = pools->meshes.Find(item.mesh.id);
    const auto* shader = pools->shaders.Find(shaderHandle.id);
    const auto* texture = pools->textures.Find(textureHandle.id);
    const bool usable = mesh && mesh->state == ResourceState::Valid && shader &&
                        shader->state == ResourceState::Valid && texture &&
                        texture->state == ResourceState::Valid;
    if (!usable) {
        ++stats.skippedDraws;
        // One line per broken handle: a per-frame message would drown the log.
        const std::uint64_t key = !mesh || mesh->state != ResourceState::Valid ? item.mesh.id
                                  : !shader || shader->state != ResourceState::Valid
                                      ? (1ull << 32) | shaderHandle.id
                                      : (2ull << 32) | textureHandle.id;
        // The first insert of a key succeeds and logs; repeats stay silent. The kind sits above
        // the 32 bits of the id because separate pools can hand out equal ids: mesh 0x10003 and
        // shader 0x10003 must not count as one.
        if (pools->reportedDraws.insert(key).second) {
            Log::Error("RenderDevice: draw skipped, mesh {0} / shader {1} / texture {2} is not usable",
                       mesh ? mesh->name : std::string("(none)"),
                       shader ? shader->name : std::string("(none)"),
                       texture ? texture->name : std::string("(none)"));
        }
        return;
    }
    const bool ownIndices = !item.indices.empty();
    // Reads each index of the subset at each draw, so its cost grows with the subset.
    if (ownIndices && !SubsetFits(item.indices, mesh->payload.vertexCount)) {
        ++stats.skippedDraws;
        if (pools->reportedDraws.insert((3ull << 32) | item.mesh.id).second)
            Log::Error(
                "RenderDevice: draw skipped, the triangles given for mesh {0} are not whole or point "
                "past its {1} vertices",
                mesh->name, mesh->payload.vertexCount);
        return;
    }
    // The range counts vertices for points and indices for triangles. Points ignore both the
    // mesh's index buffer and the item's own indices.
    const GLsizei indexTotal = item.points  ? static_cast<GLsizei>(mesh->payload.vertexCount)
                               : ownIndices ? static_cast<GLsizei>(item.indices.size())
                                            : mesh->payload.indexCount;
    // Keeps the range inside the data. With 36 indices, a start of 30 and a count of 12, 6 are
    // available and 6 are drawn. A negative count means up to the end.
    const GLsizei first = std::clamp<GLsizei>(item.firstIndex, 0, indexTotal);
    const GLsizei available = indexTotal - first;
    const GLsizei indexCount =
        item.indexCount >= 0 ? std::min<GLsizei>(item.indexCount, available) : available;
    // GL wants a byte offset into the bound element buffer: index 30 is byte 120.
    const void* indexOffset =
        reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t));
    // Unlike the main texture, an unusable emission map does not skip the draw; the white texture
    // is bound in its place.
    const auto emissionHandle = item.emissionMap.id ? item.emissionMap : whiteTexture;
    const auto* emissionTexture = pools->textures.Find(emissionHandle.id);
    if (!emissionTexture || emissionTexture->state != ResourceState::Valid)
        emissionTexture = pools->textures.Find(whiteTexture.id);
    if (indexCount <= 0) return;  // an empty dynamic mesh: nothing this frame, nothing wrong
    const int copies = item.instances.empty() ? 1 : static_cast<int>(item.instances.size());
    // Counted before the Dummy exit. Ten instances of 36 indices add one draw call, 10 instances
    // and 120 triangles.
    ++stats.drawCalls;
    stats.instances += copies;
    (item.points ? stats.points : stats.triangles) += (item.points ? indexCount : indexCount / 3) * copies;
    // Called on the Dummy backend as well. Skipped and empty items have already returned, so the
    // observer does not see them.
    if (drawObserver) drawObserver(item);
    if (backend == GraphicsBackend::Dummy) return;

    const ShaderSlot& program = shader->payload;
    // Uniform values are stored in the program, so what holds for the whole frame is sent when the
    // shader changes, and what belongs to the item is sent below for each draw.
    if (pools->boundShader.id != shaderHandle.id) {
        glUseProgram(program.program);
        pools->boundShader = shaderHandle;
        // Applied from right to left: the view first, then the projection.
        const glm::mat4 viewProjection = currentFrame.projection * currentFrame.view;
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Normalising a zero vector would give NaN, so a missing direction becomes -Z.
        const glm::vec3 light = glm::length(currentFrame.lightDirection) > 0.0f
                                    ? glm::normalize(currentFrame.lightDirection)
                                    : glm::vec3(0.0f, 0.0f, -1.0f);
        if (program.lightDirection >= 0) glUniform3fv(program.lightDirection, 1, glm::value_ptr(light));
        if (program.lightColor >= 0)
            glUniform3fv(program.lightColor, 1, glm::value_ptr(currentFrame.lightColor));
        if (program.ambientColor >= 0)
            glUniform3fv(program.ambientColor, 1, glm::value_ptr(currentFrame.ambientColor));
        if (program.cameraPosition >= 0)
            glUniform3fv(program.cameraPosition, 1, glm::value_ptr(currentFrame.cameraPosition));
        // Texture units, not texture names. They must match the glActiveTexture calls below.
        if (program.mainTexture >= 0) glUniform1i(program.mainTexture, 0);
        if (program.emissionMap >= 0) glUniform1i(program.emissionMap, 1);
        // For a perspective projection this is how many pixels one unit covers at distance 1: a 90
        // degree vertical field of view has 1 in [1][1], so a height of 600 gives 300.
        if (program.pointScale >= 0)
            glUniform1f(program.pointScale,
                        currentFrame.projection[1][1] * 0.5f * static_cast<float>(currentFrame.height));
    }
    // A version of the built-in set has only the uniforms it uses; the others are not sent.
    if (program.textureScale >= 0) glUniform2fv(program.textureScale, 1, glm::value_ptr(item.textureScale));
    if (program.colorAdd >= 0) glUniform3fv(program.colorAdd, 1, glm::value_ptr(item.colorAdd));
    if (program.emission >= 0) glUniform3fv(program.emission, 1, glm::value_ptr(item.emission));
    if (program.rimColor >= 0) glUniform4fv(program.rimColor, 1, glm::value_ptr(item.rimColor));
    if (program.lit >= 0) glUniform1f(program.lit, item.lit ? 1.0f : 0.0f);
    if (program.wrapSphere >= 0) glUniform4fv(program.wrapSphere, 1, glm::value_ptr(item.wrapSphere));

    // Depth, culling and blending are set in full for each item, so no draw depends on the
    // settings of the one before.
    if (item.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(item.depthWrite ? GL_TRUE : GL_FALSE);
    if (item.cullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    switch (item.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives
            // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Keeps all of the colour already there and adds the new one scaled by its alpha.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    // Unit 1 goes first so that unit 0 is the active one afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, emissionTexture->payload.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->payload.texture);
    glBindVertexArray(mesh->payload.vertexArray);

    // Every draw reads its model matrix and tint from an instance buffer, one copy or many: one vertex layout
    // for all draws, so a software driver never switches its vertex pipeline between them.
    auto& scratch = pools->instanceScratch;
    if (item.instances.empty()) {
        // Without an instance list the item's own matrix makes a list of one.
        scratch.assign(1, InstanceData{item.model, item.tint});
    } else {
        // With instances, item.model is not used. Missing tints are allowed: with 5 instances and
        // 3 tints, the last two get item.tint alone.
        scratch.resize(item.instances.size());
        for (std::size_t i = 0; i < item.instances.size(); ++i)
            scratch[i] = {item.instances[i],
                          i < item.instanceTints.size() ? item.tint * item.instanceTints[i] : item.tint};
    }
    // Adds a buffer when the frame has used up those made so far; later frames find it in the
    // list.
    if (pools->instanceBuffersUsed == pools->instanceBuffers.size()) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        pools->instanceBuffers.push_back(buffer);
    }
    // Bound before the attribute pointers are set, since each pointer remembers the buffer bound
    // at that time.
    glBindBuffer(GL_ARRAY_BUFFER, pools->instanceBuffers[pools->instanceBuffersUsed++]);
    WriteBuffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(InstanceData)),
                scratch.data(), true);
    constexpr GLsizei stride = sizeof(InstanceData);
    // Repeated for each draw because these pointers live in the mesh's vertex array and the
    // instance buffer differs from draw to draw. The tint is c = 4: location 8, byte offset 64.
    for (GLuint c = 0; c < 5; ++c) {
        const GLuint location = kInstanceFirstLocation + c;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(c) * sizeof(glm::vec4)));
        // Moves on once per instance instead of once per vertex, so all vertices of a copy share
        // one matrix and tint.
        glVertexAttribDivisor(location, 1);
    }
    if (ownIndices) {
        if (pools->indexBuffersUsed == pools->indexBuffers.size()) {
            GLuint buffer = 0;
            glGenBuffers(1, &buffer);
            pools->indexBuffers.push_back(buffer);
        }
        // The element buffer is part of the vertex array's state: the mesh's own goes back after the draw.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pools->indexBuffers[pools->indexBuffersUsed++]);
        WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.indices.size_bytes()),
                    item.indices.data(), true);
    }
    // For points first is a vertex number, so it is passed directly and not as a byte offset.
    if (item.points)
        glDrawArraysInstanced(GL_POINTS, first, indexCount, static_cast<GLsizei>(scratch.size()));
    else
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indexOffset,
                                static_cast<GLsizei>(scratch.size()));
    // Without this the next draw of the mesh would read the subset's triangles.
    if (ownIndices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->payload.indexBuffer);
    glBindVertexArray(0);
}

// Returns the counts gathered since BeginFrame. Without a BeginFrame it only warns and returns
// what is stored.
FrameStats RenderDevice::EndFrame() {
    if (!inFrame) Log::Warning("RenderDevice: EndFrame called without BeginFrame");
    inFrame = false;
    if (backend != GraphicsBackend::Dummy) {
        glDepthMask(GL_TRUE);  // a later glClear must reach the depth buffer
        glDisable(GL_BLEND);
    }
    return stats;
}

// Copies the area of the current viewport, so it reads the size BeginFrame set unless other code
// changed it. Call it before the picture is swapped to the screen, since the back buffer's
// contents are not guaranteed after that.
bool RenderDevice::ReadFramebuffer(Bitmap& out) {
    if (backend == GraphicsBackend::Dummy) {
        Log::Error("RenderDevice: the dummy backend has no pixels to read");
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        Log::Error("RenderDevice: nothing to read, the viewport is {0}x{1}", viewport[2], viewport[3]);
        return false;
    }
    DrainGlErrors();
    // Gives the bitmap its storage before glReadPixels writes into it. This also means the old
    // contents of out are gone even if the read fails.
    out = Bitmap(viewport[2], viewport[3]);
    // Rows are written without padding, as Bitmap stores them; a larger alignment left by other
    // code could write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
                 out.pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("RenderDevice: reading the framebuffer failed ({0})", GlErrorName(error));
        return false;
    }
    // GL delivers the bottom row first, while Bitmap keeps the top row first.
    FlipRows(out);
    return true;
}

}  // namespace gr
