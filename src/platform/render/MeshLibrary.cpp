/*
 * Builds the game's models in code and hands them out by name. BuildNamedMesh looks the name up in
 * a table of factories, runs the one it finds, and welds the vertices of the full mesh and of its
 * coarser versions. Apart from the globe, the factories assemble their shapes with Builder, whose
 * boxes, cylinders and spheres all end in Tri, the one place where winding, normals and vertex
 * colours are decided. The table is made once, on first use, but the meshes are not cached: each
 * request builds a new one that the caller owns.
 */
#include "platform/render/MeshLibrary.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <functional>
#include <map>

namespace gr {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Shades of the toys (the material's colour multiplies them; white parts take it fully).
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDark{0.18f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 kFace{1.0f, 0.93f, 0.84f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 kBrown{0.55f, 0.36f, 0.20f, 1.0f};
constexpr glm::vec4 kGrey{0.72f, 0.74f, 0.78f, 1.0f};
constexpr glm::vec4 kRed{0.92f, 0.20f, 0.18f, 1.0f};
constexpr glm::vec4 kSand{0.93f, 0.80f, 0.52f, 1.0f};
constexpr glm::vec4 kBlue{0.25f, 0.45f, 0.90f, 1.0f};
constexpr glm::vec4 kGreen{0.45f, 0.78f, 0.62f, 1.0f};

// Appends flat-shaded convex parts: each triangle is turned to face away from the part's inside point and
// gets its own normal.
class Builder {
public:
    // Triangles pile up here in the order they are added; the mesh functions move it out once the
    // shape is complete.
    MeshData data;
    // Stamped on each vertex as it is added, so set it before the part it is meant for; it stays
    // in force until changed.
    glm::vec4 color = kWhite;

    // The order of a, b and c does not matter as long as inside lies off the triangle's plane, on
    // the side that must not be seen. For (-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0) the cross
    // product is (0, 0, 1). With inside at z = 1 the dot product is negative, the order stays and
    // the normal is (0, 0, -1), towards the viewer. With inside at z = -1 two corners are swapped
    // and the normal is (0, 0, 1).
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
        // Left-handed space: a triangle is counter-clockwise seen from its front when cross(b - a, c - a)
        // points away from the viewer, i.e. opposite to its outward normal.
        glm::vec3 cross = glm::cross(b - a, c - a);
        if (glm::dot(cross, (a + b + c) / 3.0f - inside) > 0.0f) {
            std::swap(b, c);
            cross = -cross;
        }
        const float length = glm::length(cross);
        // Triangles without area are dropped, as they have no normal and the division below would
        // fail. Cylinder relies on this when its base radius is 0.
        if (length <= 0.0f) return;
        const glm::vec3 normal = -cross / length;
        // Corners are not shared at this stage: each triangle adds three vertices, so a face keeps
        // its own flat normal. Exact copies are merged later by WeldVertices.
        const auto base = static_cast<std::uint32_t>(data.vertices.size());
        for (const glm::vec3& p : {a, b, c}) data.vertices.push_back(Vertex{p, normal, UvOf(p), color});
        data.indices.insert(data.indices.end(), {base, base + 1, base + 2});
    }
    // The corners must follow the outline, in either direction, and lie in one plane, because the
    // quad is split along a to c.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        Tri(a, b, c, inside);
        Tri(a, c, d, inside);
    }
    // Seen from both sides (flags, discs): two triangles back to back.
    void TwoSided(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // Gives Tri one inside point on each side of the plane, so the two copies get opposite
        // windings and normals. The corners must not lie on one line, or there is no direction to
        // normalise.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 mid = (a + b + c) / 3.0f;
        Tri(a, b, c, mid + n);
        Tri(a, b, c, mid - n);
    }

    // Takes half sizes, so the box spans center - half to center + half. Bits 0, 1 and 2 of a
    // corner's index choose the positive side in x, y and z: p[5] is +x, -y, +z. Each face below
    // swaps its last two corners against counting order, as in 0, 1, 3, 2, to walk around the
    // outline instead of crossing it.
    void Box(glm::vec3 center, glm::vec3 half) {
        glm::vec3 p[8];
        for (int i = 0; i < 8; ++i)
            p[i] =
                center + half * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        Quad(p[0], p[1], p[3], p[2], center);
        Quad(p[4], p[5], p[7], p[6], center);
        Quad(p[0], p[1], p[5], p[4], center);
        Quad(p[2], p[3], p[7], p[6], center);
        Quad(p[0], p[2], p[6], p[4], center);
        Quad(p[1], p[3], p[7], p[5], center);
    }

    // Along an axis from `base`: radius rBottom at the base, rTop at base + axis * height (0 makes a cone).
    void Cylinder(glm::vec3 base, float height, float rBottom, float rTop, int sides,
                  glm::vec3 axis = {0.0f, 1.0f, 0.0f}) {
        axis = glm::normalize(axis);
        // Any vector not parallel to the axis will do to start the two perpendicular directions. Y
        // serves unless the axis is nearly Y itself, where the cross product would shrink to
        // almost nothing; X takes over there.
        const glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 u = glm::normalize(glm::cross(axis, side));
        // For the default axis u is (0, 0, -1) and v is (-1, 0, 0), so corner 0 points at -Z. A
        // four-sided shape therefore has its corners, not its flat sides, on the x and z axes.
        const glm::vec3 v = glm::cross(axis, u);
        const glm::vec3 top = base + axis * height;
        // Halfway up the axis is inside the solid for a cylinder and for a cone either way up, so
        // one point serves the sides and both caps.
        const glm::vec3 inside = base + axis * (height * 0.5f);
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            const glm::vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
            const glm::vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
            const glm::vec3 b0 = base + d0 * rBottom, b1 = base + d1 * rBottom;
            const glm::vec3 t0 = top + d0 * rTop, t1 = top + d1 * rTop;
            // With two real radii a side is a quad, otherwise a triangle. When the base radius is
            // 0, b0 and b1 are the same point, Tri drops that triangle, and the next line adds the
            // real side from the base point to the top edge.
            if (rTop > 0.0f && rBottom > 0.0f)
                Quad(b0, b1, t1, t0, inside);
            else
                Tri(b0, b1, rTop > 0.0f ? t1 : top, inside);
            if (rTop > 0.0f && rBottom <= 0.0f) Tri(base, t1, t0, inside);
            // Each cap is a fan around its centre, left out where the radius is 0. A full cylinder
            // thus costs four triangles per side and a cone two.
            if (rBottom > 0.0f) Tri(base, b0, b1, inside);
            if (rTop > 0.0f) Tri(top, t0, t1, inside);
        }
    }

    // Faceted sphere (or ellipsoid with `scale`).
    void Sphere(glm::vec3 center, float radius, int segments, int rings, glm::vec3 scale = glm::vec3(1.0f)) {
        // Row 0 is the north pole and row `rings` the south pole; column 0 faces -Z and the
        // columns turn towards +X.
        const auto at = [&](int i, int j) {
            const float lat = kPi * (0.5f - static_cast<float>(j) / static_cast<float>(rings));
            const float lon = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            return center + radius * scale *
                                glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat),
                                          -std::cos(lat) * std::cos(lon));
        };
        for (int j = 0; j < rings; ++j) {
            for (int i = 0; i < segments; ++i) {
                const glm::vec3 nw = at(i, j), ne = at(i + 1, j), sw = at(i, j + 1), se = at(i + 1, j + 1);
                // In the first row nw and ne meet at the pole, and in the last row sw and se do,
                // so one triangle of each quad has no area. They are skipped by row because the
                // cosine of a rounded right angle need not be exactly 0, and a sliver could pass
                // Tri's length test. The total is 2 * segments * (rings - 1): 100 for 10 by 6.
                if (j != 0) Tri(nw, ne, sw, center);
                if (j != rings - 1) Tri(ne, se, sw, center);
            }
        }
    }

