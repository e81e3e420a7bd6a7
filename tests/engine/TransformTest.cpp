#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// ---- World pose caching
// ------------------------------------------------------------------------------------
//
// Each case runs a sequence of changes on a rig whose world values are read between the changes (so caches
// fill and must be dropped at the right moments), and the same changes on a twin rig that is never read
// until the end (so its values come straight from the local ones). Both must then agree to the bit.

struct Rig {
    Scene scene;
    // grand -> parent -> child, grand -> sibling; other is a second root. Rotated, offset and non-uniformly
    // scaled, so that every level changes every world value and rounding differences would show.
    Transform* grand = nullptr;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* sibling = nullptr;
    Transform* other = nullptr;

    Rig() {
        grand = scene.CreateObject("Grand")->transform();
        grand->SetLocalPositionAndRotation({3.1f, -2.0f, 0.7f}, math::Euler({10.0f, 33.0f, -5.0f}));
        grand->SetLocalScale({1.5f, 0.8f, 1.1f});
        parent = scene.CreateObject("Parent", grand)->transform();
        parent->SetLocalPositionAndRotation({0.3f, 1.7f, -4.2f}, math::Euler({-20.0f, 71.0f, 12.0f}));
        parent->SetLocalScale({0.9f, 1.3f, 0.7f});
        child = scene.CreateObject("Child", parent)->transform();
        child->SetLocalPositionAndRotation({1.1f, 0.2f, 2.9f}, math::Euler({5.0f, -48.0f, 80.0f}));
        sibling = scene.CreateObject("Sibling", grand)->transform();
        sibling->SetLocalPosition({-1.0f, 0.5f, 0.25f});
        other = scene.CreateObject("Other")->transform();
        other->SetLocalPositionAndRotation({-7.0f, 0.4f, 2.2f}, math::Euler({0.0f, -120.0f, 30.0f}));
        other->SetLocalScale({2.0f, 2.0f, 0.5f});
    }
};

void ReadAll(Transform* t) {
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
    (void)t->localToWorldMatrix();
}

template <class V>
auto Bits(const V& v) {
    std::array<std::uint32_t, sizeof(V) / sizeof(float)> bits{};
    const float* f = &v[0];
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = std::bit_cast<std::uint32_t>(f[i]);
    return bits;
}

auto Bits(const glm::quat& q) {
    return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                        std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
}

auto Bits(const glm::mat4& m) {
    std::array<std::uint32_t, 16> bits{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            bits[static_cast<size_t>(c * 4 + r)] = std::bit_cast<std::uint32_t>(m[c][r]);
    return bits;
}

// A step changes the rig; a step marked read only reads (it is skipped on the twin).
struct Step {
    bool read = false;
    std::function<void(Rig&)> run;
};

Step Read(Transform* Rig::*which) {
    return {true, [which](Rig& rig) { ReadAll(rig.*which); }};
}

Step ReadEverything() {
    return {true, [](Rig& rig) {
                for (Transform* t : {rig.grand, rig.parent, rig.child, rig.sibling, rig.other}) ReadAll(t);
            }};
}

Step Change(std::function<void(Rig&)> run) {
    return {false, std::move(run)};
}

struct CacheCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

class TransformCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(TransformCache, ReadsBetweenChangesMatchAFreshRig) {
    Rig cached;
    Rig fresh;
    for (const Step& step : GetParam().steps) {
        step.run(cached);
        if (!step.read) step.run(fresh);
    }
    for (const char* name : {"Grand", "Parent", "Child", "Sibling", "Other", "New"}) {
        SCOPED_TRACE(name);
        GameObject* a = cached.scene.FindObject(name, true);
        GameObject* b = fresh.scene.FindObject(name, true);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a) continue;
        Transform* t = a->transform();
        Transform* u = b->transform();
        ASSERT_EQ(t->parent() ? t->parent()->name() : "", u->parent() ? u->parent()->name() : "");
        EXPECT_EQ(Bits(t->position()), Bits(u->position()));
        EXPECT_EQ(Bits(t->rotation()), Bits(u->rotation()));
        EXPECT_EQ(Bits(t->lossyScale()), Bits(u->lossyScale()));
        EXPECT_EQ(Bits(t->localToWorldMatrix()), Bits(u->localToWorldMatrix()));
        // The position is the parent chain applied to the local one from this end outwards, as the
        // uncached TransformPoint does it (composing cached world poses would round differently).
        if (t->parent()) {
            EXPECT_EQ(Bits(t->position()), Bits(t->parent()->TransformPoint(t->localPosition())));
        }
    }
}

