#include "platform/render/MeshData.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <set>

namespace gr {
namespace {

TEST(BuildUvSphere, HasTheGridOfVerticesAndNoPoleSlivers) {
    const MeshData sphere = BuildUvSphere(2.0f, 8, 4);
    // (segments + 1) x (rings + 1) vertices; the first and last rows keep one triangle per quad.
    EXPECT_EQ(sphere.vertices.size(), 9u * 5u);
    EXPECT_EQ(sphere.indices.size(), 3u * (8 * 2 * 2 + 8 * 2));
    for (std::uint32_t index : sphere.indices) ASSERT_LT(index, sphere.vertices.size());
}

TEST(BuildUvSphere, PutsLongitudeAndLatitudeWhereAGlobeHasThem) {
    const MeshData sphere = BuildUvSphere(1.0f, 4, 2);  // vertices every 90 degrees of longitude
    const auto at = [&](int i, int j) { return sphere.vertices[static_cast<std::size_t>(j * 5 + i)]; };
    struct Case {
        int i, j;
        glm::vec3 position;
        glm::vec2 uv;
    };
    const Case cases[] = {
        {2, 1, {0, 0, -1}, {0.5f, 0.5f}},   // longitude 0 on the equator faces the viewer
        {3, 1, {1, 0, 0}, {0.75f, 0.5f}},   // 90 east is on the right
        {1, 1, {-1, 0, 0}, {0.25f, 0.5f}},  // 90 west on the left
        {0, 1, {0, 0, 1}, {0.0f, 0.5f}},    // the date line at the back, both ends of the seam
        {4, 1, {0, 0, 1}, {1.0f, 0.5f}},   {2, 0, {0, 1, 0}, {0.5f, 0.0f}},  // north pole, top row of the map
        {2, 2, {0, -1, 0}, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Vertex v = at(c.i, c.j);
        EXPECT_NEAR(glm::distance(v.position, c.position), 0.0f, 1e-5f) << c.i << "," << c.j;
        EXPECT_NEAR(glm::distance(v.uv, c.uv), 0.0f, 1e-6f) << c.i << "," << c.j;
    }
}

TEST(BuildUvSphere, NormalsPointOutAndTrianglesFaceOutward) {
    const MeshData sphere = BuildUvSphere(3.0f, 16, 8);
    for (const Vertex& v : sphere.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(v.normal * 3.0f, v.position), 0.0f, 1e-4f);
    }
    // Counter-clockwise seen from outside in a left-handed space means the cross product of the edges
    // points inward (the right-hand rule of the cross product is unchanged, the viewer is on the other side).
    for (std::size_t t = 0; t < sphere.indices.size(); t += 3) {
        const glm::vec3 a = sphere.vertices[sphere.indices[t]].position;
        const glm::vec3 b = sphere.vertices[sphere.indices[t + 1]].position;
        const glm::vec3 c = sphere.vertices[sphere.indices[t + 2]].position;
        const glm::vec3 cross = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(cross), 1e-6f) << "degenerate triangle " << t / 3;
        EXPECT_LT(glm::dot(cross, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3 << " faces inward";
    }
}

TEST(BuildUvSphere, RaisesTooSmallCounts) {
    const MeshData sphere = BuildUvSphere(1.0f, 0, 0);
    EXPECT_EQ(sphere.vertices.size(), 4u * 3u);  // 3 segments, 2 rings
    EXPECT_EQ(sphere.indices.size(), 3u * 6u);
}

TEST(WeldVertices, SharesExactCopiesOnlyAndKeepsEveryTriangle) {
    const Vertex a{{0, 0, 0}, {0, 0, -1}, {0, 0}, {1, 1, 1, 1}};
    Vertex b = a;
    b.position.x = 1.0f;
    Vertex c = a;
    c.position.y = 1.0f;
    Vertex d = a;
    d.position = {1.0f, 1.0f, 0.0f};
    Vertex otherNormal = d;  // the same corner of a face that is not flat with the first
    otherNormal.normal = {0, 1, 0};
    Vertex nearlyD = d;  // off by a rounding step: kept apart, nothing may move
    nearlyD.position.x = std::nextafter(1.0f, 2.0f);
    MeshData mesh;
    mesh.vertices = {a, b, d, a, d, c, d, b, otherNormal, nearlyD, c, a};
    mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const MeshData before = mesh;
    WeldVertices(mesh);
    EXPECT_EQ(mesh.vertices.size(), 6u) << "a, b, c, d, the other normal and the near copy";
    ASSERT_EQ(mesh.indices.size(), before.indices.size());
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(mesh.indices[i], mesh.vertices.size());
        const Vertex& now = mesh.vertices[mesh.indices[i]];
        const Vertex& was = before.vertices[before.indices[i]];
        EXPECT_EQ(now.position, was.position);
        EXPECT_EQ(now.normal, was.normal);
        EXPECT_EQ(now.uv, was.uv);
        EXPECT_EQ(now.color, was.color);
    }
}

// What the GPU keeps with back faces culled: the triangles whose corners, projected, wind counter-clockwise.
// Returns +1 for kept, -1 for culled, 0 for too close to call (edge-on or crossing the eye's plane).
int GpuKeeps(const glm::mat4& toClip, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec2 ndc[3];
    const glm::vec3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 clip = toClip * glm::vec4(corners[i], 1.0f);
        if (clip.w <= 1e-3f) return 0;
        ndc[i] = glm::vec2(clip) / clip.w;
    }
    const glm::vec2 e1 = ndc[1] - ndc[0], e2 = ndc[2] - ndc[0];
    const float area = e1.x * e2.y - e1.y * e2.x;
    return area > 1e-7f ? 1 : area < -1e-7f ? -1 : 0;
}

TEST(FrontFacingTriangles, KeepsWhatBackFaceCullingKeepsAndDropsTheRest) {
    const MeshData sphere = BuildUvSphere(1.0f, 64, 32);
    const FacePlanes faces = BuildFacePlanes(sphere);
    ASSERT_EQ(faces.planes.size(), sphere.indices.size() / 3);
    struct Case {
        const char* what;
        glm::vec3 eye;
        glm::mat4 model;  // where the sphere stands; the eye is given in the world
    };
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), 2.1f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f)));
    const glm::mat4 movedAndScaled =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, -0.2f, 1.0f)), glm::vec3(1.7f));
    const Case cases[] = {
        {"the match camera", {0.0f, 0.0f, -2.6f}, glm::mat4(1.0f)},
        {"over the north pole", {0.0f, 3.0f, -0.01f}, glm::mat4(1.0f)},
        {"close to the ground", {0.2f, 0.1f, -1.05f}, glm::mat4(1.0f)},
        {"far away", {-40.0f, 12.0f, 30.0f}, glm::mat4(1.0f)},
        {"a turned globe", {0.0f, 0.0f, -2.6f}, turned},
        {"a moved and scaled globe", {0.0f, 0.4f, -3.0f}, movedAndScaled},
    };
    std::vector<std::uint32_t> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 eyeInModel(glm::inverse(c.model) * glm::vec4(c.eye, 1.0f));
        FrontFacingTriangles(faces, eyeInModel, kept);
        ASSERT_EQ(kept.size() % 3, 0u);
        std::set<std::uint32_t> keptFirst;  // triangles are told apart by their first index position
        for (std::size_t k = 0; k < kept.size(); k += 3) {
            bool found = false;
            for (std::size_t t = 0; t < sphere.indices.size() && !found; t += 3)
                found = sphere.indices[t] == kept[k] && sphere.indices[t + 1] == kept[k + 1] &&
                        sphere.indices[t + 2] == kept[k + 2] &&
                        keptFirst.insert(static_cast<std::uint32_t>(t)).second;
            ASSERT_TRUE(found) << "kept triangle " << k / 3 << " is not one of the mesh's, or twice";
        }
        // Any direction the eye looks in: the projection only decides the winding, not which side is seen.
        const glm::vec3 target(c.model[3]);
        const glm::mat4 toClip = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.01f, 100.0f) *
                                 glm::lookAtLH(c.eye, target, glm::vec3(0.0f, 1.0f, 0.0f)) * c.model;
        int gpuKept = 0, gpuCulled = 0, keptNeedlessly = 0;
        for (std::size_t t = 0; t < sphere.indices.size(); t += 3) {
            const int gpu = GpuKeeps(toClip, sphere.vertices[sphere.indices[t]].position,
                                     sphere.vertices[sphere.indices[t + 1]].position,
                                     sphere.vertices[sphere.indices[t + 2]].position);
            const bool ours = keptFirst.count(static_cast<std::uint32_t>(t)) > 0;
            if (gpu > 0) {
                ++gpuKept;
                EXPECT_TRUE(ours) << "triangle " << t / 3 << " faces the eye but was dropped";
            } else if (gpu < 0) {
                ++gpuCulled;
                if (ours) ++keptNeedlessly;
            }
        }
        EXPECT_GT(gpuKept, 0);
        EXPECT_GT(gpuCulled, 0);
        // Keeping a back face costs only time (the GPU still culls it): the few at the silhouette are fine.
        EXPECT_LE(keptNeedlessly, gpuCulled / 100) << "of " << gpuCulled << " facing away";
    }
}

}  // namespace
}  // namespace gr