private:
    // A planar map of the xy plane, enough for the few textured toys (clouds): u right, v down.
    static glm::vec2 UvOf(glm::vec3 p) { return {p.x + 0.5f, 0.5f - p.y}; }
};

// ---- Figures
// -----------------------------------------------------------------------------------------------

// A pawn-like figure 0.05 tall: feet, a body that takes the contestant's colour, a light head with eyes.
void Figure(Builder& b, float height, int detail) {
    const float s = height / 0.05f;
    b.color = kDark;
    b.Box({-0.0045f * s, 0.004f * s, 0.0f}, glm::vec3(0.0035f, 0.004f, 0.004f) * s);
    b.Box({0.0045f * s, 0.004f * s, 0.0f}, glm::vec3(0.0035f, 0.004f, 0.004f) * s);
    b.color = kWhite;
    b.Cylinder({0.0f, 0.008f * s, 0.0f}, 0.022f * s, 0.011f * s, 0.008f * s, detail);
    b.color = kFace;
    b.Sphere({0.0f, 0.039f * s, 0.0f}, 0.0095f * s, detail, detail / 2 + 1);
    if (detail >= 8) {
        b.color = kDark;
        b.Box({-0.0033f * s, 0.040f * s, -0.0088f * s}, glm::vec3(0.0012f, 0.0017f, 0.0008f) * s);
        b.Box({0.0033f * s, 0.040f * s, -0.0088f * s}, glm::vec3(0.0012f, 0.0017f, 0.0008f) * s);
    }
}