const CacheCase kCacheCases[] = {
    {"ReadChildMoveGrandReadChild",
     {Read(&Rig::child), Change([](Rig& r) {
          r.grand->SetLocalPosition({0.5f, 9.0f, -3.0f});
      }),
      Read(&Rig::child)}},
    {"ReadChildTurnGrandReadChild",
     {Read(&Rig::child), Change([](Rig& r) {
          r.grand->Rotate({0.3f, 1.0f, 0.2f}, 27.0f);
      }),
      Read(&Rig::child)}},
    {"ReadChildScaleGrandReadChild",
     {Read(&Rig::child), Change([](Rig& r) {
          r.grand->SetLocalScale({0.6f, 2.5f, 1.0f});
      }),
      Read(&Rig::child)}},
    // The parent is read again (cached) while the child is not; the next change must still reach the child.
    {"ReadParentBetweenTwoGrandChanges",
     {Read(&Rig::child), Change([](Rig& r) {
          r.grand->SetLocalPosition({1.0f, 1.0f, 1.0f});
      }),
      Read(&Rig::parent), Change([](Rig& r) {
          r.grand->SetLocalEulerAngles({0.0f, 90.0f, 45.0f});
      })}},
    // Only the child's position is cached (not its rotation), then the grandparent turns.
    {"PositionOnlyThenGrandTurns", {{true, [](Rig& r) { (void)r.child->position(); }}, Change([](Rig& r) {
                                        r.grand->SetLocalRotation(math::Ry(-64.0f));
                                    })}},
    {"MatrixOnlyThenParentMoves",
     {{true, [](Rig& r) { (void)r.child->localToWorldMatrix(); }}, Change([](Rig& r) {
          r.parent->SetLocalPosition({-2.0f, 0.0f, 0.1f});
      })}},
    {"ChildChangesLeaveParentRight",
     {ReadEverything(), Change([](Rig& r) {
          r.child->SetLocalScale({3.0f, 3.0f, 3.0f});
      }),
      Change([](Rig& r) { r.child->SetLocalRotation(math::Rx(15.0f)); }), Read(&Rig::parent)}},
    {"WorldSettersOnChild",
     {ReadEverything(), Change([](Rig& r) {
          r.child->SetPositionAndRotation({4.0f, 4.0f, 4.0f}, math::Rz(30.0f));
      }),
      Read(&Rig::child), Change([](Rig& r) {
          r.parent->SetPosition({0.0f, -1.0f, 0.0f});
      })}},
    {"HelpersOnParent",
     {ReadEverything(), Change([](Rig& r) {
          r.parent->LookAt({10.0f, 3.0f, -2.0f});
      }),
      Read(&Rig::child), Change([](Rig& r) {
          r.parent->RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 40.0f);
      }),
      Read(&Rig::child), Change([](Rig& r) {
          r.parent->SetEulerAngles({30.0f, 0.0f, 0.0f});
      })}},
    {"ReparentKeepingWorldPose",
     {ReadEverything(), Change([](Rig& r) { r.child->SetParent(r.other, true); }), Read(&Rig::child),
      Change([](Rig& r) {
          r.parent->SetLocalPosition({5.0f, 5.0f, 5.0f});
      }),
      Change([](Rig& r) {
          r.other->Rotate({1.0f, 0.0f, 0.0f}, 12.0f);
      })}},
    {"ReparentKeepingLocalValues",
     {ReadEverything(), Change([](Rig& r) { r.child->SetParent(r.other, false); })}},
    {"ReparentMiddleCarriesChild",
     {ReadEverything(), Change([](Rig& r) { r.parent->SetParent(r.other, false); }), Read(&Rig::child),
      Change([](Rig& r) {
          r.grand->SetLocalPosition({-9.0f, 0.0f, 0.0f});
      }),
      Change([](Rig& r) {
          r.other->SetLocalScale({1.0f, 1.0f, 1.0f});
      })}},
    {"ToRootAndBack",
     {ReadEverything(), Change([](Rig& r) { r.child->SetParent(nullptr); }), Read(&Rig::child),
      Change([](Rig& r) { r.child->SetParent(r.sibling, false); }), Read(&Rig::child), Change([](Rig& r) {
          r.grand->Rotate({0.0f, 0.0f, 1.0f}, 70.0f);
      })}},
    {"DestroyParent",
     {ReadEverything(), Change([](Rig& r) { Object::DestroyImmediate(r.parent->gameObject()); }),
      Change([](Rig& r) {
          r.grand->SetLocalPosition({2.0f, 2.0f, 2.0f});
      })}},
    // Deferred destruction: the object lives until the end of the frame and may still move the child out.
    {"ChildLeavesAParentBeingDestroyed",
     {ReadEverything(), Change([](Rig& r) { Object::Destroy(r.parent->gameObject()); }),
      Change([](Rig& r) { r.child->SetParent(r.other, true); }), Read(&Rig::child),
      Change([](Rig& r) { r.scene.Tick(1.0f / 60.0f); }), Change([](Rig& r) {
          r.other->SetLocalPosition({0.0f, 0.0f, 0.0f});
      })}},
    {"NewChildUnderCachedParent",
     {ReadEverything(),
      Change([](Rig& r) {
          r.scene.CreateObject("New", r.child)->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
      }),
      {true, [](Rig& r) { ReadAll(r.scene.FindObject("New")->transform()); }},
      Change([](Rig& r) {
          r.grand->Rotate({0.0f, 1.0f, 0.0f}, 5.0f);
      })}},
    // A change keeps the transform's own values it cannot touch; a later change above must still drop them.
    {"ReadThenTurnItselfThenParentMoves",
     {ReadEverything(), Change([](Rig& r) { r.parent->SetLocalRotation(math::Ry(12.0f)); }), ReadEverything(),
      Change([](Rig& r) {
          r.grand->SetLocalPosition({0.0f, 3.0f, 1.0f});
      })}},
    {"ReadThenScaleItselfThenGrandTurns",
     {ReadEverything(), Change([](Rig& r) {
          r.parent->SetLocalScale({2.0f, 0.5f, 1.0f});
      }),
      ReadEverything(), Change([](Rig& r) {
          r.grand->Rotate({1.0f, 0.0f, 0.0f}, 33.0f);
      })}},
    {"ReadThenMoveItselfThenGrandScales",
     {ReadEverything(), Change([](Rig& r) {
          r.parent->SetLocalPosition({-1.0f, 2.0f, 0.5f});
      }),
      ReadEverything(), Change([](Rig& r) {
          r.grand->SetLocalScale({1.0f, 1.0f, 3.0f});
      })}},
    // Setting what is already there changes nothing; a new position with the same rotation still counts.
    {"SameValuesAgainThenNewPositionSameRotation",
     {ReadEverything(), Change([](Rig& r) {
          r.parent->SetLocalPosition(r.parent->localPosition());
          r.parent->SetLocalRotation(r.parent->localRotation());
          r.parent->SetLocalScale(r.parent->localScale());
      }),
      ReadEverything(), Change([](Rig& r) {
          r.parent->SetLocalPositionAndRotation({0.0f, 0.0f, 6.0f}, r.parent->localRotation());
      }),
      ReadEverything(), Change([](Rig& r) {
          r.child->SetLocalPositionAndRotation(r.child->localPosition(), math::Rx(-30.0f));
      })}},
    // Changes made while walking the children: every child read sees the grandparent's latest turn.
    {"ChangesWhileIteratingChildren", {Change([](Rig& r) {
         for (Transform* t : r.grand->Children()) {
             ReadAll(t);
             r.grand->Rotate({0.0f, 1.0f, 0.0f}, 10.0f);
             for (Transform* c : t->Children()) ReadAll(c);
         }
     })}},
    {"ReparentWhileIterating", {Change([](Rig& r) {
         const std::vector<Transform*> kids = r.grand->Children();
         for (Transform* t : kids) {
             ReadAll(t);
             t->SetParent(r.other, true);
             ReadAll(t);
             r.other->SetLocalPosition(r.other->localPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
         }
     })}},
};

