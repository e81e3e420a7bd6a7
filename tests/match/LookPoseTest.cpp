// The visual-only moves of the match: a figure's pose from its animator's parameters, the camera's framing
// moves on the rig's triggers.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

#include "actors/camera/CamMoves.h"
#include "actors/contestants/CharacterPose.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace gr::testing {
namespace {

glm::vec3 Up(const BodyPose& pose) {
    return pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Face(const BodyPose& pose) {
    return pose.rotation * glm::vec3(0.0f, 0.0f, -1.0f);  // the mesh's face looks along its -Z
}

TEST(CharacterPoseTest, EachClockGivesItsPose) {
    constexpr float kHalfPi = 1.5707963f;
    struct Case {
        const char* name;
        PoseClock clock;
        float minHeight, maxHeight;  // figure heights
        float minUpY, maxUpY;        // how upright: 1 straight, below 0 head down
        float minForwardLean;        // the up axis's lean toward +Z, where the character walks
        float maxScaleY;
    };
    const Case cases[] = {
        {"standing", {}, 0.0f, 0.0f, 0.999f, 1.0f, 0.0f, 1.0f},
        {"mid-stride", {1.0f, kHalfPi}, 0.1f, 0.2f, 0.9f, 0.99f, 0.2f, 1.0f},
        {"planted", {1.0f, kHalfPi, 1.0f}, 0.0f, 0.0f, 0.999f, 1.0f, 0.0f, 0.8f},
        {"top of the win hop",
         {0.0f, 0.0f, 0.0f, -1.0f, CharacterPose::kWinDuration / 2},
         0.8f,
         1.2f,
         0.999f,
         1.0f,
         0.0f,
         1.2f},
        {"head down in the tumble",
         {0.0f, 0.0f, 0.0f, -1.0f, -1.0f, CharacterPose::kEjectDuration * 0.3f},
         0.6f,
         2.0f,
         -1.0f,
         -0.3f,
         -1.0f,
         1.0f},
        {"win over",
         {0.0f, 0.0f, 0.0f, -1.0f, CharacterPose::kWinDuration},
         0.0f,
         0.0f,
         0.999f,
         1.0f,
         0.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPose pose = ComputeBodyPose(c.clock);
        // The tumble turns about the figure's middle: its feet leave the ground by the shift, which the
        // height range allows.
        EXPECT_GE(pose.position.y, c.minHeight - 1e-4f);
        EXPECT_LE(pose.position.y, c.maxHeight + 1e-4f);
        EXPECT_GE(Up(pose).y, c.minUpY);
        EXPECT_LE(Up(pose).y, c.maxUpY + 1e-4f);
        EXPECT_GE(Up(pose).z, c.minForwardLean - 1e-4f);
        EXPECT_LE(pose.scale.y, c.maxScaleY + 1e-4f);
    }
    // At rest the face looks where the character goes (+Z), not back at it.
    EXPECT_GT(Face(ComputeBodyPose({})).z, 0.999f);
    // Swinging turns the face away from ahead and back.
    PoseClock swing;
    swing.attackPhase = 0.11f;
    EXPECT_LT(Face(ComputeBodyPose(swing)).z, 0.9f);
}

class CharacterPoseComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = scene.CreateObject("Character");
        anim = go->AddComponent<Animator>();
        anim->AddParameter("SpeedRatio", AnimatorParameterType::Float);
        anim->AddParameter("Validated", AnimatorParameterType::Bool);
        anim->AddParameter("Win", AnimatorParameterType::Trigger);
        anim->AddParameter("Eject", AnimatorParameterType::Trigger);
        anim->AddParameter("IsAttacking", AnimatorParameterType::Bool);
        body = scene.CreateObject("Body", go->transform())->transform();
        pose = go->AddComponent<CharacterPose>();
        pose->body = body;
        pose->figureHeight = 0.05f;
        pose->bodyScale = 2.0f;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) pose->Step(1.0f / 60.0f);
    }

    Scene scene;
    Animator* anim = nullptr;
    Transform* body = nullptr;
    CharacterPose* pose = nullptr;
};

