/*
 * Pins the results of the rotation, angle, interpolation and damping helpers to values worked out
 * by hand. Many tests walk a table of inputs and expected results and name the failing row, while
 * others sweep a grid of angles or step frame by frame. Rotations are compared by where they take
 * the axes, since q and -q are one orientation, and Euler angles by their distance on the circle,
 * since 0 and 359.999 are neighbours. The tests share constants and small helpers but no changing
 * variables of their own.
 */
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace gr::math {
namespace {

constexpr float kEps = 1e-4f;
const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
const float kS45 = std::sqrt(0.5f);  // sin 45 = cos 45

std::string Str(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Components are checked one by one, so a failure shows which differ and prints both vectors
// whole. A NaN fails too, because it is not near anything.
void ExpectVecNear(glm::vec3 expected, glm::vec3 actual, float eps = kEps) {
    EXPECT_NEAR(expected.x, actual.x, eps) << "expected " << Str(expected) << " got " << Str(actual);
    EXPECT_NEAR(expected.y, actual.y, eps) << "expected " << Str(expected) << " got " << Str(actual);
    EXPECT_NEAR(expected.z, actual.z, eps) << "expected " << Str(expected) << " got " << Str(actual);
}

// Same orientation, judged by what it does to the axes (independent of the quaternion's sign).
void ExpectSameRotation(glm::quat expected, glm::quat actual, float eps = kEps) {
    // One axis would not be enough: a turn about Y leaves Y in place and would go unseen if Y
    // alone were tested.
    for (glm::vec3 axis : {X, Y, Z}) ExpectVecNear(expected * axis, actual * axis, eps);
}

// Difference of two angles on the circle, in [0, 180], computed independently of the code under test.
float CircleDistance(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    // For 350 and 10 the plain difference is 340, which is over 180, so the result is 360 - 340 =
    // 20.
    return d > 180.0f ? 360.0f - d : d;
}

// ---- Elementary turns and the handedness of the space -------------------------------------------------

struct TurnCase {
    // One row of the rotation tables: q applied to in has to give out.
    const char* name;
    glm::quat q;
    glm::vec3 in, out;
};

// A positive quarter turn takes Y to Z about X, Z to X about Y, and X to Y about Z. The length of
// the axis given to AngleAxis does not matter (2Y acts as Y), and a zero axis gives no turn
// instead of NaN, so (1, 2, 3) comes back unchanged.
TEST(MathRotation, ElementaryTurnsFollowTheLeftHandedConvention) {
    const std::vector<TurnCase> cases = {
        {"Rx(90) Z", Rx(90), Z, -Y},
        {"Rx(90) Y", Rx(90), Y, Z},
        {"Rx(90) X", Rx(90), X, X},
        {"Rx(-90) Z", Rx(-90), Z, Y},
        {"Rx(30) Y", Rx(30), Y, {0, 0.8660254f, 0.5f}},
        {"Ry(90) Z", Ry(90), Z, X},
        {"Ry(90) X", Ry(90), X, -Z},
        {"Ry(90) Y", Ry(90), Y, Y},
        {"Ry(-45) Z", Ry(-45), Z, {-kS45, 0, kS45}},
        {"Rz(90) X", Rz(90), X, Y},
        {"Rz(90) Y", Rz(90), Y, -X},
        {"Rz(180) (1,2,3)", Rz(180), {1, 2, 3}, {-1, -2, 3}},
        {"AngleAxis(90, 2Y)", AngleAxis(90, {0, 2, 0}), Z, X},
        {"AngleAxis(-90, X)", AngleAxis(-90, X), Z, Y},
        {"AngleAxis(180, X+Y) X", AngleAxis(180, {1, 1, 0}), X, Y},
        {"AngleAxis(90, zero axis)", AngleAxis(90, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVecNear(c.out, c.q * c.in);
    }
}

// The order shows in the results. For Euler(90, 90, 0) the pitch takes Z to -Y, which the yaw then
// leaves alone. With the yaw first, Z would go to X and the pitch would leave it there.
TEST(MathRotation, EulerAppliesRollThenPitchThenYaw) {
    const std::vector<TurnCase> cases = {
        {"pitch 90 yaw 90: Z -> -Y stays", Euler(90, 90, 0), Z, -Y},
        {"yaw 90 roll 90: X -> Y stays", Euler(0, 90, 90), X, Y},
        {"pitch 90 roll 90: X -> Y -> Z", Euler(90, 0, 90), X, Z},
        // Yaw last: pitching down 30 then turning right 90 ends on the right, still 30 below.
        {"pitch 30 yaw 90", Euler(30, 90, 0), Z, {0.8660254f, -0.5f, 0}},
        {"pitch 45 Y", Euler(45, 0, 0), Y, {0, kS45, kS45}},
        {"vector form", Euler(glm::vec3(30, 90, 0)), Z, {0.8660254f, -0.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVecNear(c.out, c.q * c.in);
    }
}

// A marker at (lat, lon) is oriented Euler(lat, -lon, 0); its outward direction is that applied to -Z.
TEST(MathRotation, MarkerOrientationPointsAtItsGeographicSpot) {
    struct Case {
        float lat, lon;
        glm::vec3 outward;
    };
    const std::vector<Case> cases = {
        {0, 0, {0, 0, -1}},
        {0, 90, {1, 0, 0}},
        {0, -90, {-1, 0, 0}},
        {90, 0, {0, 1, 0}},
        {-90, 0, {0, -1, 0}},
        {45, 180, {0, kS45, kS45}},
        {30, 60, {0.75f, 0.5f, -0.4330127f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat) + "," + std::to_string(c.lon));
        // For (30, 60) the pitch takes -Z to (0, 0.5, -0.866), and the yaw of -60 swings that to
        // (0.75, 0.5, -0.433). The longitude is negated because a positive yaw takes -Z toward -X,
        // while positive longitudes lie toward +X.
        ExpectVecNear(c.outward, Euler(c.lat, -c.lon, 0) * glm::vec3(0, 0, -1));
        // The globe turned by Rx(-lat) * Ry(lon) brings that spot in front of the viewer.
        ExpectVecNear({0, 0, -1}, Rx(-c.lat) * Ry(c.lon) * c.outward);
    }
}

// ---- Euler decomposition -------------------------------------------------------------------------------

TEST(MathEuler, DecompositionGivesHandComputedAnglesInRange) {
    struct Case {
        glm::vec3 in, expected;
    };
    // At the poles roll is reported as 0 and yaw carries the whole turn: {90, 30, 20} gives yaw 30
    // - 20 = 10, and {-90, 30, 20} gives 30 + 20 = 50. Past the pole, {-120, 30, 0} gives pitch
    // 180 + 120 = 300, yaw 30 + 180 = 210 and roll 180.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, 0}, {10, 10, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{45, 200, 270}, {45, 200, 270}},
        {{-89, 10, 20}, {271, 10, 20}},
        {{89.5f, 30, 20}, {89.5f, 30, 20}},
        {{0, 0, -0.5f}, {0, 0, 359.5f}},
        // A pitch past the pole is the same orientation as (180 - p, yaw + 180, roll + 180).
        {{120, 0, 0}, {60, 180, 180}},
        {{-120, 30, 0}, {300, 210, 180}},
        {{200, 10, 20}, {340, 190, 200}},
        // Gimbal lock: at pitch 90 only yaw - roll is defined, at pitch -90 only yaw + roll.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.in));
        const glm::vec3 e = EulerAngles(Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << Str(e);
            EXPECT_LT(e[i], 360.0f) << Str(e);
            // Distance on the circle lets 359.9999 stand for 0, while the two checks above still
            // reject 360 itself.
            EXPECT_LT(CircleDistance(c.expected[i], e[i]), 2e-3f) << "component " << i << ": " << Str(e);
        }
    }
}

TEST(MathEuler, RoundTripRebuildsTheSameOrientationEverywhere) {
    // The values crowd around 90, where yaw and roll start to act about the same axis and the
    // decomposition is most delicate. With 13 pitches and 8 values each for yaw and roll, 832
    // orientations are tried.
    const std::vector<float> pitches = {0, 1, 45, 89, 89.99f, 90, 90.01f, 135, 180, 260, 270, 300, 359.9f};
    const std::vector<float> others = {0, 17, 90, 179, 180, 181, 275, 359.99f};
    for (float p : pitches) {
        for (float y : others) {
            for (float r : others) {
                const glm::quat q = Euler(p, y, r);
                const glm::vec3 e = EulerAngles(q);
                SCOPED_TRACE("Euler(" + std::to_string(p) + ", " + std::to_string(y) + ", " +
                             std::to_string(r) + ") -> " + Str(e));
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.0f);
                    ASSERT_LT(e[i], 360.0f);
                }
                // Pitch is reported within [0, 90] or [270, 360).
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
                // The angles read back need not be the ones put in: a pitch of 135 returns as 45
                // with yaw and roll turned by 180. So the rotation rebuilt from them is compared,
                // not the numbers.
                ExpectSameRotation(q, Euler(e), 2e-3f);
            }
        }
    }
}

// Adding 360 to -1e-6 in float gives exactly 360, since floats just below 360 lie about 3e-5
// apart. A plain wrap would therefore leave the half-open range [0, 360).
TEST(MathEuler, TinyNegativeAnglesWrapBelow360) {
    for (const glm::quat q : {Ry(-1e-6f), Rx(-1e-6f), Rz(-1e-6f), Euler(-1e-6f, -1e-6f, -1e-6f)}) {
        const glm::vec3 e = EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(e[i], 360.0f) << Str(e);
            EXPECT_LT(CircleDistance(0.0f, e[i]), 1e-3f) << Str(e);
        }
    }
}

// Scaling all four components by 3 keeps the orientation, but products of two components grow
// ninefold, so the length has to be divided out before angles are taken from them.
TEST(MathEuler, NonUnitQuaternionIsReadAsItsDirection) {
    const glm::quat q = Euler(20, 40, 60);
    const glm::vec3 e = EulerAngles(q * 3.0f);
    ExpectVecNear({20, 40, 60}, e, 1e-3f);
}

// Conversions are remembered by the bits of their input: whatever the order of the calls, and however many
// different rotations come between, a result is the one a fresh conversion gives (a new thread starts with
// nothing remembered). Signed zeros count as different inputs, because they can give different results.
TEST(MathEuler, RememberedConversionsEqualFreshOnes) {
    // The first two entries must stay in front: the check on fresh[0] and fresh[1] and the call
    // order built below both refer to them by index.
    std::vector<glm::quat> inputs = {glm::quat(1, 0, 0, 0), glm::quat(1, -0.0f, 0, -0.0f),
                                     glm::quat(0, 0, 0, 0), glm::quat(-0.0f, 0, 0, 0),
                                     Euler(90, 30, 20),     Euler(-90, 30, 20)};
    // These 14 rotations bring the list to 20 inputs.
    for (int i = 0; i < 14; ++i) inputs.push_back(Euler(7.0f * i, 300.0f - 11.0f * i, 13.0f * i + 0.5f));
    // Comparing bits tells 0 from -0, which == treats as equal, and lets a NaN match itself, which
    // == never does.
    auto bits = [](glm::vec3 v) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x),
                                            std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    std::vector<std::array<std::uint32_t, 3>> fresh;
    for (const glm::quat& q : inputs) {
        glm::vec3 e;
        // Each input gets its own thread, so no fresh result can come from an earlier one. join()
        // returns after e is written, so reading it on the next line is no race.
        std::thread([&] { e = EulerAngles(q); }).join();
        fresh.push_back(bits(e));
    }
    // The signed-zero pair really converts differently (the roll's sign), so the case above is not idle.
    ASSERT_NE(fresh[0], fresh[1]);

    std::vector<size_t> order;
    // For i = 5 this adds 5, 5, 0, 1: an immediate repeat, then the signed-zero pair back to back.
    // A lookup that compared with == would hand the result for 0 to input 1 and fail.
    for (size_t i = 0; i < inputs.size(); ++i) order.insert(order.end(), {i, i, 0, 1});  // repeats and pairs
    for (int round = 0; round < 3; ++round)  // cycles longer than what is remembered
        for (size_t i = inputs.size(); i-- > 0;) order.push_back(i);
    for (size_t i : order) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bits(EulerAngles(inputs[i])), fresh[i]);
    }
}