// The figure as three blocks (feet, body, head) for when it is a few pixels tall.
void BlockFigure(Builder& b, float height) {
    const float s = height / 0.05f;
    b.color = kDark;
    b.Box({0.0f, 0.004f * s, 0.0f}, glm::vec3(0.008f, 0.004f, 0.004f) * s);
    b.color = kWhite;
    b.Box({0.0f, 0.019f * s, 0.0f}, glm::vec3(0.0095f, 0.011f, 0.0095f) * s);
    b.color = kFace;
    b.Box({0.0f, 0.039f * s, 0.0f}, glm::vec3(0.0085f, 0.0095f, 0.0085f) * s);
}

enum class Accessory { None, Brim, Cap, Helmet, Cone, Horns, BoxHead, Backpack, Board, Band, Crown, Fur };

// Positions are absolute and fit a Figure exactly 0.05 tall, whose head is centred at 0.039 with
// radius 0.0095; changing those sizes there means changing them here. Parts for the front use
// negative z and parts for the back positive z. `shade` colours the main piece, and some cases
// switch to a fixed colour for details.
void AddAccessory(Builder& b, Accessory accessory, glm::vec4 shade) {
    b.color = shade;
    const float top = 0.0485f;
    switch (accessory) {
        case Accessory::None:
            break;
        case Accessory::Brim:
            b.Cylinder({0.0f, 0.045f, 0.0f}, 0.0015f, 0.016f, 0.016f, 12);
            b.Cylinder({0.0f, 0.0465f, 0.0f}, 0.006f, 0.008f, 0.0065f, 10);
            break;
        case Accessory::Cap:
            b.Cylinder({0.0f, 0.0445f, 0.0f}, 0.0045f, 0.0095f, 0.0085f, 10);
            b.Box({0.0f, 0.045f, -0.0105f}, {0.006f, 0.0008f, 0.004f});
            break;
        case Accessory::Helmet:
            // The shell's radius of 0.0125 encloses the head and the eyes. The visor's front lies
            // at z = -0.0127, just ahead of the shell, so it stays visible.
            b.Sphere({0.0f, 0.039f, 0.0f}, 0.0125f, 10, 6);
            b.color = kBlue;
            b.Box({0.0f, 0.040f, -0.0115f}, {0.0065f, 0.0035f, 0.0012f});
            break;
        case Accessory::Cone:
            b.Cylinder({0.0f, 0.0445f, 0.0f}, 0.013f, 0.0095f, 0.0f, 10);
            break;
        case Accessory::Horns:
            b.Cylinder({0.0f, 0.044f, 0.0f}, 0.004f, 0.0098f, 0.0085f, 10);
            b.color = kWhite;
            // Cylinder normalises the axis, so the slanted horns are still 0.009 long.
            b.Cylinder({-0.008f, 0.046f, 0.0f}, 0.009f, 0.0025f, 0.0f, 6, {-0.5f, 1.0f, 0.0f});
            b.Cylinder({0.008f, 0.046f, 0.0f}, 0.009f, 0.0025f, 0.0f, 6, {0.5f, 1.0f, 0.0f});
            break;
        case Accessory::BoxHead:
            b.Box({0.0f, 0.039f, 0.0f}, {0.010f, 0.009f, 0.010f});
            b.color = kRed;
            b.Cylinder({0.0f, 0.048f, 0.0f}, 0.006f, 0.0008f, 0.0008f, 4);
            b.Sphere({0.0f, 0.055f, 0.0f}, 0.0018f, 6, 3);
            break;
        case Accessory::Backpack:
            b.Box({0.0f, 0.021f, 0.011f}, {0.0075f, 0.009f, 0.004f});
            b.Cylinder({0.0f, top - 0.004f, 0.0f}, 0.003f, 0.0097f, 0.009f, 10);
            break;
        case Accessory::Board:
            b.Box({0.0f, 0.025f, 0.014f}, {0.005f, 0.022f, 0.0012f});
            break;
        case Accessory::Band:
            b.Cylinder({0.0f, 0.0405f, 0.0f}, 0.0035f, 0.0099f, 0.0099f, 10);
            break;
        case Accessory::Crown:
            for (int i = 0; i < 5; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
                // The spikes stand on a circle of radius 0.006 and are 0.0022 wide at the foot,
                // reaching 0.0082. That keeps their feet within the 0.0085 ring added below.
                b.Cylinder({std::sin(a) * 0.006f, 0.046f, -std::cos(a) * 0.006f}, 0.007f, 0.0022f, 0.0f, 4);
            }
            b.Cylinder({0.0f, 0.0445f, 0.0f}, 0.003f, 0.0085f, 0.0085f, 10);
            break;
        case Accessory::Fur:
            b.Sphere({0.0f, 0.022f, 0.0f}, 0.0135f, 8, 5, {1.0f, 1.1f, 1.0f});
            break;
    }
}