INSTANTIATE_TEST_SUITE_P(Orders, TransformCache, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk TransformPoint has always done: local offsets applied from this end of the chain outwards.
glm::vec3 WalkToWorld(const Transform* t, glm::vec3 p) {
    for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    return p;
}

// Points that land on a transform's origin reuse its (cached) position; that must be the walk's value to
// the bit, signed zeros included, before and after the chain changes.
TEST(TransformCacheDepth, PointsOnAnOriginGiveTheWalksValue) {
    Rig rig;
    rig.child->SetLocalPosition({-0.0f, 0.0f, -0.0f});
    rig.sibling->SetLocalPosition({0.0f, -0.0f, 0.0f});
    const glm::vec3 points[] = {glm::vec3(0.0f), glm::vec3(-0.0f), {0.0f, -0.0f, 0.0f}, {0.5f, 0.0f, -1.0f}};
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (Transform* t : {rig.grand, rig.parent, rig.child, rig.sibling, rig.other})
            for (const glm::vec3& p : points) EXPECT_EQ(Bits(t->TransformPoint(p)), Bits(WalkToWorld(t, p)));
    };
    check("fresh");
    ReadAll(rig.child);
    check("cached");
    rig.parent->SetLocalPosition({-0.0f, -0.0f, -0.0f});
    rig.grand->SetLocalRotation(math::Rx(180.0f));
    check("changed");
}

