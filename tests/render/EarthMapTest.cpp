// The globe's map is the real Earth, laid on the sphere the way the game writes coordinates: a latitude and
// longitude the game asks for lands on that place of the picture.

#include "platform/engine/Resources.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gr {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// The game's outward direction of a spot: (cos lat sin lon, sin lat, -cos lat cos lon).
glm::vec3 Outward(float lat, float lon) {
    return {std::cos(lat * kDeg) * std::sin(lon * kDeg), std::sin(lat * kDeg),
            -std::cos(lat * kDeg) * std::cos(lon * kDeg)};
}

TEST(EarthMap, TheGlobeMeshUvIsTheEquirectangularPositionOfEachVertex) {
    const MeshInfo globe = BuildNamedMesh("Globe");
    EXPECT_EQ(globe.mainTexture, "images/earth.png");
    int checked = 0;
    for (const Vertex& v : globe.data.vertices) {
        const glm::vec3 d = v.normal;
        const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kDeg;
        if (std::abs(lat) > 89.0f) continue;  // longitude means nothing at the poles
        float lon = std::atan2(d.x, -d.z) / kDeg;
        // The seam column is doubled: u = 0 and u = 1 are both longitude -180 / +180.
        if (v.uv.x > 0.99f && lon < -179.0f) lon += 360.0f;
        if (v.uv.x < 0.01f && lon > 179.0f) lon -= 360.0f;
        ASSERT_NEAR(v.uv.x, (lon + 180.0f) / 360.0f, 1e-4f);
        ASSERT_NEAR(v.uv.y, (90.0f - lat) / 180.0f, 1e-4f);
        const glm::vec3 back = Outward(lat, lon);
        ASSERT_NEAR(glm::length(back - d), 0.0f, 1e-4f);
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(EarthMap, CitiesAreOnLandAndOceansAreSea) {
    const auto bytes = Resources::ReadText("images/earth.png");
    ASSERT_TRUE(bytes.has_value());
    const auto map = DecodeImage(*bytes);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->width, 2 * map->height);
    const auto texel = [&](float lat, float lon) {
        const float u = (lon + 180.0f) / 360.0f, v = (90.0f - lat) / 180.0f;
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(map->width)), 0, map->width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(map->height)), 0, map->height - 1);
        return map->Pixel(x, y);
    };
    const auto isSea = [](const std::uint8_t* p) { return p[2] > p[1] + 20 && p[2] > p[0] + 60; };
    struct Place {
        const char* name;
        float lat, lon;
        bool land;
    };
    const Place places[] = {
        {"Paris", 48.86f, 2.35f, true},
        {"Madrid", 40.42f, -3.70f, true},
        {"Moscow", 55.75f, 37.62f, true},
        {"Cairo", 30.04f, 31.24f, true},
        {"Nairobi", -1.29f, 36.82f, true},
        {"Kinshasa", -4.44f, 15.27f, true},
        {"Delhi", 28.61f, 77.21f, true},
        {"Beijing", 39.90f, 116.40f, true},
        {"Ulaanbaatar", 47.89f, 106.91f, true},
        {"Brasilia", -15.79f, -47.88f, true},
        {"Denver", 39.74f, -104.99f, true},
        {"Alice Springs", -23.70f, 133.88f, true},
        {"Chukotka (east of the date line's cut)", 66.5f, 177.5f, true},
        {"South Pole", -85.0f, 0.0f, true},
        {"mid Atlantic", 0.0f, -30.0f, false},
        {"north Atlantic", 50.0f, -35.0f, false},
        {"Pacific", 0.0f, -140.0f, false},
        {"Indian Ocean", -30.0f, 80.0f, false},
        {"Ionian Sea", 36.0f, 18.0f, false},
        {"Black Sea", 43.0f, 34.0f, false},
        {"Gulf of Mexico", 25.0f, -90.0f, false},
        {"Tasman Sea", -40.0f, 160.0f, false},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(!isSea(texel(p.lat, p.lon)), p.land);
    }
}

}  // namespace
}  // namespace gr
