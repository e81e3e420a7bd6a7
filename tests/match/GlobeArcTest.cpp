// The great-circle arc the match's review draws between a target and a guess: always the shorter way round
// (across the date line, over a pole), evenly cut, at its height above the globe, and brought to the front
// when the globe follows its middle.

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GlobeTestKit.h"
#include "actors/globe/GeoArc.h"
#include "actors/globe/GeoMath.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Math.h"

namespace gr::testing {
namespace {

float DegreesApart(glm::vec3 a, glm::vec3 b) {
    return math::Angle(a, b);
}

TEST(GreatCircleArc, TakesTheShorterWayEvenlyCut) {
    struct Case {
        const char* name;
        glm::vec2 from, to;
        float degrees;     // the arc's length
        glm::vec2 middle;  // the spot halfway
    };
    const Case cases[] = {
        {"along the equator", {0, 0}, {0, 90}, 90.0f, {0, 45}},
        {"across the date line", {10, 179}, {10, -179}, 1.97f, {10.0f, 180.0f}},
        {"across the date line and the equator", {-5, 175}, {5, -175}, 14.1f, {0, 180}},
        {"over the north pole", {89, 0}, {89, 180}, 2.0f, {90, 0}},
        {"over the south pole", {-88, 90}, {-88, -90}, 4.0f, {-90, 0}},
        {"a short hop", {48.85f, 2.35f}, {48.9f, 2.4f}, 0.0583f, {48.875f, 2.375f}},
        {"antipodes, by the nearer pole", {0, 0}, {0, 180}, 180.0f, {90, 0}},
        {"one spot", {20, 30}, {20, 30}, 0.0f, {20, 30}},
    };
    constexpr float kRadius = 1.015f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<glm::vec3> points = GeoMath::GreatCircleArc(c.from, c.to, 21, kRadius);
        ASSERT_EQ(points.size(), 21u);
        EXPECT_LT(DegreesApart(points.front(), GeoMath::OutwardDirection(c.from)), 0.01f);
        EXPECT_LT(DegreesApart(points.back(), GeoMath::OutwardDirection(c.to)), 0.01f);
        float length = 0.0f;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(glm::length(points[i]), kRadius, 1e-4f) << i;
            if (i == 0) continue;
            const float step = DegreesApart(points[i - 1], points[i]);
            EXPECT_NEAR(step, c.degrees / 20.0f, 0.01f) << i;
            length += step;
        }
        // Walked the short way: as long as the two spots are apart, not 360 degrees less that.
        EXPECT_NEAR(length, GeoMath::AngleBetween(c.from, c.to), 0.05f);
        EXPECT_NEAR(length, c.degrees, 0.05f);
        EXPECT_LT(DegreesApart(GeoMath::GreatCircleMiddle(c.from, c.to), GeoMath::OutwardDirection(c.middle)),
                  0.05f);
        EXPECT_LT(DegreesApart(points[10], GeoMath::OutwardDirection(c.middle)), 0.05f);
    }
}

class ArcOnTheGlobe : public GlobeFixture {};

TEST_F(ArcOnTheGlobe, TurnsWithTheGlobeAndComesToTheFrontWhenFollowed) {
    earth->RotateToPos({40.0f, -100.0f});
    const glm::vec2 target{-33.9f, 151.2f}, guess{-37.8f, 145.0f};  // Sydney, a guess near Melbourne
    GeoArc* arc = GeoArc::Create(*earth, target, guess, 1.0f, {1, 1, 0, 1});
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(arc->line.Get(), nullptr);
    const LineRenderer& line = *arc->line;
    const glm::quat globe = earth->transform()->rotation();
    const float lifted = 1.0f + GeoArc::kLift;
    // The line lives in the globe's frame, just above the surface, from the target to the guess.
    EXPECT_LT(glm::length(line.WorldPosition(0) - globe * GeoMath::OutwardDirection(target) * lifted), 1e-4f);
    EXPECT_LT(glm::length(line.WorldPosition(line.positionCount() - 1) -
                          globe * GeoMath::OutwardDirection(guess) * lifted),
              1e-4f);
    EXPECT_LT(DegreesApart(arc->labelAnchor->position(), globe * GeoMath::GreatCircleMiddle(target, guess)),
              0.01f);
    EXPECT_NEAR(glm::length(arc->labelAnchor->position()), lifted, 1e-4f);

    // Australia starts on the far side; following the arc's middle turns it to face the viewer (-Z).
    EXPECT_GT(DegreesApart(arc->labelAnchor->position(), {0, 0, -1}), 90.0f);
    earth->Follow(arc->middle.Get());
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_LT(DegreesApart(arc->labelAnchor->position(), {0, 0, -1}), 0.5f);
    EXPECT_LT(DegreesApart(line.WorldPosition(0), {0, 0, -1}), 6.0f);
    EXPECT_LT(DegreesApart(line.WorldPosition(line.positionCount() - 1), {0, 0, -1}), 6.0f);
}

}  // namespace
}  // namespace gr::testing
