/*
 * Checks where army soldiers stand and how they move, and how the tap meter fills and drains. The
 * formation classes turn a soldier's index into a flat offset; the soldier takes that offset from
 * its leader's pose, stretches it for latitude and turns its own marker there with a damped
 * rotation. The plain tests call these steps directly with numbers worked out by hand, while the
 * Soldiers tests run them in a scene built by the shared fixture. The tap tests drive the meter
 * through a TouchFeed, where EndFrame must be called between frames to turn a new touch into a
 * held one.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ContestantsTestKit.h"
#include "actors/battle/CirclePositions.h"
#include "actors/battle/TapGameController.h"
#include "actors/battle/TrianglePositions.h"
#include "actors/contestants/ArmyCharac.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/TouchInput.h"

namespace gr::testing {
namespace {

// One expected row of a formation table. The meaning of found depends on the formation: the circle
// gives the slot inside its ring, the triangle gives the line number.
struct Slot {
    int index;
    glm::vec2 position;
    int found;
};

TEST(ContestantsFormations, CircleSlots) {
    CirclePositions circle;  // radii 3, 4.5, 6...; counts 1, 5, 10...
    // The index runs through the rings in turn: 0 fills the first, 1 to 5 the second, and 6 starts
    // the third. Index 5 is therefore slot 4 of 5, at 4 * 72 = 288 degrees, and index 7 is slot 1
    // of 10, at 36 degrees.
    const std::vector<Slot> table = {
        {0, {3.0f, 0.0f}, 0},
        {1, {4.5f, 0.0f}, 0},
        {2, {4.5f * std::cos(72.0f * math::kDeg2Rad), 4.5f * std::sin(72.0f * math::kDeg2Rad)}, 1},
        {5, {4.5f * std::cos(288.0f * math::kDeg2Rad), 4.5f * std::sin(288.0f * math::kDeg2Rad)}, 4},
        {6, {6.0f, 0.0f}, 0},
        {7, {6.0f * std::cos(36.0f * math::kDeg2Rad), 6.0f * std::sin(36.0f * math::kDeg2Rad)}, 1},
    };
    for (const Slot& s : table) {
        // Both outputs start at values that no row expects, so a call that returns true without
        // writing them fails the checks.
        glm::vec2 p(-1.0f);
        int found = -7;
        EXPECT_TRUE(circle.GetPositionForIndex(s.index, p, found)) << s.index;
        EXPECT_NEAR(p.x, s.position.x, 1e-4f) << s.index;
        EXPECT_NEAR(p.y, s.position.y, 1e-4f) << s.index;
        EXPECT_EQ(found, s.found) << s.index;
    }
    // Whole-number division of 360: a ring of 7 is spaced 51 degrees, not 51.43.
    circle.characCirclesCounts = {7};
    glm::vec2 p;
    int found = 0;
    // With a single ring of 7 the valid indices are 0 to 6. Index 7 fails, and the failed lookup
    // still overwrites its outputs, with a zero position and found = -1.
    ASSERT_TRUE(circle.GetPositionForIndex(1, p, found));
    EXPECT_NEAR(p.x, 3.0f * std::cos(51.0f * math::kDeg2Rad), 1e-5f);
    EXPECT_FALSE(circle.GetPositionForIndex(7, p, found));
    EXPECT_EQ(p, glm::vec2(0.0f));
    EXPECT_EQ(found, -1);
}

TEST(ContestantsFormations, TriangleSlotsFillFromTheMiddle) {
    TrianglePositions triangle;
    triangle.dx = 2.0f;
    triangle.characLineCounts = {1, 5, 4};
    // Line 0 (depth 3): the middle. Line 1 of 5 (depth 4.5): 0, -dx, +dx, -2dx, +2dx. Line 2 of 4 (depth 6):
    // +0.5dx, -0.5dx, +1.5dx, -1.5dx.
    const std::vector<Slot> table = {
        {0, {0.0f, 3.0f}, 0},  {1, {0.0f, 4.5f}, 1},  {2, {-2.0f, 4.5f}, 1}, {3, {2.0f, 4.5f}, 1},
        {4, {-4.0f, 4.5f}, 1}, {5, {4.0f, 4.5f}, 1},  {6, {1.0f, 6.0f}, 2},  {7, {-1.0f, 6.0f}, 2},
        {8, {3.0f, 6.0f}, 2},  {9, {-3.0f, 6.0f}, 2},
    };
    for (const Slot& s : table) {
        glm::vec2 p(-1.0f);
        int found = -7;
        EXPECT_TRUE(triangle.GetPositionForIndex(s.index, p, found)) << s.index;
        EXPECT_EQ(p, s.position) << s.index;
        EXPECT_EQ(found, s.found) << s.index;
    }
    // The lines hold 1 + 5 + 4 = 10 slots, so index 10 is the first one past the end. Failure
    // gives found = 0, which is also a valid line number, so only the returned bool tells the two
    // apart.
    glm::vec2 p(5.0f);
    int found = 5;
    EXPECT_FALSE(triangle.GetPositionForIndex(10, p, found));
    EXPECT_EQ(p, glm::vec2(0.0f));
    EXPECT_EQ(found, 0);
}

TEST(ContestantsSoldier, LatitudeCompensationAndSmoothingBySlot) {
    EXPECT_EQ(ArmyCharac::CompensateLatitude({2.0f, 3.0f, 0.0f}, 0.0f), glm::vec3(2.0f, 3.0f, 0.0f));
    // The y offset is divided by the cosine of the latitude and x is kept: cos 60 = 0.5, so 3
    // becomes 6. An angle of 300 degrees has the same cosine and must give the same stretch.
    const glm::vec3 at60 = ArmyCharac::CompensateLatitude({2.0f, 3.0f, 0.0f}, 60.0f);
    EXPECT_FLOAT_EQ(at60.x, 2.0f);
    EXPECT_NEAR(at60.y, 6.0f, 1e-4f);
    EXPECT_NEAR(ArmyCharac::CompensateLatitude({0.0f, 3.0f, 0.0f}, 300.0f).y, 6.0f,
                1e-4f);  // pitch in 0..360
    // The cosine vanishes at the pole. Only finiteness is required here, since an infinite offset
    // would spoil every rotation computed from it.
    EXPECT_TRUE(std::isfinite(ArmyCharac::CompensateLatitude({0.0f, 3.0f, 0.0f}, 90.0f).y));

    Scene scene;
    auto* soldier = scene.CreateObject("Soldier")->AddComponent<ArmyCharac>();
    soldier->smoothMultMax = 0.5f;
    soldier->smoothMultMin = 0.1f;
    soldier->smoothMultIdxMax = 4.0f;
    struct Case {
        int idx;
        float mult;
    };
    // The multiplier goes in a straight line from max at slot 0 to min at slot smoothMultIdxMax:
    // slot 1 gives 0.5 - 0.4 * 1/4 = 0.4. Slots outside 0 to 4 are clamped to the nearer end.
    for (const Case& c :
         std::vector<Case>{{-1, 0.5f}, {0, 0.5f}, {1, 0.4f}, {2, 0.3f}, {4, 0.1f}, {9, 0.1f}}) {
        soldier->ComputeSmoothTime(c.idx);
        EXPECT_NEAR(soldier->smoothMult, c.mult, 1e-6f) << c.idx;
    }
    // A zero index range leaves nothing to divide by: slot 0 must still get the max and a later
    // slot the min.
    soldier->smoothMultIdxMax = 0.0f;
    soldier->ComputeSmoothTime(0);
    EXPECT_FLOAT_EQ(soldier->smoothMult, 0.5f);
    soldier->ComputeSmoothTime(3);
    EXPECT_FLOAT_EQ(soldier->smoothMult, 0.1f);
}

TEST(ContestantsSoldier, SmoothDampClosesTheAngleWithoutOvershoot) {
    const glm::quat from = math::Identity();
    const glm::quat to = math::Ry(40.0f);
    glm::quat q = from;
    // The damping speed lives in this variable between calls, so the same one has to be passed at
    // each step of a turn.
    float vel = 0.0f;
    float previous = 40.0f;
    for (int i = 0; i < 120; ++i) {
        q = ArmyCharac::SmoothDamp(q, to, vel, 0.2f, kFrame);
        const float left = math::Angle(q, to);
        // The angle left may not grow from one step to the next; the small slack is for float
        // rounding.
        EXPECT_LE(left, previous + 1e-4f);
        previous = left;
    }
    EXPECT_LT(previous, 0.05f);
    // The turn stays about the axis between them.
    EXPECT_LT(math::Angle(q, math::Ry(math::EulerAngles(q).y)), 1e-3f);
    // With no angle left to close, the target must come back exactly, not merely close to it.
    float still = 0.0f;
    EXPECT_EQ(ArmyCharac::SmoothDamp(to, to, still, 0.2f, kFrame), to);
}

class TapMeter : public ::testing::Test {
protected:
    void SetUp() override {
        feed = std::make_shared<TouchFeed>();
        meter = scene.CreateObject("Tap")->AddComponent<TapGameController>();
        meter->touches = feed;
        meter->OnTap += [this](glm::vec2 p) { taps.push_back(p); };
    }
    Scene scene;
    std::shared_ptr<TouchFeed> feed;
    TapGameController* meter = nullptr;
    std::vector<glm::vec2> taps;
    VibrationRecorder vibrations;
};

TEST_F(TapMeter, DrainsByARateBetweenItsEnds) {
    struct Case {
        float start;
        float after;  // one step of 0.1 s without tap
    };
    // rate = lerp(0.4, 0.7, ratio): 0.4 empty, 0.55 half, 0.7 full.
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f}, {0.5f, 0.445f}, {1.0f, 0.93f}, {0.02f, 0.0f}}) {
        // From 0.5 the step removes 0.55 * 0.1 = 0.055, and from 1 it removes 0.07. From 0.02 it
        // would remove about 0.04, so the ratio stops at 0 instead of going negative.
        meter->currentRatio = c.start;
        meter->ManagedUpdate(0.1f);
        EXPECT_NEAR(meter->currentRatio, c.after, 1e-6f) << c.start;
    }
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(vibrations.types.empty());
    meter->Setup();
    EXPECT_EQ(meter->currentRatio, 0.0f);
}

TEST_F(TapMeter, ATapAddsItsGainOnTheFrameTheFingerGoesDown) {
    meter->currentRatio = 0.5f;
    feed->Begin({100.0f, 200.0f});
    meter->ManagedUpdate(0.1f);
    // The drain is taken at the rate for the ratio before the tap, then the gain of 0.1 is added:
    // 0.5 - 0.055 + 0.1 = 0.545.
    EXPECT_NEAR(meter->currentRatio, 0.545f, 1e-6f);
    EXPECT_EQ(taps, std::vector<glm::vec2>{glm::vec2(100.0f, 200.0f)});
    EXPECT_EQ(vibrations.types, std::vector<VibrationType>{VibrationType::SMALL});
    EXPECT_EQ(meter->GetTouchPos(), glm::vec2(100.0f, 200.0f));

    feed->EndFrame();  // the finger stays down: no new tap
    meter->ManagedUpdate(0.1f);
    EXPECT_EQ(taps.size(), 1u);

    meter->currentRatio = 0.95f;  // capped at 1
    // The old finger has to leave the feed before Begin can stand for a new tap. The zero time
    // step removes the drain, so 0.95 + 0.1 reaches the cap by itself.
    feed->End();
    feed->EndFrame();
    feed->Begin({1.0f, 1.0f});
    meter->ManagedUpdate(0.0f);
    EXPECT_EQ(meter->currentRatio, 1.0f);
    feed->End();
    feed->EndFrame();
    EXPECT_EQ(meter->GetTouchPos(), glm::vec2(0.0f));
}

class Soldiers : public ContestantsFixture {};

TEST_F(Soldiers, KeepTheirSlotBehindTheLeader) {
    Opponent* leader = NewOpponent("Rival");
    leader->marker->Setup(glm::vec2(0.0f, 30.0f));
    leader->GetCharacter()->ResetDir(90.0f);
    leader->AddArmyCharac();
    leader->AddArmyCharac();
    ASSERT_EQ(leader->army.size(), 2u);
    ArmyCharac* first = leader->army[0].Get();
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(leader->army[1]->index, 1);
    EXPECT_EQ(first->marker->transform()->parent(), earth->transform());
    EXPECT_EQ(first->marker->character->skinnedMeshRenderer->mesh, "SoldierMesh");
    // Four seconds let the damped follow settle, so the distances below measure the formation and
    // not the approach.
    Frames(240);
    // Slot 0 of the default circle is 3 degrees from the leader, slot 1 is 4.5 (at the equator, no stretch).
    const float a0 = GeoMath::AngleBetween(first->marker->GetCoord(), leader->marker->GetCoord());
    const float a1 = GeoMath::AngleBetween(leader->army[1]->marker->GetCoord(), leader->marker->GetCoord());
    EXPECT_NEAR(a0, 3.0f, 0.05f);
    EXPECT_NEAR(a1, 4.5f, 0.05f);
}

// The soldiers of one army share what they read of their leader's pose; a soldier stepping after the
// leader moved must place itself from the new pose, exactly as if nothing had been shared.
TEST_F(Soldiers, FollowTheLeadersPoseAsItIsWhenTheyStep) {
    Opponent* leader = NewOpponent("Rival");
    leader->marker->Setup(glm::vec2(20.0f, 30.0f));
    leader->AddArmyCharac();
    leader->AddArmyCharac();
    Frames(30);
    ArmyCharac* first = leader->army[0].Get();
    ArmyCharac* second = leader->army[1].Get();
    Transform* secondMarker = second->marker->transform();
    // These two values are what the step changes and reads back, so restoring them lets the second
    // soldier repeat the very same step.
    const glm::quat rotationBefore = secondMarker->localRotation();
    const float velocityBefore = second->smoothVelocity;

    // The first soldier's step fills the leader's shared pose. Moving the leader before the second
    // step makes that pose stale, and a soldier that still used it would end up elsewhere.
    first->FollowStep(kFrame);
    leader->marker->Setup(glm::vec2(24.0f, 35.0f));
    second->FollowStep(kFrame);
    const glm::quat shared = secondMarker->localRotation();

    // The same step of the second soldier with nothing kept from the first.
    secondMarker->SetLocalRotation(rotationBefore);
    second->smoothVelocity = velocityBefore;
    leader->armyLeaderPose = {};
    second->FollowStep(kFrame);
    const glm::quat alone = secondMarker->localRotation();
    // The comparison is on the raw bytes, stricter than a tolerance or ==, because sharing must
    // not change even the last bit.
    EXPECT_EQ(0, std::memcmp(&shared, &alone, sizeof shared));
    // Without this check the test would also pass if neither step had moved the soldier.
    EXPECT_NE(alone, rotationBefore);
}

TEST_F(Soldiers, ATapGrowsTheSoldierAndBringsItBack) {
    Opponent* leader = NewOpponent("Player", true);
    leader->AddArmyCharac();
    ArmyCharac* soldier = leader->army[0].Get();
    ASSERT_TRUE(soldier->pivot);
    const glm::vec3 base = soldier->pivotBaseScale;
    soldier->ScaleUp();
    float peak = 0.0f;
    for (int i = 0; i < 9; ++i) {  // 0.15 s
        Frame();
        // The largest scale seen is kept, so the check does not depend on which frame reaches the
        // top of the growth.
        peak = std::max(peak, soldier->pivot->localScale().x);
    }
    EXPECT_NEAR(peak, base.x * ArmyCharac::kScaleUpFactor, 1e-3f);
    Frames(20);  // 0.25 s back, and a little more
    // The return must end on the base scale exactly; a small remainder would add up over many
    // taps.
    EXPECT_EQ(soldier->pivot->localScale(), base);
}

}  // namespace
}  // namespace gr::testing
