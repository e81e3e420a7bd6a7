#include "platform/render/MeshData.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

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

}  // namespace
}  // namespace gr
