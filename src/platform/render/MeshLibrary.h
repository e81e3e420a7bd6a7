#pragma once

// MeshLibrary: every mesh the game names, built in code from a few primitives (boxes, cylinders, cones,
// low-poly spheres, discs). Bright, flat-shaded toys: each face has its own normal, parts carry their own
// shade in the vertex colour and the material's colour multiplies it.
//
//   MeshInfo info = BuildNamedMesh("SoldierBody");   // info.known is false for a name we do not make
//   MeshHandle mesh = device.CreateMesh(info.data, "SoldierBody");
//
// Vertices that are exact copies are shared (WeldVertices). Meshes that are often small on screen (the globe
// seen from afar, the soldiers of an army) come with coarser versions that the renderer picks by the size
// the mesh takes on screen.
//
// Sizes are in globe radii (the globe is a unit sphere). Figures stand on their local origin with +Y up and
// face -Z (the viewer); the globe is the UV sphere of BuildUvSphere with the equirectangular earth map.

#include "platform/render/MeshData.h"

#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gr {

// A simpler version of a mesh for when it is small on screen.
struct MeshLod {
    float belowPixels = 0.0f;  // drawn instead while the mesh's bounding sphere is narrower than this
    MeshData data;
};

struct MeshInfo {
    MeshData data;
    std::vector<MeshLod> coarser;  // finest first, each for a smaller size on screen than the one before
    bool known = true;             // false: the fallback box was given for a name we do not make
    std::string mainTexture;   // drawn with this picture when the material names none ("images/earth.png")
    glm::vec4 rimColor{0.0f};  // atmosphere rim: added toward the silhouette, alpha is its strength
    bool wrapsSphere = false;  // a flat disc laid onto the globe's surface when drawn (the death circle)
};

MeshInfo BuildNamedMesh(std::string_view name);

// The names BuildNamedMesh knows, for tests and tools.
std::vector<std::string> KnownMeshNames();

}  // namespace gr
