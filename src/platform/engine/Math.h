#pragma once

// Game maths on glm: the conventions every part of the game shares, in one place.
//
// Free functions in namespace gr::math (call them as math::Lerp(a, b, t)); no state.
//
// Conventions
// - Space is left-handed: +X right, +Y up, +Z away from the viewer (the camera looks along +Z).
// - Every angle a caller passes or gets back is in degrees.
// - Orientations are unit glm::quat. A quaternion rotates a vector with glm's `q * v`; `a * b` applies b
//   first, then a.
// - Elementary turns, positive sense:
//     Rx(90): +Z -> -Y (pitch down), +Y -> +Z
//     Ry(90): +Z -> +X (yaw right)
//     Rz(90): +X -> +Y
// - Euler angles (x = pitch, y = yaw, z = roll) mean q = Ry(y) * Rx(x) * Rz(z): roll first, then pitch,
//   then yaw. EulerAngles() gives each component in [0, 360). At pitch 90 or 270 (gimbal lock) yaw and roll
//   turn about the same axis; the decomposition then reports roll 0 and puts the whole turn in yaw.
// - Clamped and unclamped variants: Lerp/Slerp clamp t to [0, 1], the *Unclamped ones extrapolate.
// - Degenerate input never produces NaN: zero vectors, zero axes and zero delta times give the identity or
//   leave the value where it was (see each function).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <limits>

namespace gr::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// ---- Scalars ------------------------------------------------------------------------------------------

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

float Lerp(float a, float b, float t);           // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);  // a + (b - a) * t
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// t wrapped into [0, length); 0 for length <= 0.
float Repeat(float t, float length);
// Rises from 0 to length and falls back to 0, period 2 * length; 0 for length <= 0.
float PingPong(float t, float length);

// Shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);

// Steps current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, going the short way round the circle; reaching target returns target itself.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Equal within a relative tolerance of 1e-6 (with a floor for values near zero).
bool Approximately(float a, float b);

// Critically damped spring toward target: reaches it in about smoothTime seconds without overshooting, its
// speed limited to maxSpeed (kInfinity for none). velocity is the spring's state, kept by the caller between
// frames. A deltaTime <= 0 returns current and leaves velocity alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
// SmoothDamp on angles in degrees, going the short way round; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// ---- Vectors ------------------------------------------------------------------------------------------

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t);
glm::vec2 LerpUnclamped(glm::vec2 a, glm::vec2 b, float t);
glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t);
glm::vec4 LerpUnclamped(glm::vec4 a, glm::vec4 b, float t);

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);

// Unsigned angle between two directions, in [0, 180]; 0 when either is (nearly) zero.
float Angle(glm::vec3 from, glm::vec3 to);

// ---- Orientations -------------------------------------------------------------------------------------

inline glm::quat Identity() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat Rx(float degrees);
glm::quat Ry(float degrees);
glm::quat Rz(float degrees);
// Turn of `degrees` about axis (normalised here); identity for a zero axis.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

// Ry(y) * Rx(x) * Rz(z).
glm::quat Euler(float x, float y, float z);
glm::quat Euler(glm::vec3 euler);
// (pitch, yaw, roll) with q = Ry(yaw) * Rx(pitch) * Rz(roll), each in [0, 360).
glm::vec3 EulerAngles(glm::quat q);

// Angle of the turn from a to b, in [0, 180] (q and -q are the same orientation).
float Angle(glm::quat a, glm::quat b);

// Shortest-arc spherical interpolation; t clamped to [0, 1] by Slerp, not by SlerpUnclamped.
glm::quat Slerp(glm::quat a, glm::quat b, float t);
glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t);
// Normalised linear interpolation along the shorter arc (cheaper than Slerp, not constant speed).
glm::quat Lerp(glm::quat a, glm::quat b, float t);
glm::quat LerpUnclamped(glm::quat a, glm::quat b, float t);

// Turns from toward to by at most maxDegrees along the shortest arc; returns `to` once within reach.
// A negative maxDegrees turns away from `to`.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);

// Orientation whose +Z is forward and whose +Y is as close to up as it can be. Identity for a zero forward;
// when forward is parallel to up, the shortest turn from +Z to forward.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

// Shortest turn taking direction from onto direction to; identity when either is zero. Opposite
// directions give a half turn about an axis perpendicular to from.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

}  // namespace gr::math
