/*
 * Drives a component that turns an object towards a globe coordinate at a set speed and raises
 * OnReachTarget on arrival. A test sets a target, adds listeners, calls MoveToTarget and ticks the
 * scene by hand, so the distance covered is speed times ticked time. Listeners go in after
 * SetTarget, which clears them.
 */
#include "GlobeTestKit.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/MoveToTargetCoord.h"

namespace gr::testing {
namespace {

class MoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = scene.CreateObject("Marker");
        // The argument is the speed in degrees a second.
        mover = go->AddComponent<MoveToTargetCoord>(15.0f);
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }

    Scene scene;
    MoveToTargetCoord* mover = nullptr;
};

TEST_F(MoverTest, SetTargetDropsReachListenersAndSetTargetAbsKeepsThem) {
    int early = 0, late = 0;
    mover->OnReachTarget += [&] { ++early; };
    mover->SetTarget({0, 10}, 0.5f);
    EXPECT_EQ(mover->OnReachTarget.ListenerCount(), 0);
    EXPECT_FLOAT_EQ(mover->degreesToReach, 0.5f);
    mover->OnReachTarget += [&] { ++late; };
    mover->SetTargetAbs({0, -10});  // the same place in raw pitch/yaw
    EXPECT_EQ(mover->OnReachTarget.ListenerCount(), 1);
    EXPECT_FLOAT_EQ(mover->degreesToReach, 0.5f);
    EXPECT_TRUE(SameRotation(mover->currentTarget, GeoMath::MarkerRotation({0, 10})));
    mover->MoveToTarget();
    Frames(60, 0.05f);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 1);
}

TEST_F(MoverTest, SetTargetStopsAndSetTargetAbsOnlyStopsMoving) {
    mover->SetTarget({0, 1});
    mover->MoveToTarget();
    Frames(10, 0.1f);
    ASSERT_TRUE(mover->OnTarget());
    // The reached state survives this call although the target is now elsewhere; SetTarget clears
    // it.
    mover->SetTargetAbs({5, 5});
    EXPECT_FALSE(mover->Moving());
    EXPECT_TRUE(mover->OnTarget());
    mover->SetTarget({0, 2});
    EXPECT_FALSE(mover->OnTarget());
}

TEST_F(MoverTest, SpeedFromDurationMakesTheTripLastThatLong) {
    mover->SetTarget({30, 0});
    mover->SetSpeedFromDuration(2.0f);
    EXPECT_NEAR(mover->moveSpeed, 15.0f, 1e-3f);

    int reached = 0;
    mover->OnReachTarget += [&] { ++reached; };
    mover->MoveToTarget();
    EXPECT_TRUE(mover->Moving());
    // A tick covers 1.5 degrees: 15 are left after ten ticks and 1.5 after nineteen, still outside
    // the arrival threshold, and the twentieth arrives.
    Frames(10, 0.1f);  // one second: halfway
    EXPECT_NEAR(mover->AngleToTarget(), 15.0f, 1e-2f);
    EXPECT_EQ(reached, 0);
    Frames(9, 0.1f);
    EXPECT_EQ(reached, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(mover->Moving());
    EXPECT_TRUE(mover->OnTarget());
    EXPECT_TRUE(SameRotation(mover->transform()->localRotation(), GeoMath::MarkerRotation({30, 0}), 0.1f));
    Frames(5, 0.1f);
    EXPECT_EQ(reached, 1);  // raised once
}

TEST_F(MoverTest, AZeroDurationArrivesAtTheNextFrame) {
    mover->SetTarget({-20, 140});
    // Arrival is due in a single tick, which at the initial 15 degrees a second would cover just
    // 0.25 degree.
    mover->SetSpeedFromDuration(0.0f);
    mover->MoveToTarget();
    Frames(1, 1.0f / 60.0f);
    EXPECT_TRUE(mover->OnTarget());
}

TEST_F(MoverTest, StopHaltsHalfwayAndTheTravelIsAlongTheShortestArc) {
    // The shorter way to longitude 170 runs east along the equator, so two seconds at 15 degrees a
    // second end at longitude 30.
    mover->SetTarget({0, 170});
    mover->MoveToTarget();
    Frames(4, 0.5f);  // 30 degrees
    mover->Stop();
    EXPECT_FALSE(mover->Moving());
    const glm::vec2 at = GeoMath::CoordFromRotation(mover->transform()->localRotation());
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 30.0f, 1e-2f);
    Frames(4, 0.5f);
    EXPECT_NEAR(GeoMath::CoordFromRotation(mover->transform()->localRotation()).y, 30.0f, 1e-2f);
}

TEST_F(MoverTest, AReachListenerMaySetANewTargetAndListenAgain) {
    // The AI's pattern: on arrival, go somewhere else and listen for that arrival.
    int arrivals = 0;
    std::function<void()> onReach = [&] {
        ++arrivals;
        if (arrivals == 1) {
            // SetTarget empties the listener list while that list is being raised, so the callback
            // is added again after it. It must then wait for the next arrival: called in the same
            // pass, it would bring the count to 3.
            mover->SetTarget({0, 0});
            mover->OnReachTarget += onReach;
            mover->MoveToTarget();
        }
    };
    mover->SetTarget({0, 5});
    mover->OnReachTarget += onReach;
    mover->MoveToTarget();
    Frames(40, 0.1f);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(mover->OnReachTarget.ListenerCount(), 1);
}

}  // namespace
}  // namespace gr::testing
