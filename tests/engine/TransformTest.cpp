#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

void ExpectSameRotation(const glm::quat& got, const glm::quat& want) {
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f);
}

class TransformFixture : public ::testing::Test {
protected:
    Scene scene;
    // parent at (10, 0, 0), yawed 90 degrees (its forward +Z turned to +X), scaled 2.
    Transform* parent = nullptr;
    Transform* child = nullptr;

    void SetUp() override {
        parent = scene.CreateObject("Parent")->transform();
        parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
        parent->SetLocalRotation(math::Ry(90.0f));
        parent->SetLocalScale(glm::vec3(2.0f));
        child = scene.CreateObject("Child", parent)->transform();
        child->SetLocalPosition({0.0f, 0.0f, 1.0f});
    }
};

TEST_F(TransformFixture, WorldPoseFromParentChain) {
    // Local +Z 1, scaled by 2 -> 2 along the parent's forward, which is world +X.
    ExpectVec(child->position(), {12.0f, 0.0f, 0.0f});
    ExpectVec(child->forward(), {1.0f, 0.0f, 0.0f});
    ExpectVec(child->right(), {0.0f, 0.0f, -1.0f});
    ExpectVec(child->up(), {0.0f, 1.0f, 0.0f});
    ExpectVec(child->lossyScale(), {2.0f, 2.0f, 2.0f});
    ExpectVec(parent->TransformPoint({1.0f, 0.0f, 0.0f}), {10.0f, 0.0f, -2.0f});
    ExpectVec(parent->InverseTransformPoint({10.0f, 0.0f, -2.0f}), {1.0f, 0.0f, 0.0f});
    ExpectVec(parent->TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, -1.0f});
    ExpectVec(parent->TransformVector({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, -2.0f});
    ExpectVec(parent->InverseTransformDirection({0.0f, 0.0f, -1.0f}), {1.0f, 0.0f, 0.0f});
    ExpectVec(parent->InverseTransformVector({0.0f, 0.0f, -2.0f}), {1.0f, 0.0f, 0.0f});

    const glm::vec4 viaMatrix = child->localToWorldMatrix() * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    ExpectVec(glm::vec3(viaMatrix), child->TransformPoint({0.0f, 1.0f, 0.0f}));
    const glm::vec4 back = child->worldToLocalMatrix() * viaMatrix;
    ExpectVec(glm::vec3(back), {0.0f, 1.0f, 0.0f});
}

TEST_F(TransformFixture, WorldSettersWriteLocalValues) {
    child->SetPosition({10.0f, 4.0f, 0.0f});
    ExpectVec(child->localPosition(), {0.0f, 2.0f, 0.0f});
    child->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameRotation(child->localRotation(), math::Ry(-90.0f));
    ExpectSameRotation(child->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(TransformFixture, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* other = scene.CreateObject("Other")->transform();
    other->SetLocalPosition({0.0f, 5.0f, 0.0f});

    child->SetParent(other);
    ExpectVec(child->position(), {12.0f, 0.0f, 0.0f});
    ExpectVec(child->localPosition(), {12.0f, -5.0f, 0.0f});
    ExpectSameRotation(child->rotation(), math::Ry(90.0f));
    ExpectVec(child->lossyScale(), {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(child->parent(), other);
    EXPECT_EQ(parent->childCount(), 0);

    child->SetParent(parent, false);
    ExpectVec(child->localPosition(), {12.0f, -5.0f, 0.0f});
    EXPECT_EQ(parent->GetChild(0), child);

    child->SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(scene.Roots().back(), child);
}

TEST_F(TransformFixture, CyclesAreRefused) {
    LogCapture capture;
    parent->SetParent(child);
    parent->SetParent(parent);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformFixture, ChildrenOrderFindAndSiblingIndex) {
    Transform* b = scene.CreateObject("B", parent)->transform();
    Transform* c = scene.CreateObject("C", parent)->transform();
    Transform* deep = scene.CreateObject("Deep", b)->transform();
    EXPECT_EQ(parent->childCount(), 3);
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    EXPECT_EQ(parent->Find("C"), c);
    EXPECT_EQ(parent->Find("Deep"), nullptr);  // direct children only
    EXPECT_EQ(parent->Find("B/Deep"), deep);
    EXPECT_EQ(parent->Find("B/Nope"), nullptr);
    EXPECT_TRUE(deep->IsChildOf(parent));
    EXPECT_EQ(deep->root(), parent);

    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->Children(), (std::vector<Transform*>{c, child, b}));
    c->SetAsLastSibling();
    EXPECT_EQ(parent->Children(), (std::vector<Transform*>{child, b, c}));
    child->SetSiblingIndex(99);
    EXPECT_EQ(child->GetSiblingIndex(), 2);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->Children(), (std::vector<Transform*>{b, c, child}));
}

TEST_F(TransformFixture, RotationsStayUnitAndHelpersTurnAsExpected) {
    child->SetLocalRotation(glm::quat(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(child->localRotation()), 1.0f, 1e-6f);
    child->SetLocalRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameRotation(child->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    Transform* t = scene.CreateObject("T")->transform();
    t->LookAt({0.0f, 0.0f, -5.0f});
    ExpectVec(t->forward(), {0.0f, 0.0f, -1.0f});
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->Rotate({0.0f, 1.0f, 0.0f}, 90.0f);
    ExpectVec(t->forward(), {1.0f, 0.0f, 0.0f});
    t->SetPosition({1.0f, 0.0f, 0.0f});
    t->RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f);
    ExpectVec(t->position(), {0.0f, 0.0f, -1.0f});
    t->SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    ExpectVec(t->localEulerAngles(), {0.0f, 270.0f, 0.0f}, 1e-3f);
}

}  // namespace
}  // namespace gr