MeshData Character(Accessory accessory, glm::vec4 shade) {
    Builder b;
    Figure(b, 0.05f, 10);
    AddAccessory(b, accessory, shade);
    // A member of a local is not moved out by a plain return, so without std::move the vectors
    // would be copied.
    return std::move(b.data);
}

// ---- Match objects
// -------------------------------------------------------------------------------------------

// Points along +Y from its base at the origin.
MeshData ArrowMesh(float length, glm::vec4 shade) {
    Builder b;
    b.color = shade;
    b.Box({0.0f, length * 0.3f, 0.0f}, glm::vec3(length * 0.09f, length * 0.3f, length * 0.09f));
    b.Cylinder({0.0f, length * 0.6f, 0.0f}, length * 0.4f, length * 0.25f, 0.0f, 4);
    return std::move(b.data);
}

MeshData DeathCircleMesh(int rings, int segments) {
    // Concentric rings so the disc can bend onto the globe when drawn; faces -Z (outward at the spot). The
    // circles inside the rim's band are cut into fewer segments, as many as their size needs (a multiple of
    // four, at least eight): the bend only needs the rings, and every triangle costs the same to set up
    // however small.
    Builder b;
    // Rounds the circle's share of the segments up to a multiple of four. With 10 rings and 48
    // segments, circle 2 wants 9.6, so 10, and gets 12; circle 1 gets the minimum of 8; circles 9
    // and 10, the rim's two edges, get all 48. `segments` must be at least 8 for the clamp to have
    // a valid range.
    const auto pointsOn = [=](int circle) {
        if (circle >= rings - 1) return segments;
        const int wanted = (segments * circle + rings - 1) / rings;
        return std::clamp((wanted + 3) / 4 * 4, 8, segments);
    };
    // The modulo brings the last point back to the very same position as the first, so the circle
    // closes exactly and its vertices can be welded.
    const auto at = [=](int circle, int point, int points) {
        const float r = static_cast<float>(circle) / rings;
        const float a = 2.0f * kPi * static_cast<float>(point % points) / static_cast<float>(points);
        return glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
    };
    const glm::vec3 inside(0.0f, 0.0f, 1.0f);
    for (int ring = 0; ring < rings; ++ring) {
        // Only the outermost band is fully opaque; the rest of the disc has an alpha of 0.75.
        b.color = ring >= rings - 1 ? glm::vec4(1.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.75f);
        const int outer = pointsOn(ring + 1);
        if (ring == 0) {
            for (int s = 0; s < outer; ++s) b.Tri(at(0, 0, 1), at(1, s, outer), at(1, s + 1, outer), inside);
            continue;
        }
        // Between two circles of different counts: step along whichever is behind in angle.
        const int inner = pointsOn(ring);
        int i = 0, o = 0;
        // Each step uses up one edge of either circle, so a band has inner + outer triangles and
        // no gaps. From 8 points to 12, the first step compares 1/12 with 1/8 and moves outside;
        // the second compares 2/12 with 1/8 and moves inside. Once one circle is finished the
        // other supplies the remaining steps.
        while (i < inner || o < outer) {
            const bool stepOuter = i == inner || (o < outer && static_cast<float>(o + 1) / outer <=
                                                                   static_cast<float>(i + 1) / inner);
            if (stepOuter) {
                b.Tri(at(ring, i, inner), at(ring + 1, o, outer), at(ring + 1, o + 1, outer),
                      inside + at(ring, i, inner));
                ++o;
            } else {
                b.Tri(at(ring, i, inner), at(ring + 1, o, outer), at(ring, i + 1, inner),
                      inside + at(ring, i, inner));
                ++i;
            }
        }
    }
    return std::move(b.data);
}

