#include "platform/render/MeshData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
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

FacePlanes BuildFacePlanes(const MeshData& mesh) {
    FacePlanes faces;
    faces.triangles = mesh.indices;
    faces.planes.reserve(mesh.indices.size() / 3);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        const glm::vec3 cross = glm::cross(b - a, c - a);
        // Scaled so that |x| + |y| + |z| is 1: the rounding margin below is then the same for every plane.
        const float size = std::abs(cross.x) + std::abs(cross.y) + std::abs(cross.z);
        const glm::vec3 n = size > 0.0f ? cross / size : cross;
        faces.planes.emplace_back(n, glm::dot(n, a));
    }
    return faces;
}

void FrontFacingMask(const FacePlanes& faces, glm::vec3 eye, std::vector<std::uint64_t>& out) {
    out.assign((faces.planes.size() + 63) / 64, 0);
    // Counter-clockwise from the front in a left-handed space: the edges' cross product points away from
    // an eye that sees the front, so the eye lies below the plane. The margin keeps the triangles the GPU
    // could still round to front-facing at the silhouette (scaled by the plane's and the eye's sizes, as the
    // products' rounding is).
    const float margin = 1e-4f * (std::abs(eye.x) + std::abs(eye.y) + std::abs(eye.z) + 1.0f);
    for (std::size_t t = 0; t < faces.planes.size(); ++t) {
        const glm::vec4& p = faces.planes[t];
        const float side = p.x * eye.x + p.y * eye.y + p.z * eye.z - p.w;
        if (side < margin) out[t / 64] |= std::uint64_t{1} << (t % 64);
    }
}

void AppendMaskedTriangles(const FacePlanes& faces, const std::vector<std::uint64_t>& mask,
                           std::vector<std::uint32_t>& out) {
    for (std::size_t word = 0; word < mask.size(); ++word) {
        for (std::uint64_t bits = mask[word]; bits; bits &= bits - 1) {
            const std::size_t t = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const auto first = faces.triangles.begin() + 3 * static_cast<std::ptrdiff_t>(t);
            out.insert(out.end(), first, first + 3);
        }
    }
}

void FrontFacingTriangles(const FacePlanes& faces, glm::vec3 eye, std::vector<std::uint32_t>& out) {
    std::vector<std::uint64_t> mask;
    FrontFacingMask(faces, eye, mask);
    out.clear();
    AppendMaskedTriangles(faces, mask, out);
}

float BoundingRadius(const MeshData& mesh) {
    float radius = 0.0f;
    for (const Vertex& v : mesh.vertices) radius = std::max(radius, glm::length(v.position));
    return radius;
}

}  // namespace gr
