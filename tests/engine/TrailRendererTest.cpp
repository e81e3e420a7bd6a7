#include "platform/engine/TrailRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Scene.h"

namespace gr {
namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        trail = scene.CreateObject("Marker")->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        trail->minVertexDistance = 0.6f;
    }
    // Moves the object along X by step per frame of dt, recording after each move; returns the x values kept.
    std::vector<float> MoveAndRecord(int frames, float step, float dt) {
        for (int i = 0; i < frames; ++i) {
            x += step;
            trail->transform()->SetPosition({x, 0.0f, 0.0f});
            trail->Simulate(dt);
        }
        return Xs();
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const TrailPoint& p : trail->points()) xs.push_back(p.position.x);
        return xs;
    }

    Scene scene;
    TrailRenderer* trail = nullptr;
    float x = 0.0f;
};

TEST_F(TrailRendererTest, RecordsAPointOnlyAfterMovingMinVertexDistance) {
    trail->time = 100.0f;
    trail->Simulate(0.25f);  // the first point is taken wherever the object stands
    // Steps of 0.25 against a minimum of 0.6: every third position is far enough from the last one kept.
    EXPECT_EQ((std::vector<float>{0.0f, 0.75f, 1.5f}), MoveAndRecord(6, 0.25f, 0.25f));
}

TEST_F(TrailRendererTest, DropsPointsOlderThanTime) {
    // One point per 0.25 s frame at x = 1, 2, ..., 8 (clock 0.25 ... 2.0); kept while age <= 1 s.
    EXPECT_EQ((std::vector<float>{4, 5, 6, 7, 8}), MoveAndRecord(8, 1.0f, 0.25f));
    for (const TrailPoint& p : trail->points()) EXPECT_LE(trail->AgeOf(p), 1.0f);
    EXPECT_EQ(0.0f, trail->AgeOf(trail->points().back()));
}

TEST_F(TrailRendererTest, NotEmittingKeepsAgingTheOldPointsAway) {
    MoveAndRecord(4, 1.0f, 0.25f);
    ASSERT_EQ(4, trail->positionCount());
    trail->emitting = false;
    // Clock 1.5: x = 1 is 1.25 s old and goes; x = 2 is exactly 1 s old and stays.
    EXPECT_EQ((std::vector<float>{2, 3, 4}), MoveAndRecord(2, 1.0f, 0.25f));
    EXPECT_TRUE(MoveAndRecord(3, 1.0f, 0.25f).empty());
    trail->emitting = true;
    EXPECT_EQ((std::vector<float>{10}), MoveAndRecord(1, 1.0f, 0.25f));
}

TEST_F(TrailRendererTest, ClearForgetsThePathAndStartsAgainFromHere) {
    MoveAndRecord(3, 1.0f, 0.25f);
    trail->Clear();
    EXPECT_EQ(0, trail->positionCount());
    EXPECT_EQ((std::vector<float>{4}), MoveAndRecord(1, 1.0f, 0.25f));
}

// A mover that runs in Update, before the trail's late pass.
class StepX : public Component {
public:
    void Update() override {
        glm::vec3 p = transform()->position();
        transform()->SetPosition(p + glm::vec3(1.0f, 0.0f, 0.0f));
    }
};

TEST_F(TrailRendererTest, InTheSceneItRecordsTheWorldPositionAfterTheFrameMoves) {
    GameObject* parent = scene.CreateObject("Globe");
    parent->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    GameObject* go = scene.CreateObject("Mover", parent->transform());
    go->AddComponent<StepX>();
    auto* t = go->AddComponent<TrailRenderer>();
    t->minVertexDistance = 0.1f;
    scene.Tick(0.1f);
    scene.Tick(0.1f);
    ASSERT_EQ(2, t->positionCount());
    EXPECT_EQ(glm::vec3(1, 5, 0), t->points()[0].position);
    EXPECT_EQ(glm::vec3(2, 5, 0), t->points()[1].position);
}

}  // namespace
}  // namespace gr
