/*
 * Checks how a LineRenderer keeps its list of points and turns them into world positions. The
 * fixture builds a scene with one object and adds the component to it before each test, so no
 * points carry over from one test to the next.
 */
#include "platform/engine/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override { line = scene.CreateObject("Arrow")->AddComponent<LineRenderer>(); }
    Scene scene;
    LineRenderer* line = nullptr;
};

TEST_F(LineRendererTest, PositionCountGrowsWithOriginPointsAndShrinksFromTheEnd) {
    const std::vector<glm::vec3> points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    line->SetPositions(points);
    line->SetPositionCount(5);
    EXPECT_EQ(5, line->positionCount());
    EXPECT_EQ(glm::vec3(3, 0, 0), line->GetPosition(2));
    EXPECT_EQ(glm::vec3(0), line->GetPosition(4));
    line->SetPositionCount(2);
    EXPECT_EQ((std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}}), line->positions);
    // A negative count acts as zero and empties the list.
    line->SetPositionCount(-1);
    EXPECT_EQ(0, line->positionCount());
}

TEST_F(LineRendererTest, OutOfRangeIndexIsIgnoredWithAWarning) {
    LogCapture capture;
    line->SetPositionCount(2);
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(glm::vec3(0), line->GetPosition(7));
    EXPECT_EQ(2, line->positionCount());
    EXPECT_EQ(glm::vec3(0), line->GetPosition(1));
    // One warning each comes from SetPosition(2), SetPosition(-1) and GetPosition(7).
    // GetPosition(1) is in range and adds none.
    EXPECT_EQ(3, capture.Count(LogLevel::Warning));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "LineRenderer point 2 out of range (count 2)"));
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectWorldPointsDoNot) {
    line->transform()->SetPosition({0, 0, 10});
    line->transform()->SetRotation(math::Ry(90));
    line->AddPosition({0, 0, 1});
    line->useWorldSpace = true;
    EXPECT_EQ(glm::vec3(0, 0, 1), line->WorldPosition(0));
    line->useWorldSpace = false;
    const glm::vec3 w = line->WorldPosition(0);  // local +Z is world +X after Ry(90)
    // The turn takes (0, 0, 1) to (1, 0, 0), then the object's position (0, 0, 10) is added, which
    // gives (1, 0, 10).
    EXPECT_NEAR(1.0f, w.x, 1e-5f);
    EXPECT_NEAR(0.0f, w.y, 1e-5f);
    EXPECT_NEAR(10.0f, w.z, 1e-5f);
}

}  // namespace
}  // namespace gr