MeshData FlagMesh() {
    Builder b;
    b.color = kGrey;
    b.Cylinder({0.0f, 0.0f, 0.0f}, 0.06f, 0.0012f, 0.0012f, 6);
    b.color = kWhite;
    // A cloth in a few strips with a little wave, so it reads as fabric even standing still.
    constexpr int kStrips = 6;
    for (int i = 0; i < kStrips; ++i) {
        const float x0 = 0.032f * static_cast<float>(i) / kStrips,
                    x1 = 0.032f * static_cast<float>(i + 1) / kStrips;
        // The sine starts at 0, which holds the cloth to the pole, and x * 200 reaches 6.4 at the
        // free edge, about one full wave. Neighbouring strips compute their common edge from the
        // same x, so they meet without a crack.
        const float z0 = 0.003f * std::sin(x0 * 200.0f), z1 = 0.003f * std::sin(x1 * 200.0f);
        const glm::vec3 a{x0, 0.058f, z0}, bb{x1, 0.058f, z1}, c{x1, 0.038f, z1}, d{x0, 0.038f, z0};
        b.TwoSided(a, bb, c);
        b.TwoSided(a, c, d);
    }
    return std::move(b.data);
}

MeshData TargetPinMesh() {
    Builder b;
    b.color = kWhite;
    // Built downwards from y = 0.04, so the tip rests on the origin, the spot being marked.
    b.Cylinder({0.0f, 0.04f, 0.0f}, 0.04f, 0.009f, 0.0f, 10, {0.0f, -1.0f, 0.0f});
    b.Sphere({0.0f, 0.045f, 0.0f}, 0.013f, 12, 7);
    b.color = kWhite * 0.6f + glm::vec4(0.4f);
    b.Sphere({0.0f, 0.045f, -0.011f}, 0.005f, 8, 4);
    return std::move(b.data);
}

MeshData YouArrowMesh() {
    // Hovers over the player's head and points down at it.
    Builder b;
    b.color = kWhite;
    // A base radius of 0 puts the tip at the origin with the wide end above it.
    b.Cylinder({0.0f, 0.0f, 0.0f}, 0.012f, 0.0f, 0.009f, 4);
    b.Box({0.0f, 0.017f, 0.0f}, {0.0035f, 0.005f, 0.0035f});
    return std::move(b.data);
}

MeshData CoinMesh() {
    Builder b;
    b.color = kGold;
    b.Cylinder({0.0f, 0.015f, 0.0015f}, 0.003f, 0.012f, 0.012f, 14, {0.0f, 0.0f, -1.0f});
    // Scaling the colour also scales alpha, so the added 0.15 brings it back to 1.
    b.color = kGold * 0.85f + glm::vec4(0.0f, 0.0f, 0.0f, 0.15f);
    // Spans z = -0.0024 to -0.0012, so it stands out from the coin's face at -0.0015.
    b.Box({0.0f, 0.015f, -0.0018f}, {0.003f, 0.006f, 0.0006f});
    return std::move(b.data);
}

MeshData OrbMesh(glm::vec4 shade) {
    Builder b;
    b.color = shade;
    b.Sphere({0.0f, 0.014f, 0.0f}, 0.011f, 10, 6);
    return std::move(b.data);
}

MeshData LootMesh() {
    Builder b;
    b.color = kBrown;
    b.Box({0.0f, 0.006f, 0.0f}, {0.010f, 0.006f, 0.007f});
    b.color = kGold;
    b.Box({0.0f, 0.0135f, 0.0f}, {0.0105f, 0.0015f, 0.0075f});
    return std::move(b.data);
}

MeshData RadarPointerMesh() {
    Builder b;
    b.color = kWhite;
    b.Cylinder({0.0f, 0.0f, 0.0f}, 0.02f, 0.008f, 0.0f, 3);
    return std::move(b.data);
}

MeshData BoxMesh(glm::vec3 half, glm::vec4 shade) {
    Builder b;
    b.color = shade;
    // Raised by half its height, so the box stands on y = 0 and grows upwards when scaled.
    b.Box({0.0f, half.y, 0.0f}, half);
    return std::move(b.data);
}

MeshData QuadMesh() {
    Builder b;
    // A unit square whose corners land exactly on the texture's corners, visible from both sides.
    b.TwoSided({-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f});
    b.TwoSided({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f});
    return std::move(b.data);
}

// ---- Ambiance decorations
// ----------------------------------------------------------------------------------

MeshData CloudMesh() {
    Builder b;
    b.Sphere({0.0f, 0.0f, 0.0f}, 0.5f, 10, 6);
    b.Sphere({-0.55f, -0.12f, 0.05f}, 0.35f, 8, 5);
    b.Sphere({0.55f, -0.1f, -0.05f}, 0.38f, 8, 5);
    return std::move(b.data);
}