// ---- Angles between orientations and directions --------------------------------------------------------

TEST(MathAngle, BetweenOrientations) {
    struct Case {
        const char* name;
        glm::quat a, b;
        float expected;
    };
    // For the tiny angle, the cosine of half of 0.01 degrees is 1 - 3.8e-9, which rounds to 1 in
    // float. An arccosine of it would give 0, which the tolerance of 1e-3 rejects.
    const std::vector<Case> cases = {
        {"identity to yaw 90", Identity(), Ry(90), 90},
        {"pitch 30 to pitch -30", Rx(30), Rx(-30), 60},
        {"roll 270 is 90 the short way", Identity(), Rz(270), 90},
        {"q and -q are one orientation", Ry(10), -Ry(10), 0},
        {"half turn", Identity(), Rx(180), 180},
        {"tiny angle keeps its precision", Ry(0.01f), Identity(), 0.01f},
        // cos(angle / 2) = cos 45 * cos 45 = 0.5.
        {"pitch 90 to yaw 90", Rx(90), Ry(90), 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are tried, since the angle between two orientations must not depend on which
        // comes first.
        EXPECT_NEAR(c.expected, Angle(c.a, c.b), 1e-3f);
        EXPECT_NEAR(c.expected, Angle(c.b, c.a), 1e-3f);
    }
}

// Lengths do not count, so (2, 0, 0) to (-1, 1, 0) is 135. A zero vector has no direction and
// gives 0. The last row is atan(1e-4) in degrees, too small to survive a float cosine.
TEST(MathAngle, BetweenDirections) {
    struct Case {
        glm::vec3 a, b;
        float expected;
    };
    const std::vector<Case> cases = {
        {X, Y, 90},         {X, -X, 180},
        {X, {1, 1, 0}, 45}, {{2, 0, 0}, {-1, 1, 0}, 135},
        {{0, 0, 0}, X, 0},  {X, {1, 1e-4f, 0}, 0.0057296f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(c.a) + " " + Str(c.b));
        EXPECT_NEAR(c.expected, Angle(c.a, c.b), 1e-4f);
    }
}

// ---- Interpolation of orientations ---------------------------------------------------------------------

TEST(MathSlerp, InterpolatesAlongTheShortestArc) {
    struct Case {
        const char* name;
        glm::quat result, expected;
    };
    // Ry(270) is the same orientation as Ry(-90), so half way there is -45 and not 135. Rx(20) to
    // Rx(-80) spans 100 degrees, so a tenth of the way is 10 degrees back from 20, at Rx(10).
    const std::vector<Case> cases = {
        {"half way", Slerp(Identity(), Ry(90), 0.5f), Ry(45)},
        {"start", Slerp(Identity(), Ry(90), 0.0f), Identity()},
        {"end", Slerp(Identity(), Ry(90), 1.0f), Ry(90)},
        {"clamped above", Slerp(Identity(), Ry(90), 1.5f), Ry(90)},
        {"clamped below", Slerp(Identity(), Ry(90), -0.5f), Identity()},
        {"unclamped above", SlerpUnclamped(Identity(), Ry(90), 1.5f), Ry(135)},
        {"unclamped below", SlerpUnclamped(Identity(), Ry(90), -1.0f), Ry(-90)},
        {"yaw 270 is reached through -45", Slerp(Identity(), Ry(270), 0.5f), Ry(-45)},
        {"negated target", Slerp(Identity(), -Ry(90), 0.5f), Ry(45)},
        {"nearly equal ends", Slerp(Rx(10), Rx(10.02f), 0.5f), Rx(10.01f)},
        {"a tenth of the way", Slerp(Rx(20), Rx(-80), 0.1f), Rx(10)},
        {"nlerp half way matches slerp", Lerp(Identity(), Ry(90), 0.5f), Ry(45)},
        {"nlerp takes the short arc", Lerp(Identity(), -Ry(90), 0.5f), Ry(45)},
        {"nlerp clamped", Lerp(Identity(), Ry(90), 2.0f), Ry(90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRotation(c.expected, c.result);
        // Unit length is checked on its own and more tightly than the axes, because a quaternion
        // of another length would distort the vectors it turns.
        EXPECT_NEAR(1.0f, glm::length(c.result), 1e-5f);
    }
}

// At t = 0.25 the blended w is 0.75 + 0.25 * 0.7071 = 0.9268 and y is 0.25 * 0.7071 = 0.1768.
// Twice atan(0.1768 / 0.9268) is 21.598 degrees.
TEST(MathSlerp, NlerpIsNotConstantSpeed) {
    // Normalised (1 - t) a + t b at t = 0.25 between identity and yaw 90 turns 21.598 degrees, not 22.5.
    EXPECT_NEAR(21.598f, Angle(Identity(), Lerp(Identity(), Ry(90), 0.25f)), 1e-3f);
    EXPECT_NEAR(22.5f, Angle(Identity(), Slerp(Identity(), Ry(90), 0.25f)), 1e-3f);
}

TEST(MathRotateTowards, StepsByAtMostTheGivenAngle) {
    struct Case {
        const char* name;
        glm::quat from, to;
        float maxDegrees;
        glm::quat expected;
    };
    // Ry(-170) is 170 degrees away to the left and 190 to the right, so a step of 20 ends at -20.
    // A negative step is not clamped to zero: it moves away from the target.
    const std::vector<Case> cases = {
        {"partial step", Identity(), Ry(90), 30, Ry(30)},
        {"step larger than the gap", Identity(), Ry(90), 100, Ry(90)},
        {"zero step", Identity(), Ry(90), 0, Identity()},
        {"already there", Rx(10), Rx(10), 5, Rx(10)},
        {"short way round", Identity(), Ry(-170), 20, Ry(-20)},
        {"negative step turns away", Identity(), Ry(90), -10, Ry(-10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRotation(c.expected, RotateTowards(c.from, c.to, c.maxDegrees));
    }
}

TEST(MathRotateTowards, TravelsAtConstantSpeedAndLandsExactly) {
    const glm::quat target = Euler(40, 120, 0);
    glm::quat q = Identity();
    const float total = Angle(q, target);
    float previous = total;
    int steps = 0;
    // Ending on exact equality needs the last step to return the target itself and not a value
    // close to it. The cap of 1000 keeps a failure from looping for ever.
    while (q != target && steps < 1000) {
        q = RotateTowards(q, target, 7.0f);
        const float remaining = Angle(q, target);
        // The last step covers less than 7 degrees, so the speed check is left out once the gap is
        // zero.
        if (remaining > 0.0f) {
            EXPECT_NEAR(previous - 7.0f, remaining, 1e-2f) << "step " << steps;
        }
        previous = remaining;
        ++steps;
    }
    // cos(total / 2) = cos 20 * cos 60 = 0.4698, so total is about 123.95 degrees. Seventeen full
    // steps cover 119, and the eighteenth the rest.
    EXPECT_EQ(static_cast<int>(std::ceil(total / 7.0f)), steps);
    EXPECT_EQ(target, q);
}

// ---- Look and from-to rotations -----------------------------------------------------------------------

TEST(MathLookRotation, BuildsAFrameWithForwardAlongZ) {
    struct Case {
        const char* name;
        glm::vec3 forward, up;
        glm::quat expected;
    };
    // Up settles the roll about forward: with forward Z and up (1, 1, 0) the frame rolls by -45,
    // so that its Y lies along up. If forward runs along up, their cross product is zero and
    // yields no side axis, hence the fallback to the shortest turn from Z.
    const std::vector<Case> cases = {
        {"straight ahead", Z, Y, Identity()},
        {"to the right", X, Y, Ry(90)},
        {"behind", -Z, Y, Ry(180)},
        {"up and ahead", {0, 1, 1}, Y, Rx(-45)},
        {"right and ahead, not unit", {3, 0, 3}, Y, Ry(45)},
        {"tilted up rolls the frame", Z, {1, 1, 0}, Rz(-45)},
        {"forward along up falls back to the shortest turn", -Y, Y, Rx(90)},
        {"zero forward", {0, 0, 0}, Y, Identity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat q = LookRotation(c.forward, c.up);
        ExpectSameRotation(c.expected, q);
        // The zero forward is left out because normalize would divide by its length.
        if (glm::length(c.forward) > 0.0f) ExpectVecNear(glm::normalize(c.forward), q * Z);
    }
}

// Many rotations take X to Y; the expected one is the shortest, about the axis at right angles to
// both. A zero vector gives no direction to turn from, so nothing is turned.
TEST(MathFromToRotation, TakesOneDirectionOntoAnother) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
        glm::quat expected;
    };
    const std::vector<Case> cases = {
        {"forward to right", Z, X, Ry(90)},   {"right to up", X, Y, Rz(90)},
        {"forward to down", Z, -Y, Rx(90)},   {"lengths do not matter", {2, 0, 0}, {0, 3, 0}, Rz(90)},
        {"same direction", Y, Y, Identity()}, {"zero vector", {0, 0, 0}, X, Identity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRotation(c.expected, FromToRotation(c.from, c.to));
    }
}

// For opposite directions the cross product is zero and the axis is open: any axis at right angles
// to from will do. The test therefore checks where from ends up and that the turn is 180 degrees,
// not one particular quaternion.
TEST(MathFromToRotation, OppositeDirectionsGiveAHalfTurn) {
    for (glm::vec3 from : {X, Y, Z, glm::normalize(glm::vec3(1, 2, 3))}) {
        SCOPED_TRACE(Str(from));
        const glm::quat q = FromToRotation(from, -from);
        ExpectVecNear(-from, q * from);
        EXPECT_NEAR(180.0f, Angle(Identity(), q), 1e-3f);
    }
}

// ---- Scalars ------------------------------------------------------------------------------------------

struct ScalarCase {
    const char* name;
    float actual, expected;
};

// The values are already computed when the table is built, so the name is what tells a failed row
// apart.
void CheckScalars(const std::vector<ScalarCase>& cases) {
    for (const auto& c : cases) EXPECT_NEAR(c.expected, c.actual, 1e-5f) << c.name;
}

// InverseLerp(10, 0, 2.5) is (2.5 - 10) / (0 - 10) = 0.75, so a reversed range works. An empty
// range would divide by zero and gives 0 instead. LerpUnclamped(10, 0, -0.5) is 10 + (-10) *
// (-0.5) = 15.
TEST(MathScalar, ClampLerpAndInverseLerp) {
    CheckScalars({
        {"Clamp inside", Clamp(5.0f, 0.0f, 10.0f), 5},
        {"Clamp below", Clamp(-1.0f, 0.0f, 10.0f), 0},
        {"Clamp above", Clamp(11.0f, 0.0f, 10.0f), 10},
        {"Clamp int", static_cast<float>(Clamp(12, -3, 7)), 7},
        {"Clamp01 below", Clamp01(-0.5f), 0},
        {"Clamp01 above", Clamp01(1.5f), 1},
        {"Lerp", Lerp(0.0f, 10.0f, 0.25f), 2.5f},
        {"Lerp clamped above", Lerp(0.0f, 10.0f, 1.5f), 10},
        {"Lerp clamped below", Lerp(0.0f, 10.0f, -1.0f), 0},
        {"Lerp falling", Lerp(0.2f, 1.0f, 0.5f), 0.6f},
        {"LerpUnclamped above", LerpUnclamped(0.0f, 10.0f, 1.5f), 15},
        {"LerpUnclamped below", LerpUnclamped(10.0f, 0.0f, -0.5f), 15},
        {"InverseLerp", InverseLerp(0.0f, 10.0f, 2.5f), 0.25f},
        {"InverseLerp reversed", InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
        {"InverseLerp clamped", InverseLerp(0.0f, 10.0f, 20.0f), 1},
        {"InverseLerp empty range", InverseLerp(5.0f, 5.0f, 5.0f), 0},
    });
}

// Repeat folds into [0, length), so -10 becomes 350. PingPong climbs and falls over twice the
// length: with length 2, an input of 3 gives 4 - 3 = 1, and 5.5 folds to 1.5. DeltaAngle stays in
// (-180, 180], so -180 comes back as 180, and 0 to 190 gives 190 - 360 = -170.
TEST(MathScalar, RepeatPingPongAndDeltaAngle) {
    CheckScalars({
        {"Repeat past", Repeat(370.0f, 360.0f), 10},
        {"Repeat negative", Repeat(-10.0f, 360.0f), 350},
        {"Repeat exact multiple", Repeat(720.0f, 360.0f), 0},
        {"Repeat fraction", Repeat(3.5f, 1.0f), 0.5f},
        {"Repeat tiny negative wraps to 0, not 360", Repeat(-1e-6f, 360.0f), 0},
        {"Repeat zero length", Repeat(5.0f, 0.0f), 0},
        {"PingPong 0", PingPong(0.0f, 2.0f), 0},
        {"PingPong 1", PingPong(1.0f, 2.0f), 1},
        {"PingPong 2", PingPong(2.0f, 2.0f), 2},
        {"PingPong 3", PingPong(3.0f, 2.0f), 1},
        {"PingPong 4", PingPong(4.0f, 2.0f), 0},
        {"PingPong 5.5", PingPong(5.5f, 2.0f), 1.5f},
        {"PingPong negative", PingPong(-1.0f, 2.0f), 1},
        {"PingPong zero length", PingPong(3.0f, 0.0f), 0},
        {"DeltaAngle", DeltaAngle(10, 30), 20},
        {"DeltaAngle across 0", DeltaAngle(350, 10), 20},
        {"DeltaAngle back across 0", DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", DeltaAngle(0, 180), 180},
        {"DeltaAngle minus half turn", DeltaAngle(0, -180), 180},
        {"DeltaAngle short way", DeltaAngle(0, 190), -170},
        {"DeltaAngle whole turns", DeltaAngle(720, 0), 0},
    });
    EXPECT_LT(Repeat(-1e-6f, 360.0f), 360.0f);
}

// Angle steps are not wrapped: from 0 toward 270 by 10 gives -10, not 350. On arrival the target
// is returned as it was passed in, so 350 toward 10 ends at 10, not 370.
TEST(MathScalar, MoveTowards) {
    CheckScalars({
        {"step up", MoveTowards(0.0f, 10.0f, 3.0f), 3},
        {"lands on target", MoveTowards(0.0f, 10.0f, 20.0f), 10},
        {"step down", MoveTowards(10.0f, 0.0f, 3.0f), 7},
        {"at target", MoveTowards(5.0f, 5.0f, 1.0f), 5},
        {"angle across 0", MoveTowardsAngle(350, 10, 5), 355},
        {"angle lands on target", MoveTowardsAngle(350, 10, 30), 10},
        {"angle back across 0", MoveTowardsAngle(10, 350, 5), 5},
        {"angle short way", MoveTowardsAngle(0, 270, 10), -10},
    });
    // The gap (3, 4, 0) is 5 long, so a step of 2 covers two fifths of it: (1.2, 1.6, 0).
    ExpectVecNear({1.2f, 1.6f, 0}, MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.0f));
    ExpectVecNear({3, 4, 0}, MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10.0f));
    // The gap has length zero here, so dividing by it to get a direction would give NaN.
    ExpectVecNear({3, 4, 0}, MoveTowards(glm::vec3(3, 4, 0), glm::vec3(3, 4, 0), 1.0f));
}

// The tolerance grows with the size of the values: a difference of about 1e-4 passes at 1000,
// while 1e-5 already fails at 1.
TEST(MathScalar, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f + 1e-7f, true},  {1.0f, 1.00001f, false},    {0.0f, 0.0f, true},
        {1000.0f, 1000.0001f, true}, {1000.0f, 1000.01f, false}, {-2.0f, 2.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Approximately(c.a, c.b)) << c.a << " " << c.b;
}

TEST(MathVector, Lerp) {
    ExpectVecNear({1, 2, 3}, Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 0.5f));
    ExpectVecNear({2, 4, 6}, Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f));
    ExpectVecNear({4, 8, 12}, LerpUnclamped(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f));
    const glm::vec2 v2 = Lerp(glm::vec2(1, 1), glm::vec2(3, -1), 0.25f);
    EXPECT_NEAR(1.5f, v2.x, kEps);
    EXPECT_NEAR(0.5f, v2.y, kEps);
    const glm::vec4 c = Lerp(glm::vec4(0, 0, 0, 1), glm::vec4(1, 0.5f, 0, 0), -3.0f);
    // t = -3 is clamped to 0, which has to return the start exactly, so no tolerance is given.
    EXPECT_EQ(glm::vec4(0, 0, 0, 1), c);
}

// ---- SmoothDamp ---------------------------------------------------------------------------------------

// One step with smoothTime 1 and dt 0.1: omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3)
// = 0.8189472. From 0 toward 10: change = -10, temp = -2, velocity = 4 * decay, output = 10 - 12 * decay.
TEST(MathSmoothDamp, OneStepMatchesHandComputedSpring) {
    struct Case {
        const char* name;
        float current, target, velocity, maxSpeed;
        float expectedOut, expectedVelocity;
    };
    // In the overshoot row change = -1 and temp = (100 - 2) * 0.1 = 9.8, so the raw output would
    // be 1 + 8.8 * decay, about 8.2. That is past the target, so the target is returned and the
    // velocity is set to 0.
    const std::vector<Case> cases = {
        {"free", 0, 10, 0, kInfinity, 0.1726341f, 3.2757886f},
        // Speed limit 2 caps the change at 2 * smoothTime: output = 2 - 2.4 * decay.
        {"speed limited", 0, 10, 0, 2, 0.0345268f, 0.6551577f},
        {"downward", 10, 0, 0, kInfinity, 9.8273659f, -3.2757886f},
        // Moving fast toward the target would pass it: it stops there instead of bouncing back.
        {"no overshoot", 0, 1, 100, kInfinity, 1.0f, 0.0f},
        {"at rest on target", 5, 5, 0, kInfinity, 5.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SmoothDamp updates the velocity through its argument, so each row works on a copy.
        float velocity = c.velocity;
        EXPECT_NEAR(c.expectedOut, SmoothDamp(c.current, c.target, velocity, 1.0f, c.maxSpeed, 0.1f), 1e-5f);
        EXPECT_NEAR(c.expectedVelocity, velocity, 1e-5f);
    }
}

// Exact comparison is meant here: with no time passed, even a rounding of position or velocity
// would be a change, and dividing by the zero step would show up as NaN.
TEST(MathSmoothDamp, ZeroDeltaTimeLeavesEverythingAlone) {
    float velocity = 3.0f;
    EXPECT_EQ(2.0f, SmoothDamp(2.0f, 10.0f, velocity, 0.5f, kInfinity, 0.0f));
    EXPECT_EQ(3.0f, velocity);
    glm::vec3 v3(1, 2, 3);
    EXPECT_EQ(glm::vec3(4, 5, 6), SmoothDamp(glm::vec3(4, 5, 6), glm::vec3(0), v3, 0.5f, kInfinity, 0.0f));
    EXPECT_EQ(glm::vec3(1, 2, 3), v3);
}

// omega = 2 / smoothTime has no finite value at zero, so zero cannot go into the formula as it
// stands. One frame of 1/60 s is still expected to come within 1e-3 of the target.
TEST(MathSmoothDamp, ZeroSmoothTimeStaysFinite) {
    float velocity = 0.0f;
    const float out = SmoothDamp(0.0f, 10.0f, velocity, 0.0f, kInfinity, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(10.0f, out, 1e-3f);
}

// A critically damped spring with omega = 2 / T leaves (1 + omega t) e^(-omega t) of the gap after t:
// 3 e^-2 = 0.406 after T, 9 e^-8 = 0.003 after 4T. Frame stepping follows that closely and never passes.
TEST(MathSmoothDamp, FollowsTheCriticallyDampedCurveFrameByFrame) {
    float x = 0.0f, velocity = 0.0f;
    const float dt = 1.0f / 60.0f, smoothTime = 0.5f;
    float previous = x;
    for (int frame = 1; frame <= 120; ++frame) {
        // The velocity carries over from frame to frame; resetting it would start the spring from
        // rest each time.
        x = SmoothDamp(x, 1.0f, velocity, smoothTime, kInfinity, dt);
        EXPECT_GE(x, previous) << frame;
        EXPECT_LE(x, 1.0f) << frame;
        previous = x;
        // Frame 30 is 0.5 s, one smoothTime; the last frame, 120, is 2 s, or four of them.
        if (frame == 30) {
            EXPECT_NEAR(0.406f, 1.0f - x, 0.003f);
        }
    }
    EXPECT_NEAR(0.003f, 1.0f - x, 0.0005f);
}

TEST(MathSmoothDamp, VectorsMoveLikeTheScalarAlongTheGap) {
    // Toward (30, 40, 0) = 50 along (0.6, 0.8, 0), limited to 5: the scalar output 5 - 6 * decay = 0.0863168.
    glm::vec3 velocity(0);
    // The limit applies to the length of the gap, not to each component: 50 is cut to maxSpeed *
    // smoothTime = 5 and the direction is kept.
    const glm::vec3 out = SmoothDamp(glm::vec3(0), glm::vec3(30, 40, 0), velocity, 1.0f, 5.0f, 0.1f);
    ExpectVecNear({0.0517902f, 0.0690536f, 0}, out, 1e-5f);
    // velocity = -omega * temp * decay = (1.2, 1.6, 0) * decay.
    ExpectVecNear({0.9827366f, 1.3103155f, 0}, velocity, 1e-5f);

    glm::vec2 velocity2(0);
    // This is the downward scalar row laid along Y. X has neither gap nor velocity, so it has to
    // stay at 0.
    const glm::vec2 out2 = SmoothDamp(glm::vec2(0, 10), glm::vec2(0, 0), velocity2, 1.0f, kInfinity, 0.1f);
    EXPECT_NEAR(0.0f, out2.x, 1e-6f);
    EXPECT_NEAR(9.8273659f, out2.y, 1e-5f);
    EXPECT_NEAR(-3.2757886f, velocity2.y, 1e-5f);

    // Fast toward the target: stops on it.
    glm::vec3 fast(0, 0, 100);
    // Exact equality holds because a step that would pass the target returns the target itself and
    // clears the velocity.
    EXPECT_EQ(glm::vec3(0, 0, 1), SmoothDamp(glm::vec3(0), glm::vec3(0, 0, 1), fast, 1.0f, kInfinity, 0.1f));
    EXPECT_EQ(glm::vec3(0), fast);
}

TEST(MathSmoothDamp, AngleGoesTheShortWayRound) {
    // From 350 toward 10 means toward 370: 370 - 24 * decay.
    float velocity = 0.0f;
    // The gap is 20, so change = -20 and temp = -4, and the velocity becomes 2 * 4 * decay =
    // 6.5516. Going the long way, from 350 down to 10, would make both the step and the velocity
    // point downward.
    EXPECT_NEAR(350.3452681f, SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, kInfinity, 0.1f), 1e-4f);
    EXPECT_NEAR(6.5515773f, velocity, 1e-5f);
}

}  // namespace
}  // namespace gr::math