// A long chain where a change high up must reach a leaf below a stretch of levels that were read again
// (cached) and a stretch that was not (already dropped).
TEST(TransformCacheDepth, ChangeHighUpReachesTheLeafPastCachedAndDroppedLevels) {
    Scene scene;
    std::vector<Transform*> chain{scene.CreateObject("L0")->transform()};
    for (int i = 1; i < 40; ++i) {
        chain.push_back(scene.CreateObject("L" + std::to_string(i), chain.back())->transform());
        chain.back()->SetLocalPositionAndRotation({0.0f, 0.0f, 1.0f}, math::Ry(9.0f));
    }
    Transform* leaf = chain.back();
    // Level i sits one unit along the forward of level i - 1, which is turned 9 (i - 1) degrees.
    glm::vec3 expected(0.0f);
    for (int i = 0; i < 39; ++i)
        expected += math::Ry(9.0f * static_cast<float>(i)) * glm::vec3(0.0f, 0.0f, 1.0f);
    ExpectVec(leaf->position(), expected, 1e-4f);
    ExpectVec(leaf->forward(), math::Ry(351.0f) * glm::vec3(0.0f, 0.0f, 1.0f), 1e-4f);

    chain[1]->SetLocalPosition({0.0f, 5.0f, 1.0f});
    ReadAll(chain[20]);
    chain[1]->SetLocalPosition({0.0f, -3.0f, 1.0f});
    ExpectVec(leaf->position(), expected + glm::vec3(0.0f, -3.0f, 0.0f), 1e-4f);

    chain[1]->Rotate({0.0f, 1.0f, 0.0f}, 9.0f);
    ReadAll(chain[20]);
    chain[0]->SetLocalPosition({100.0f, 0.0f, 0.0f});
    ExpectVec(leaf->forward(), math::Ry(360.0f) * glm::vec3(0.0f, 0.0f, 1.0f), 1e-4f);
    // L1 is now turned 18 degrees, so level k >= 1 is turned 9 (k + 1).
    glm::vec3 turned(100.0f, -3.0f, 1.0f);
    for (int k = 1; k < 39; ++k)
        turned += math::Ry(9.0f * static_cast<float>(k + 1)) * glm::vec3(0.0f, 0.0f, 1.0f);
    ExpectVec(leaf->position(), turned, 1e-3f);
}

}  // namespace
}  // namespace gr