MeshData MoonMesh() {
    Builder b;
    b.color = kGrey;
    b.Sphere({0.0f, 0.0f, 0.0f}, 1.0f, 14, 8);
    b.color = kGrey * 0.8f + glm::vec4(0.0f, 0.0f, 0.0f, 0.2f);
    // Flattened spheres centred close to the moon's surface: each shows as a low, darker patch,
    // not a ball.
    b.Sphere({0.35f, 0.3f, -0.88f}, 0.22f, 8, 4, {1.0f, 1.0f, 0.35f});
    b.Sphere({-0.4f, -0.25f, -0.86f}, 0.16f, 8, 4, {1.0f, 1.0f, 0.35f});
    return std::move(b.data);
}

MeshData SatelliteMesh() {
    Builder b;
    b.color = kGrey;
    b.Box({0.0f, 0.0f, 0.0f}, {0.35f, 0.35f, 0.5f});
    b.color = kBlue;
    b.Box({-1.1f, 0.0f, 0.0f}, {0.7f, 0.04f, 0.35f});
    b.Box({1.1f, 0.0f, 0.0f}, {0.7f, 0.04f, 0.35f});
    b.color = kWhite;
    b.Cylinder({0.0f, 0.0f, -0.5f}, 0.3f, 0.3f, 0.0f, 8, {0.0f, 0.0f, -1.0f});
    return std::move(b.data);
}

// ---- Planet props: +Y up from the ground, about one unit tall
// --------------------------------------------------

MeshData PropMesh(std::string_view name) {
    Builder b;
    if (name == "PropTower") {
        b.color = kBrown;
        // Each section starts at the height and radius where the one below ends: 0.16 at 0.35,
        // then 0.06 at 0.75, with the point at 1.0.
        b.Cylinder({0.0f, 0.0f, 0.0f}, 0.35f, 0.38f, 0.16f, 4);
        b.Cylinder({0.0f, 0.35f, 0.0f}, 0.4f, 0.16f, 0.06f, 4);
        b.Cylinder({0.0f, 0.75f, 0.0f}, 0.25f, 0.06f, 0.0f, 4);
    } else if (name == "PropPyramid") {
        b.color = kSand;
        b.Cylinder({0.0f, 0.0f, 0.0f}, 0.7f, 0.7f, 0.0f, 4);
    } else if (name == "PropStatue") {
        b.color = kGreen;
        b.Box({0.0f, 0.1f, 0.0f}, {0.22f, 0.1f, 0.22f});
        b.Cylinder({0.0f, 0.2f, 0.0f}, 0.55f, 0.13f, 0.09f, 8);
        b.Sphere({0.0f, 0.83f, 0.0f}, 0.09f, 8, 5);
        b.Box({0.14f, 0.85f, 0.0f}, {0.035f, 0.2f, 0.035f});
    } else if (name == "PropVolcano") {
        b.color = kBrown;
        b.Cylinder({0.0f, 0.0f, 0.0f}, 0.55f, 0.7f, 0.16f, 10);
        b.color = kRed;
        b.Cylinder({0.0f, 0.55f, 0.0f}, 0.05f, 0.16f, 0.12f, 10);
    } else if (name == "PropIgloo") {
        b.color = kWhite;
        // A whole ellipsoid centred on the ground: the upper half is a dome 0.45 high and the
        // lower half lies below y = 0.
        b.Sphere({0.0f, 0.0f, 0.0f}, 0.5f, 12, 8, {1.0f, 0.9f, 1.0f});
        b.Box({0.0f, 0.14f, -0.5f}, {0.14f, 0.14f, 0.12f});
    } else if (name == "PropPenguin") {
        b.color = kDark;
        b.Sphere({0.0f, 0.4f, 0.0f}, 0.4f, 10, 7, {0.8f, 1.0f, 0.8f});
        b.color = kWhite;
        // Reaches z = -0.345 while the dark body ends at -0.32, so the white front shows through.
        b.Sphere({0.0f, 0.35f, -0.12f}, 0.25f, 8, 5, {0.9f, 1.2f, 0.9f});
        b.color = kGold;
        b.Cylinder({0.0f, 0.6f, -0.3f}, 0.15f, 0.05f, 0.0f, 4, {0.0f, 0.0f, -1.0f});
    } else if (name == "PropHead") {
        b.color = kGrey;
        b.Box({0.0f, 0.45f, 0.0f}, {0.2f, 0.45f, 0.2f});
        b.Box({0.0f, 0.55f, -0.24f}, {0.06f, 0.15f, 0.05f});
    } else if (name == "PropPalace") {
        b.color = kWhite;
        b.Box({0.0f, 0.2f, 0.0f}, {0.5f, 0.2f, 0.3f});
        b.Sphere({0.0f, 0.42f, 0.0f}, 0.25f, 10, 6);
        b.color = kGold;
        b.Cylinder({0.0f, 0.66f, 0.0f}, 0.2f, 0.04f, 0.0f, 6);
        b.color = kWhite;
        b.Cylinder({-0.45f, 0.0f, 0.0f}, 0.75f, 0.06f, 0.05f, 6);
        b.Cylinder({0.45f, 0.0f, 0.0f}, 0.75f, 0.06f, 0.05f, 6);
    } else if (name == "PropArena") {
        b.color = kSand;
        constexpr int kArches = 14;
        for (int i = 0; i < kArches; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / kArches;
            b.Box({std::sin(a) * 0.45f, 0.18f, -std::cos(a) * 0.45f}, {0.07f, 0.18f, 0.07f});
        }
        // The radius is the blocks' distance plus their half width, 0.45 + 0.07, and the slab sits
        // on their tops at 0.36.
        b.Cylinder({0.0f, 0.36f, 0.0f}, 0.06f, 0.52f, 0.52f, kArches);
    } else if (name == "PropShells") {
        b.color = kFace;
        b.Sphere({-0.2f, 0.06f, 0.0f}, 0.18f, 8, 4, {1.0f, 0.4f, 1.0f});
        // Four parts red to six parts white, with alpha staying at 1.
        b.color = kRed * 0.4f + glm::vec4(0.6f);
        b.Sphere({0.2f, 0.06f, 0.1f}, 0.15f, 8, 4, {1.0f, 0.4f, 1.0f});
    }
    return std::move(b.data);
}

