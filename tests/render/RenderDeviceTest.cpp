// The render device's bookkeeping, on the dummy backend: validation, handle states, skipped draws.

#include "platform/render/RenderDevice.h"

#include "platform/engine/Log.h"
#include "platform/render/ProceduralTexture.h"

#include <gtest/gtest.h>

namespace gr {
namespace {

// The version line has to stay at the very start of both sources, or CreateShader turns the pair
// down.
constexpr const char* kVertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
constexpr const char* kFragment =
    "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";

// The smallest mesh the device accepts. Tests spoil one property of a copy at a time, so a
// rejection has a single cause.
MeshData Triangle() {
    MeshData mesh;
    mesh.vertices.resize(3);
    mesh.indices = {0, 1, 2};
    return mesh;
}

// A new device and log for each test, so handles and once-only messages do not carry over. The log
// is declared first and therefore outlives the device. If Setup fails, the fatal assertion keeps
// the test body from running.
class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Setup()); }
    LogCapture log;
    RenderDevice device{GraphicsBackend::Dummy};
};

TEST_F(RenderDeviceTest, BuiltInShaderIsValid) {
    EXPECT_EQ(device.State(device.LitShader()), ResourceState::Valid);
    // The log is not cleared beforehand, so an error logged during Setup fails this too.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RenderDeviceTest, RejectsUnusableMeshesWithAReason) {
    struct Case {
        const char* name;
        MeshData data;
        const char* expectedLog;
    };
    MeshData outOfRange = Triangle();
    // Three vertices have indices 0 to 2, so 3 is the first one out of range.
    outOfRange.indices[2] = 3;
    MeshData partial = Triangle();
    partial.indices.pop_back();
    const Case cases[] = {
        {"empty", MeshData{},
         "Mesh empty: needs vertices and a whole number of triangles (0 vertices, 0 indices)"},
        {"partial", partial,
         "Mesh partial: needs vertices and a whole number of triangles (3 vertices, 2 indices)"},
        {"beyond", outOfRange, "Mesh beyond: index 3 is out of range (3 vertices)"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check below.
        log.Clear();
        const MeshHandle mesh = device.CreateMesh(c.data, c.name);
        // A failed creation still returns a non-zero id: the handle reports Failed, which callers
        // can tell from the Invalid of a default or destroyed one.
        EXPECT_NE(mesh.id, 0u) << c.name;
        EXPECT_EQ(device.State(mesh), ResourceState::Failed) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expectedLog)) << c.name;
    }
    EXPECT_EQ(device.State(device.CreateMesh(Triangle(), "ok")), ResourceState::Valid);
}

TEST_F(RenderDeviceTest, RejectsUnusableTexturesAndShaders) {
    Bitmap mismatched(4, 4);
    // 4 x 4 pixels of four bytes need 64 bytes; only 12 are left.
    mismatched.pixels.resize(12);
    EXPECT_EQ(device.State(device.CreateTexture(mismatched, {}, "short")), ResourceState::Failed);
    EXPECT_EQ(device.State(device.CreateTexture(Bitmap{}, {}, "empty")), ResourceState::Failed);
    EXPECT_EQ(device.State(device.CreateTexture(Bitmap(9000, 1), {}, "huge")), ResourceState::Failed);
    EXPECT_EQ(device.State(device.CreateTexture(MakeEarthImage(32, 16, 1u), {}, "earth")),
              ResourceState::Valid);

    log.Clear();
    // Only the vertex stage lacks the version line, which shows that one bad stage is enough to
    // refuse the shader.
    const ShaderHandle noVersion = device.CreateShader({"void main() {}", kFragment}, "old");
    EXPECT_EQ(device.State(noVersion), ResourceState::Failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader old: both stages must start with \"#version 300 es\""));
    EXPECT_EQ(device.State(device.CreateShader({kVertex, kFragment}, "plain")), ResourceState::Valid);
}

TEST_F(RenderDeviceTest, DestroyedHandlesStayInvalidWhenTheirSlotIsReused) {
    const MeshHandle first = device.CreateMesh(Triangle(), "first");
    device.Destroy(first);
    EXPECT_EQ(device.State(first), ResourceState::Invalid);
    const MeshHandle second = device.CreateMesh(Triangle(), "second");
    EXPECT_EQ(device.State(second), ResourceState::Valid);
    // Were the ids equal, the old handle would silently refer to the second mesh.
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(device.State(first), ResourceState::Invalid);
    device.Destroy(first);  // a stale handle must not free the new owner
    EXPECT_EQ(device.State(second), ResourceState::Valid);
    EXPECT_EQ(device.State(MeshHandle{}), ResourceState::Invalid);
}

