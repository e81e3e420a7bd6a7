#pragma once

// Meshes as plain data, built in code. The render device uploads them (RenderDevice::CreateMesh).
//
// Conventions (the game's left-handed space: +X right, +Y up, +Z away from the viewer):
// - triangles wind counter-clockwise as seen from the side their normal points to;
// - uv (0, 0) is the top-left of the texture image (its first row), u grows eastward, v southward.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace gr {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplies the material's colour: parts of one mesh keep their own shade
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Sphere of `radius` centred on the origin, `segments` slices around Y and `rings` stacks from pole to pole
// (at least 3 and 2; smaller counts are raised to those). Longitude 0 faces the viewer (-Z), east is +X,
// north is +Y; u = (longitude + 180) / 360 and v = (90 - latitude) / 180, so an equirectangular map with
// north at the top wraps it the way a globe is printed. The seam column is doubled so u runs 0..1.
MeshData BuildUvSphere(float radius, int segments, int rings);

// Lets triangles share vertices that are exactly equal (position, normal, uv and colour): the same picture
// with fewer vertices for the GPU to transform. Flat-shaded parts built a triangle at a time share the
// corners of each flat face this way. Triangles and their order stay as they were.
void WeldVertices(MeshData& mesh);

// Each triangle's plane, for choosing on the CPU the triangles that face a viewpoint: a large mesh drawn with
// back faces culled then sends the GPU only those (the globe's far side never reaches the vertex stage).
struct FacePlanes {
    std::vector<glm::vec4> planes;         // per triangle: xyz along the cross product of its edges, w offset
    std::vector<std::uint32_t> triangles;  // the mesh's indices, three per plane
};
FacePlanes BuildFacePlanes(const MeshData& mesh);

// Which triangles face `eye` (in the mesh's own space): every triangle that back-face culling would keep,
// and the ones seen edge-on. One bit per triangle in the mesh's order; `out` is overwritten.
void FrontFacingMask(const FacePlanes& faces, glm::vec3 eye, std::vector<std::uint64_t>& out);
// The indices of the triangles whose bits are set, in the mesh's order, added to `out`.
void AppendMaskedTriangles(const FacePlanes& faces, const std::vector<std::uint64_t>& mask,
                           std::vector<std::uint32_t>& out);
// The two above: the indices of the triangles that face `eye`. `out` is overwritten.
void FrontFacingTriangles(const FacePlanes& faces, glm::vec3 eye, std::vector<std::uint32_t>& out);

// The farthest a vertex lies from the mesh's origin (0 for an empty mesh).
float BoundingRadius(const MeshData& mesh);

}  // namespace gr