using Factory = std::function<MeshInfo()>;

MeshInfo Plain(MeshData data) {
    MeshInfo info;
    info.data = std::move(data);
    return info;
}

// std::less<> lets the map be searched with a string_view without making a string first. The table
// does not change after it is built, and building it creates no meshes, only the functions that
// do.
const std::map<std::string, Factory, std::less<>>& Factories() {
    static const std::map<std::string, Factory, std::less<>> factories = [] {
        std::map<std::string, Factory, std::less<>> f;
        f["Globe"] = [] {
            // Enough slices that the outline's facets stay within half a pixel of a circle: a chord of
            // 360/n degrees sags r (1 - cos(180/n)) pixels at a radius of r pixels.
            MeshInfo info = Plain(BuildUvSphere(1.0f, 96, 48));
            // Read as diameters in pixels, the sizes follow from the formula above. At 830 the
            // radius is 415 and 64 slices sag 415 * (1 - cos(2.8125 degrees)), or 0.5 pixels; at
            // 460, 48 slices sag 0.49. Changing a slice count means working out its size again.
            info.coarser.push_back({830.0f, BuildUvSphere(1.0f, 64, 32)});
            info.coarser.push_back({460.0f, BuildUvSphere(1.0f, 48, 24)});
            info.mainTexture = "images/earth.png";
            info.rimColor = glm::vec4(0.55f, 0.80f, 1.0f, 0.55f);
            return info;
        };
        f["CharacterBody"] = [] { return Plain(Character(Accessory::None, kWhite)); };
        f["SoldierBody"] = [] {
            Builder b;
            Figure(b, 0.05f, 6);
            MeshInfo info = Plain(std::move(b.data));
            // An army seen from the match camera: each soldier is a few pixels tall. The sizes are of the
            // bounding sphere about the feet, twice the figure's height.
            Builder coarse;
            Figure(coarse, 0.05f, 4);
            // A sphere of 60 pixels means a figure about 30 tall, and 30 means about 15. The three
            // versions have 84, 56 and 36 triangles.
            info.coarser.push_back({60.0f, std::move(coarse.data)});
            Builder blocks;
            BlockFigure(blocks, 0.05f);
            info.coarser.push_back({30.0f, std::move(blocks.data)});
            return info;
        };
        const std::pair<const char*, std::pair<Accessory, glm::vec4>> skins[] = {
            {"Character_Explorer", {Accessory::Brim, kSand}},
            {"Character_Hiker", {Accessory::Backpack, kRed}},
            {"Character_Sailor", {Accessory::Cap, kWhite}},
            {"Character_Pilot", {Accessory::Cap, kBrown}},
            {"Character_Astronaut", {Accessory::Helmet, kWhite}},
            {"Character_Cowboy", {Accessory::Brim, kBrown}},
            {"Character_Diver", {Accessory::Helmet, kGold}},
            {"Character_GoldenGlobe", {Accessory::Crown, kGold}},
            {"Character_Knight", {Accessory::Helmet, kGrey}},
            {"Character_Ninja", {Accessory::Band, kDark}},
            {"Character_Pirate", {Accessory::Brim, kDark}},
            {"Character_Robot", {Accessory::BoxHead, kGrey}},
            {"Character_Skier", {Accessory::Cone, kRed}},
            {"Character_Surfer", {Accessory::Board, kBlue}},
            {"Character_Viking", {Accessory::Horns, kBrown}},
            {"Character_Yeti", {Accessory::Fur, kWhite}},
        };
        for (const auto& [name, look] : skins) {
            // Copied into the lambda by value, because the skins array is gone by the time the
            // factory runs.
            const auto accessory = look.first;
            const auto shade = look.second;
            f[name] = [accessory, shade] { return Plain(Character(accessory, shade)); };
        }
        f["TargetPin"] = [] { return Plain(TargetPinMesh()); };
        f["YouArrow"] = [] { return Plain(YouArrowMesh()); };
        f["Gauge"] = [] { return Plain(BoxMesh({0.015f, 0.0025f, 0.001f}, kWhite)); };
        // The gauge's fill grows along +X from its left end, drawn just in front of the gauge.
        f["GaugeFill"] = [] {
            Builder b;
            // The left end lies at x = 0, so scaling along x leaves it in place and moves only the
            // right end.
            b.Box({0.0135f, 0.0025f, 0.0f}, {0.0135f, 0.0016f, 0.0008f});
            return Plain(std::move(b.data));
        };
        f["RadarPointer"] = [] { return Plain(RadarPointerMesh()); };
        f["RadarBar"] = [] { return Plain(BoxMesh({0.003f, 0.006f, 0.002f}, kWhite)); };
        f["Arrow"] = [] { return Plain(ArrowMesh(0.04f, kWhite)); };
        f["ArrowAi"] = [] { return Plain(ArrowMesh(0.035f, kGrey)); };
        f["DeathArrow"] = [] { return Plain(ArrowMesh(0.04f, kRed)); };
        f["DeathCircle"] = [] {
            // The stitched bands bring this to 520 triangles, against 912 with 48 segments on
            // every circle; the coarser disc has 216.
            MeshInfo info = Plain(DeathCircleMesh(10, 48));
            info.coarser.push_back({300.0f, DeathCircleMesh(6, 32)});
            info.wrapsSphere = true;
            return info;
        };
        f["Flag"] = [] { return Plain(FlagMesh()); };
        f["Coin"] = [] { return Plain(CoinMesh()); };
        f["FireOrb"] = [] { return Plain(OrbMesh({1.0f, 0.45f, 0.1f, 1.0f})); };
        f["RadarOrb"] = [] { return Plain(OrbMesh({0.2f, 0.85f, 1.0f, 1.0f})); };
        f["Loot"] = [] { return Plain(LootMesh()); };
        f["Particle"] = [] { return Plain(QuadMesh()); };
        f["Cloud"] = [] { return Plain(CloudMesh()); };
        f["Moon"] = [] { return Plain(MoonMesh()); };
        f["Satellite"] = [] { return Plain(SatelliteMesh()); };
        for (const char* prop : {"PropArena", "PropHead", "PropIgloo", "PropPalace", "PropPenguin",
                                 "PropPyramid", "PropShells", "PropStatue", "PropTower", "PropVolcano"}) {
            const std::string name = prop;
            f[name] = [name] { return Plain(PropMesh(name)); };
        }
        return f;
    }();
    return factories;
}

}  // namespace

// An unknown name still yields something to draw, a box 0.02 wide, with `known` set to false so
// the caller can tell. Welding happens here, so the factories need not do it, and a coarser mesh
// added to a factory is covered as well.
MeshInfo BuildNamedMesh(std::string_view name) {
    const auto& factories = Factories();
    if (const auto it = factories.find(name); it != factories.end()) {
        MeshInfo info = it->second();
        WeldVertices(info.data);
        for (MeshLod& lod : info.coarser) WeldVertices(lod.data);
        return info;
    }
    MeshInfo info = Plain(BoxMesh({0.01f, 0.01f, 0.01f}, kWhite));
    info.known = false;
    return info;
}

// The names come out in sorted order, as the map keeps them, and no mesh is built to list them.
std::vector<std::string> KnownMeshNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace gr
