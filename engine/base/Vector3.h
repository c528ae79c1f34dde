/*
 * Does float maths on three-component vectors that are passed and returned by value. Functions
 * give back a fresh value, except that Set, the argument-free Normalize, the one-argument Scale,
 * the compound operators and writable indexing change the object in place, and SmoothDamp also
 * updates a velocity its caller keeps. Wherever a vector is divided by its own length, a threshold
 * or comparison comes first, so a zero vector gives a defined result instead of NaN.
 */
#pragma once

#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

namespace engine {

// 3D float vector. == is approximate, as the engine's (squared length of the difference below
// 1e-5 squared). Converts both ways with Vector2 (z dropped or 0), as the engine does; mixing
// the two in one operator is therefore ambiguous, as it is there.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Serves both as the tolerance of == and as the length below which a vector counts as having
    // no direction in Normalize and SlerpUnclamped.
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}       // NOLINT: implicit, as the engine's
    constexpr operator Vector2() const { return {x, y}; }  // NOLINT: implicit, as the engine's

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    // Index 0 is x, 1 is y, and any other value lands on z; there is no range check.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Skips the square root, so it is cheaper for comparing lengths; compare it with a squared
    // limit.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    constexpr void Scale(Vector3 s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Two vectors 0.000005 apart on one axis give 2.5e-11, under the 1e-10 limit, and are equal.
    // The tolerance makes this non-transitive: a may equal b and b equal c while a differs from c.
    // An infinite component minus itself is NaN, so the infinity constants do not compare equal
    // even to themselves.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < kEpsilon * kEpsilon;
    }

    static Vector3 Normalize(Vector3 v) {
        float mag = v.magnitude();
        // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Too short a vector becomes zero, so
        // callers cannot count on a unit length.
        return mag > kEpsilon ? v / mag : Vector3();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(right, up) is forward, and swapping the arguments gives back. Parallel
    // inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates past a or b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Directions turn along the great circle; lengths are interpolated linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t) {
        float magA = a.magnitude();
        float magB = b.magnitude();
        // Without a direction there is nothing to turn, so the points are mixed in a straight
        // line.
        if (magA < kEpsilon || magB < kEpsilon) return LerpUnclamped(a, b, t);
        Vector3 dirA = a / magA;
        Vector3 dirB = b / magB;
        // Rounding can push the dot of two unit vectors just past 1, where acos would return NaN.
        float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
        float length = magA + (magB - magA) * t;
        // For nearly parallel directions the perpendicular part is too small to normalise well,
        // and a straight mix is practically the same arc.
        if (dot > 1.0f - kEpsilon) return Normalize(LerpUnclamped(dirA, dirB, t)) * length;
        // Taking away the part of dirB that lies along dirA leaves the perpendicular direction in
        // which to turn.
        Vector3 ortho = dirB - dirA * dot;
        // The helper axis is right unless dirA already lies close to the x axis, then up, so the
        // cross product cannot come out near zero.
        if (ortho.sqrMagnitude() < kEpsilon * kEpsilon) {
            // Opposite directions: any perpendicular axis is a shortest path.
            ortho = Cross(dirA, std::fabs(dirA.x) < 0.9f ? right : up);
        }
        ortho = Normalize(ortho);
        float theta = std::acos(dot) * t;
        // Slerp from (1, 0, 0) to (0, 3, 0) at 0.5 has length 2 and theta 45 degrees, giving about
        // (1.41, 1.41, 0).
        return (dirA * std::cos(theta) + ortho * std::sin(theta)) * length;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 to = target - current;
        float sqDist = to.sqrMagnitude();
        // Returns the exact target when it is within reach, so repeated calls do arrive. The zero
        // test also prevents 0/0 below. A negative delta skips the reach test and moves away from
        // the target.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqDist);
        return current + to / dist * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqr = v.sqrMagnitude();
        // (6, 8, 0) with a limit of 5 has 100 > 25, so it is divided by 10 and multiplied by 5,
        // giving (3, 4, 0).
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }
    static float Angle(Vector3 from, Vector3 to) {
        // Multiplying the squared lengths first needs one root instead of two. The result is
        // unsigned, from 0 to 180 degrees.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Signed by the turn's sense about axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // From right to up the cross product is forward, so the angle is 90 about forward and -90
        // about back.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        // Expects a unit normal: (1, -1, 0) against up has dot -1, adds (0, 2, 0) and leaves as
        // (1, 1, 0).
        return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
    }
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqr = Dot(onNormal, onNormal);
        if (sqr < std::numeric_limits<float>::epsilon()) return Vector3();
        // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0)
        // is 6 / 4 times it, or (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // A near-zero normal projects to zero, so v comes back unchanged.
        return v - Project(v, planeNormal);
    }
    // Follows a damped spring towards the target. The caller must keep currentVelocity between
    // calls and pass it back unmodified, or the motion loses its smoothness.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector3 change = current - target;
        Vector3 originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        float sqr = change.sqrMagnitude();
        // Capping the offset limits the speed; target is then moved to match, which is why
        // originalTo was saved.
        if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
        target = current - change;
        Vector3 temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        Vector3 output = target + (change + temp) * exp;
        // A positive dot means the output has passed the real target, so it stops there.
        if (Dot(originalTo - current, output - originalTo) > 0.0f) {
            output = originalTo;
            currentVelocity = Vector3();  // (output - originalTo) / deltaTime, without the 0/0
        }
        return output;
    }
};

// Defined outside the struct because the type is still incomplete inside its own body; inline lets
// many sources include the header.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector3 Vector3::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

}  // namespace engine
