/*
 * Implements scalar, vector and quaternion helpers on glm as free functions that take and return
 * angles in degrees. The clamped forms limit t and hand over to the unclamped ones, the angle
 * functions find the short way round with DeltaAngle and then reuse the linear versions, and
 * RotateTowards combines Angle with SlerpUnclamped. Two things carry state between calls: the
 * SmoothDamp velocity, which lives in the caller's variable, and a small per-thread cache inside
 * EulerAngles.
 */
#include "platform/engine/Math.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gr::math {

namespace {

// Below this length a vector or axis carries no direction worth using.
constexpr float kTinyLength = 1e-6f;

// Wraps degrees into [0, 360): values a hair below 0 would otherwise round up to 360.0f.
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its dividend, so -30 is still -30 here and becomes 330.
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// The same spring as the scalar SmoothDamp, except that the speed limit and the overshoot test act
// on the vector as a whole, so the result does not depend on how the motion lines up with the
// axes.
template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial fit of exp(-x), accurate enough for frame-sized steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    V change = current - target;
    const V originalTarget = target;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float changeLength = glm::length(change);
    // Scaling the whole offset keeps its direction. A zero offset never gets here, so there is no
    // division by zero, and an infinite maxSpeed makes the test false.
    if (changeLength > maxChange) change *= maxChange / changeLength;
    target = current - change;

    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // Never step past the target: that would read as a bounce.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = V(0.0f);
    }
    return output;
}

}  // namespace

// ---- Scalars ------------------------------------------------------------------------------------------

float Clamp(float value, float min, float max) {
    // min is tested first, so crossed limits still give a defined result: min for values below it,
    // otherwise max.
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. A reversed range works: a = 10, b = 0, value = 8 gives -2 /
    // -10 = 0.2.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds down, so negative t wraps upward: t = -1, length = 3 gives -1 + 3 = 2. The two
    // checks after it catch rounding that lands just outside [0, length).
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r = 0.0f;
    return r >= length ? 0.0f : r;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is on the way down: 3 - |4 - 3| = 2. At t = 7 the wrap gives 1, which
    // is on the way up again.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which the next
    // line turns into -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns the caller's own target rather than current + delta: from 350 to 10 with maxDelta 30
    // the result is 10, not 370. Short of the target the result is not wrapped.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The floor keeps the tolerance above zero, so two zeros pass the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    // Limits speed by pulling the target closer: smoothTime 0.5 and maxSpeed 10 allow an offset of
    // 5, so going from 0 to 20 the spring aims at 5 in this step. originalTarget keeps the real
    // goal for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // temp needs the velocity from before this step, so it must be computed before velocity is
    // overwritten.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // True when the step went past the goal on either side: from 0 to 10 an output of 10.2 gives
    // true == true, from 10 to 0 an output of -0.1 gives false == false. Clearing velocity stops
    // the next step from carrying on beyond the goal.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Re-aims at the nearest equivalent of target on each call: from 350 to 10 the spring heads
    // for 370.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

// ---- Vectors ------------------------------------------------------------------------------------------

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec2 LerpUnclamped(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * t;
}
glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}
glm::vec4 LerpUnclamped(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative maxDistanceDelta, which passes the first test and would
    // then divide by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta * (maxDistanceDelta / distance);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    // The inputs need not be unit length: both atan2 arguments below scale by this same product,
    // which cancels out.
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < kTinyLength * kTinyLength) return 0.0f;
    // atan2 of |cross| and dot stays accurate near 0 and 180 where acos of the dot does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

// ---- Orientations -------------------------------------------------------------------------------------

glm::quat Rx(float degrees) {
    // glm::angleAxis expects radians and a unit axis; the constant axes are already unit length,
    // unlike the one AngleAxis receives.
    return glm::angleAxis(degrees * kDeg2Rad, kRight);
}
glm::quat Ry(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, kUp);
}
glm::quat Rz(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, kForward);
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    const float length = glm::length(axis);
    if (length < kTinyLength) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

glm::quat Euler(float x, float y, float z) {
    // The rightmost factor acts first, so reordering these would break the round trip with
    // EulerAngles.
    return Ry(y) * Rx(x) * Rz(z);
}
glm::quat Euler(glm::vec3 euler) {
    return Euler(euler.x, euler.y, euler.z);
}

