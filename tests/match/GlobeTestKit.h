/*
 * Gives the globe tests a scene to tick by hand, a tuned globe and comparisons that explain their
 * failures. GlobeFixture builds the globe in SetUp, NewMarker adds markers that share its tuning,
 * and Frame advances time.
 */
#pragma once

// Shared by the globe tests: a scene with a globe whose tuning the test sets, and quaternion checks.

#include <memory>

#include <gtest/gtest.h>

#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "core/CoreDef.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace gr::testing {

constexpr float kFrame = 1.0f / 60.0f;

// Compares by the angle between the orientations, in degrees, rather than component by component,
// and reports that angle on failure.
inline ::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float toleranceDegrees = 1e-3f) {
    const float angle = math::Angle(a, b);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "orientations " << angle << " degrees apart";
}

inline ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class GlobeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed, set before the globe exists, makes shared random draws repeat from run to
        // run.
        Random::SeedShared(7);
        def = std::make_shared<CoreDef>();
        def->rotationSpeed = 60.0f;
        def->xRotationMax = 80.0f;
        earth = scene.CreateObject("Earth")->AddComponent<Earth>();
        earth->coreDef = def;
    }

    // The marker gets the same CoreDef object as the globe, so a later change to def reaches both.
    GeoTargetMarker* NewMarker(const char* name = "Marker") {
        GeoTargetMarker* marker = scene.CreateObject(name)->AddComponent<GeoTargetMarker>();
        marker->coreDef = def;
        return marker;
    }

    // One frame of dt seconds; calls made after it see Time::deltaTime() == dt.
    void Frame(float dt = kFrame) { scene.Tick(dt); }

    Scene scene;
    std::shared_ptr<CoreDef> def;
    Earth* earth = nullptr;
};

}  // namespace gr::testing
