// The mesh library: every mesh the game's data and templates name exists, and every triangle faces the way
// its normal says (the device culls back faces, so a wrongly wound face would vanish on screen).

#include "platform/engine/Resources.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace gr {
namespace {

TEST(MeshLibrary, EveryMeshNamedByTheDataAndTheTemplatesIsKnown) {
    std::set<std::string> wanted = {
        // Named in code by the match, ambiance and prop templates.
        "Globe",    "TargetPin", "CharacterBody", "SoldierBody", "YouArrow",    "Gauge", "RadarPointer",
        "RadarBar", "Arrow",     "ArrowAi",       "DeathArrow",  "DeathCircle", "Flag",  "Coin",
        "FireOrb",  "RadarOrb",  "Loot",          "Particle",    "Cloud",       "Moon",  "Satellite"};
    const std::regex meshField("\"mesh\"\\s*:\\s*\"([^\"]+)\"");
    for (const char* file : {"core.json", "meta.json"}) {
        const auto text = Resources::ReadText(file);
        ASSERT_TRUE(text.has_value()) << file;
        for (std::sregex_iterator it(text->begin(), text->end(), meshField), end; it != end; ++it)
            wanted.insert((*it)[1].str());
    }
    EXPECT_GT(wanted.size(), 40u);
    for (const std::string& name : wanted) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BuildNamedMesh(name).known);
    }
    const MeshInfo unknown = BuildNamedMesh("NoSuchThing");
    EXPECT_FALSE(unknown.known);
    EXPECT_FALSE(unknown.data.indices.empty()) << "a stand-in is still drawable";
}

// Each mesh and each of its coarser versions.
std::vector<std::pair<std::string, MeshData>> EveryVersion(const std::string& name) {
    MeshInfo info = BuildNamedMesh(name);
    std::vector<std::pair<std::string, MeshData>> versions{{name, std::move(info.data)}};
    for (std::size_t i = 0; i < info.coarser.size(); ++i)
        versions.emplace_back(name + " coarser " + std::to_string(i + 1), std::move(info.coarser[i].data));
    return versions;
}

TEST(MeshLibrary, TrianglesWindCounterClockwiseSeenFromTheirNormal) {
    std::vector<std::pair<std::string, MeshData>> meshes;
    for (const std::string& name : KnownMeshNames())
        for (auto& version : EveryVersion(name)) meshes.push_back(std::move(version));
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), mesh.vertices.size());
        int wrong = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            // Left-handed: counter-clockwise from the front means cross(b - a, c - a) points away from it.
            const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(cross) < 1e-12f) continue;
            if (glm::dot(-cross, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshLibrary, FiguresStandOnTheirOriginAtTheSizeTheTemplatesPlaceThemFor) {
    // The "you" arrow hovers at 0.06 and the gauge at 0.08 above a character's origin.
    std::vector<std::pair<std::string, MeshData>> meshes;
    for (const char* name : {"CharacterBody", "SoldierBody", "Character_Viking", "Character_Robot"})
        for (auto& version : EveryVersion(name)) meshes.push_back(std::move(version));
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        float low = 1.0f, high = -1.0f;
        for (const Vertex& v : mesh.vertices) {
            low = std::min(low, v.position.y);
            high = std::max(high, v.position.y);
        }
        EXPECT_NEAR(low, 0.0f, 1e-4f);
        EXPECT_GT(high, 0.045f);
        EXPECT_LT(high, 0.06f);
    }
}

TEST(MeshLibrary, CoarserVersionsHaveFewerTrianglesForSmallerSizesOnScreen) {
    int meshesWithVersions = 0;
    for (const std::string& name : KnownMeshNames()) {
        const MeshInfo info = BuildNamedMesh(name);
        if (info.coarser.empty()) continue;
        SCOPED_TRACE(name);
        ++meshesWithVersions;
        std::size_t triangles = info.data.indices.size();
        float pixels = 1e9f;
        for (const MeshLod& lod : info.coarser) {
            EXPECT_LT(lod.data.indices.size(), triangles);
            EXPECT_LT(lod.belowPixels, pixels);
            EXPECT_GT(lod.belowPixels, 0.0f);
            triangles = lod.data.indices.size();
            pixels = lod.belowPixels;
        }
    }
    EXPECT_GE(meshesWithVersions, 2) << "the globe and the soldiers at least";
}

TEST(MeshLibrary, TheDeathCircleCoversItsDiscOnceWithoutCracks) {
    // Its inner circles have fewer points than the outer ones: the triangles between two circles must tile
    // the ring between them exactly (no gap, no overlap), and every circle's points must be shared by the
    // rings on both sides of it (a point in the middle of a neighbour's edge opens a crack once bent).
    const MeshInfo info = BuildNamedMesh("DeathCircle");
    std::vector<const MeshData*> versions = {&info.data};
    for (const MeshLod& lod : info.coarser) versions.push_back(&lod.data);
    for (const MeshData* mesh : versions) {
        SCOPED_TRACE(mesh->indices.size() / 3);
        double area = 0.0;
        std::map<std::pair<long, long>, int> corners;  // rounded positions, with how often they are used
        const auto key = [](glm::vec3 p) {
            return std::make_pair(std::lround(p.x * 1e5), std::lround(p.y * 1e5));
        };
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const glm::vec3 a = mesh->vertices[mesh->indices[t]].position;
            const glm::vec3 b = mesh->vertices[mesh->indices[t + 1]].position;
            const glm::vec3 c = mesh->vertices[mesh->indices[t + 2]].position;
            const double z = 0.5 * glm::cross(b - a, c - a).z;
            EXPECT_GT(z, 0.0) << "triangle " << t / 3 << " is folded over or flat";
            area += z;
            for (const glm::vec3& p : {a, b, c}) corners[key(p)]++;
        }
        // The outer rim is a regular polygon: its area is the disc's, with the rim's point count.
        int rim = 0;
        for (const auto& [corner, uses] : corners)
            if (std::hypot(corner.first, corner.second) > 0.999e5) ++rim;
        ASSERT_GT(rim, 8);
        EXPECT_NEAR(area, 0.5 * rim * std::sin(2.0 * 3.14159265358979 / rim), 1e-5);
        // No point may lie inside another triangle's edge: every edge's two ends are corners, and no
        // corner sits strictly between the two ends of an edge of the same circle.
        for (std::size_t t = 0; t < mesh->indices.size(); ++t) {
            const std::size_t first = t - t % 3;
            const glm::vec3 p = mesh->vertices[mesh->indices[t]].position;
            const glm::vec3 q = mesh->vertices[mesh->indices[first + (t - first + 1) % 3]].position;
            for (const auto& [corner, uses] : corners) {
                const glm::vec3 k(static_cast<float>(corner.first) * 1e-5f,
                                  static_cast<float>(corner.second) * 1e-5f, 0.0f);
                const float along = glm::dot(k - p, q - p) / glm::dot(q - p, q - p);
                const float off = glm::length(k - (p + along * (q - p)));
                EXPECT_FALSE(along > 0.01f && along < 0.99f && off < 1e-4f)
                    << "a corner in the middle of an edge";
            }
        }
    }
}

}  // namespace
}  // namespace gr