namespace {

glm::vec3 ConvertToEulerAngles(glm::quat q) {
    // Rotation matrix entries m<row><col> of q, in double: pitch near +-90 is read from small numbers.
    double w = q.w, x = q.x, y = q.y, z = q.z;
    // Normalising again removes the float error of a nearly unit input; the matrix formulas below
    // hold only for unit length.
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    if (norm == 0.0) return glm::vec3(0.0f);
    w /= norm, x /= norm, y /= norm, z /= norm;
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    // For Ry(w) Rx(p) Rz(r): m12 = -sin p, (m10, m11) = cos p (sin r, cos r), (m02, m22) = cos p (sin w, cos
    // w).
    const double cosPitch = std::hypot(m10, m11);
    // cosPitch is never negative, so pitch comes out in [-90, 90] and is reported after wrapping
    // as [0, 90] or [270, 360): -30 becomes 330.
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only yaw -/+ roll is defined; (m00, -m20) = (cos, sin) of it at either pole.
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return glm::vec3(Wrap360(pitch * kToDegrees), Wrap360(yaw * kToDegrees), Wrap360(roll * kToDegrees));
}

}  // namespace

glm::vec3 EulerAngles(glm::quat q) {
    // Each frame every soldier of an army converts the same few leader rotations, and the conversion (three
    // double atan2) was a tenth of a headless match. The last conversions are kept, found by the exact bits
    // of the input, so a result is always the one a fresh conversion gives. A zero entry is right as it
    // stands: the zero quaternion converts to zero angles.
    struct Entry {
        std::array<std::uint32_t, 4> key{};
        glm::vec3 angles{0.0f};
    };
    // One cache per thread, so no locking is needed.
    thread_local std::array<Entry, 8> recent{};
    thread_local size_t next = 0;
    static_assert(sizeof(glm::quat) == 4 * sizeof(std::uint32_t));
    std::array<std::uint32_t, 4> key;
    std::memcpy(key.data(), &q, sizeof key);
    for (const Entry& e : recent)
        if (e.key == key) return e.angles;
    // No match: overwrite the slots in turn. A hit does not refresh its entry, so the oldest
    // conversion goes first even if it is in constant use.
    Entry& e = recent[next];
    next = (next + 1) % recent.size();
    e.key = key;
    e.angles = ConvertToEulerAngles(q);
    return e.angles;
}

float Angle(glm::quat a, glm::quat b) {
    // d is the turn from a to b. Its vector part has length sin(half angle) and its w is cos(half
    // angle); taking |w| makes q and -q agree and keeps the result within 180.
    const glm::quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(glm::vec3(d.x, d.y, d.z));
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
    float cosTheta = glm::dot(a, b);
    // b and -b are the same orientation; flipping the sign picks the one on a's side and so the
    // shorter arc.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Close together, sinTheta nears zero and the division below loses precision. This branch also
    // keeps a dot product rounded above 1 away from acos, which would return NaN.
    if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return glm::normalize(a * wa + b * wb);
}

glm::quat Lerp(glm::quat a, glm::quat b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

glm::quat LerpUnclamped(glm::quat a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat r = a + (b - a) * t;
    const float length = glm::length(r);
    // Unit inputs on the same side never blend to less than about 0.7 in length, so returning a
    // covers degenerate input such as zero quaternions.
    return length < kTinyLength ? a : r / length;
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // For 90 degrees apart and maxDegrees 30, t is 1/3. A negative maxDegrees gives a negative t,
    // which is why the unclamped Slerp is used.
    const float t = std::min(1.0f, maxDegrees / angle);
    return t >= 1.0f ? to : SlerpUnclamped(from, to, t);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < kTinyLength) return Identity();
    const glm::vec3 f = forward / forwardLength;
    // The order of the operands sets the handedness: up = +Y and f = +Z give +X. Swapping them
    // would mirror the basis, which no quaternion can represent.
    glm::vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (rightLength < kTinyLength) return FromToRotation(kForward, f);
    right /= rightLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    // The columns are where +X, +Y and +Z end up. trueUp replaces up because up need not be
    // perpendicular to f.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kTinyLength || toLength < kTinyLength) return Identity();
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // At exactly opposite directions 1 + d and the cross product both vanish, leaving nothing to
    // normalise, so a perpendicular axis is chosen by hand. +X is parallel to kRight, hence the
    // second try with kUp.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the turn by the full angle.
    const glm::vec3 c = glm::cross(a, b);
    // For directions 90 degrees apart this is (1, axis), normalised to (0.707, 0.707 * axis), the
    // quaternion of a 90 degree turn.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace gr::math