TEST_F(CharacterPoseComponentTest, TriggersPlayOnceAndLeaveTheParametersAlone) {
    anim->SetTrigger("Win");
    Run(CharacterPose::kWinDuration / 2);
    // Half a hop up, in figure heights times the figure's size in body units.
    EXPECT_GT(body->localPosition().y, 0.8f * 0.05f * 2.0f);
    Run(CharacterPose::kWinDuration);
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-6f);
    EXPECT_NEAR(body->localScale().y, 2.0f, 1e-5f);
    // Read, never consumed: the game's parameters are the game's.
    EXPECT_TRUE(anim->GetTrigger("Win"));

    anim->SetTrigger("Eject");
    Run(CharacterPose::kEjectDuration * 0.3f);
    EXPECT_LT((body->localRotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y, 0.0f);
    Run(CharacterPose::kEjectDuration);
    EXPECT_GT((body->localRotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y, 0.999f);
}

TEST_F(CharacterPoseComponentTest, WalkingBobsAndValidatedSquatsEasedIn) {
    anim->SetFloat("SpeedRatio", 1.0f);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        pose->Step(1.0f / 60.0f);
        highest = std::max(highest, body->localPosition().y);
    }
    EXPECT_GT(highest, 0.1f * 0.05f * 2.0f);

    anim->SetBool("Validated", true);
    pose->Step(1.0f / 60.0f);
    const float firstFrame = body->localScale().y;
    EXPECT_LT(firstFrame, 2.0f);          // on its way down
    EXPECT_GT(firstFrame, 2.0f * 0.85f);  // not there at once
    Run(0.5f);
    EXPECT_NEAR(body->localScale().y, 2.0f * 0.78f, 1e-3f);
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-6f);  // planted: no more bobbing
    EXPECT_EQ(anim->GetFloat("SpeedRatio"), 1.0f);
}

class CamMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* rig = scene.CreateObject("Rig");
        anim = rig->AddComponent<Animator>();
        for (const CamFraming& f : CamMoves::kFramings)
            anim->AddParameter(std::string(f.trigger), AnimatorParameterType::Trigger);
        moves = rig->AddComponent<CamMoves>();
        camera = scene.CreateObject("Camera", rig->transform())->transform();
        camera->SetLocalPosition({0.0f, 0.0f, -2.6f});
        moves->camera = camera;
    }
    // Frames of 1/60 s; the largest step the camera took.
    float Run(float seconds) {
        float largest = 0.0f;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            const glm::vec3 before = camera->localPosition();
            moves->Step(1.0f / 60.0f);
            largest = std::max(largest, glm::length(camera->localPosition() - before));
        }
        return largest;
    }
    glm::vec3 Looking() const { return camera->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

    Scene scene;
    Animator* anim = nullptr;
    CamMoves* moves = nullptr;
    Transform* camera = nullptr;
};

TEST_F(CamMovesTest, EveryTriggerGlidesToItsFramingWithoutAJump) {
    for (const CamFraming& f : CamMoves::kFramings) {
        SCOPED_TRACE(std::string(f.trigger));
        anim->SetTrigger(f.trigger);
        ASSERT_EQ(moves->Target(), &f);
        // The first frame barely moves: the glide starts at rest.
        // A glide, not a jump: no frame covers more than a tenth of the way, the first barely moves.
        const glm::vec3 start = camera->localPosition();
        const float way = glm::length(f.position - start);
        moves->Step(1.0f / 60.0f);
        EXPECT_LE(glm::length(camera->localPosition() - start), 0.02f * way);
        EXPECT_LE(Run(3.0f), 0.1f * way);
        EXPECT_LT(glm::length(camera->localPosition() - f.position), 1e-3f);
        const glm::vec3 wanted = glm::normalize(f.lookAt - f.position);
        EXPECT_GT(glm::dot(Looking(), wanted), 0.9999f);
    }
}

TEST_F(CamMovesTest, AMoveStartedHalfWayBendsIntoTheNext) {
    anim->SetTrigger("ShowProp");
    Run(0.3f);
    const glm::vec3 before = camera->localPosition();
    const float way = glm::length(CamMoves::kFramings[4].position - before);
    anim->SetTrigger("Shop");
    moves->Step(1.0f / 60.0f);
    EXPECT_LT(glm::length(camera->localPosition() - before), 0.1f * way);
    EXPECT_LT(Run(3.0f), 0.1f * way);
    EXPECT_LT(glm::length(camera->localPosition() - CamMoves::kFramings[4].position), 1e-3f);
    EXPECT_FALSE(moves->MoveTo("Wobble"));
    EXPECT_EQ(moves->Target()->trigger, "Shop");
}

}  // namespace
}  // namespace gr::testing