TEST_F(RenderDeviceTest, DrawsCountTrianglesAndSkipBrokenItemsLoggingOnce) {
    const MeshHandle good = device.CreateMesh(BuildUvSphere(1.0f, 8, 4), "globe");
    const MeshHandle bad = device.CreateMesh(MeshData{}, "broken");
    const TextureHandle badTexture = device.CreateTexture(Bitmap{}, {}, "missing");
    // Drops the errors from creating the broken mesh and texture, so the final count covers draws
    // alone.
    log.Clear();
    for (int frame = 0; frame < 3; ++frame) {
        device.BeginFrame(FrameDesc{});
        device.Draw({good});
        device.Draw({bad});
        device.Draw({good, badTexture});
        // An id this test never got from the device: it must be skipped like a failed resource,
        // not looked up blindly.
        device.Draw({MeshHandle{12345}});
        const FrameStats stats = device.EndFrame();
        EXPECT_EQ(stats.drawCalls, 1);
        EXPECT_EQ(stats.triangles, 8 * 2 * 2 + 8 * 2);  // 4 rings: two of 2 triangles a quad, two of 1
        EXPECT_EQ(stats.skippedDraws, 3);
    }
    // Three broken items over three frames: three lines, not nine.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // The item named neither shader nor texture, yet the message says lit and white: those are the
    // defaults the device fills in.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "RenderDevice: draw skipped, mesh broken / shader lit / texture white is not usable"));
}

TEST_F(RenderDeviceTest, ATriangleSubsetIsDrawnInsteadOfTheMeshsOwnIndicesIfItFits) {
    const MeshHandle globe = device.CreateMesh(BuildUvSphere(1.0f, 8, 4), "globe");  // 45 vertices
    // A row of this sphere has 8 + 1 = 9 vertices, so 0, 1, 9 and 10 are the corners of the first
    // quad. Triangle 10, 1, 0 has no area, as 0 and 1 both lie on the pole, but it counts: the
    // statistics go by indices, not by shape.
    const std::vector<std::uint32_t> two = {0, 9, 10, 10, 1, 0};
    const std::vector<std::uint32_t> partial = {0, 9};
    // The 45 vertices end at index 44, so 45 is just past them.
    const std::vector<std::uint32_t> beyond = {0, 9, 45};
    struct Case {
        const char* what;
        const std::vector<std::uint32_t>* indices;
        int firstIndex, indexCount;
        int triangles;  // -1: skipped
    };
    // The range is counted in indices, not triangles: start 3 with count 3 selects 10, 1, 0. A
    // count of -1 takes everything from the start index on.
    const Case cases[] = {
        {"whole subset", &two, 0, -1, 2},
        {"a range of the subset", &two, 3, 3, 1},
        {"not whole triangles", &partial, 0, -1, -1},
        {"past the vertices", &beyond, 0, -1, -1},
    };
    log.Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem item(globe);
        item.indices = *c.indices;
        item.firstIndex = c.firstIndex;
        item.indexCount = c.indexCount;
        device.BeginFrame(FrameDesc{});
        device.Draw(item);
        const FrameStats stats = device.EndFrame();
        // Turns the -1 of a skipped case into the 0 triangles it must add.
        EXPECT_EQ(stats.triangles, std::max(c.triangles, 0));
        EXPECT_EQ(stats.skippedDraws, c.triangles < 0 ? 1 : 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the mesh, not one per bad draw";
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "RenderDevice: draw skipped, the triangles given for mesh globe "
                             "are not whole or point past its 45 vertices"));
}

TEST_F(RenderDeviceTest, DrawOutsideAFrameIsRefused) {
    const MeshHandle mesh = device.CreateMesh(Triangle(), "tri");
    device.Draw({mesh});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderDevice: Draw called outside BeginFrame/EndFrame"));
    device.BeginFrame(FrameDesc{});
    // The refused draw was dropped, not held back for the next frame.
    EXPECT_EQ(device.EndFrame().drawCalls, 0);
}

TEST_F(RenderDeviceTest, DummyHasNoPixels) {
    Bitmap image;
    EXPECT_FALSE(device.ReadFramebuffer(image));
}

}  // namespace
}  // namespace gr
