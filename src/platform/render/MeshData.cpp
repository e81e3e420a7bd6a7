#include "platform/render/MeshData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace gr {

MeshData BuildUvSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    constexpr float kPi = 3.14159265358979323846f;

    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(segments + 1) * (rings + 1));
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float latitude = (0.5f - v) * kPi;
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float longitude = (u - 0.5f) * 2.0f * kPi;
            const glm::vec3 normal{std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                                   -std::cos(latitude) * std::cos(longitude)};
            mesh.vertices.push_back(Vertex{normal * radius, normal, glm::vec2{u, v}, glm::vec4{1.0f}});
        }
    }

    // Row j runs from north (j = 0) southward; the quads of the first and last rows have one edge on a pole,
    // so only their non-degenerate triangle is kept.
    const auto index = [segments](int i, int j) {
        return static_cast<std::uint32_t>(j * (segments + 1) + i);
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t northWest = index(i, j), northEast = index(i + 1, j);
            const std::uint32_t southWest = index(i, j + 1), southEast = index(i + 1, j + 1);
            if (j != 0) mesh.indices.insert(mesh.indices.end(), {southWest, northEast, northWest});
            if (j != rings - 1) mesh.indices.insert(mesh.indices.end(), {southWest, southEast, northEast});
        }
    }
    return mesh;
}

void WeldVertices(MeshData& mesh) {
    // Keyed by the vertex's bytes: only exact copies merge, so nothing drawn moves by a rounding step.
    static_assert(sizeof(Vertex) == 12 * sizeof(float), "a vertex is plain floats without padding");
    std::unordered_map<std::string_view, std::uint32_t> seen;
    seen.reserve(mesh.vertices.size());
    std::vector<Vertex> kept;
    kept.reserve(mesh.vertices.size());
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const std::string_view bytes(reinterpret_cast<const char*>(&mesh.vertices[i]), sizeof(Vertex));
        const auto [it, added] = seen.emplace(bytes, static_cast<std::uint32_t>(kept.size()));
        if (added) kept.push_back(mesh.vertices[i]);
        remap[i] = it->second;
    }
    for (std::uint32_t& index : mesh.indices) index = remap[index];
    mesh.vertices = std::move(kept);
}

float BoundingRadius(const MeshData& mesh) {
    float radius = 0.0f;
    for (const Vertex& v : mesh.vertices) radius = std::max(radius, glm::length(v.position));
    return radius;
}

}  // namespace gr
