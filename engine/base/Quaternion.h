#pragma once

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

namespace engine {

// Rotation as a unit quaternion. Euler angles are in degrees and applied z first, then x, then
// y, as the engine does; a 2D game mostly turns about z, where they round-trip exactly.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    friend constexpr Quaternion operator*(Quaternion l, Quaternion r) {
        return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation; q and -q are equal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return IsEqualUsingDot(Dot(a, b)); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    static Quaternion AngleAxis(float angleDegrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        if (n.sqrMagnitude() == 0.0f) return identity;
        float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        Quaternion qx = AxisRotation(xDeg, 0);
        Quaternion qy = AxisRotation(yDeg, 1);
        Quaternion qz = AxisRotation(zDeg, 2);
        return qy * qx * qz;
    }
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

    // Each angle in [0, 360). Worked in double so that whole-degree turns come back whole.
    Vector3 eulerAngles() const {
        double qx = x, qy = y, qz = z, qw = w;
        constexpr double toDeg = 180.0 / 3.14159265358979323846;
        if (qx == 0.0 && qy == 0.0) {
            // A pure turn about z, the common case in 2D.
            return {0.0f, 0.0f, Wrap360(2.0 * std::atan2(qz, qw) * toDeg)};
        }
        // Rotation matrix entries of R = Ry * Rx * Rz.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m02 = 2.0 * (qx * qz + qy * qw);
        double m10 = 2.0 * (qx * qy + qz * qw);
        double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        double m12 = 2.0 * (qy * qz - qx * qw);
        double m20 = 2.0 * (qx * qz - qy * qw);
        double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        double ax, ay, az;
        if (std::fabs(m12) < 0.9999999) {
            ax = std::asin(-m12);
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else {
            // Looking straight up or down: z folds into y.
            ax = (m12 < 0.0 ? 90.0 : -90.0) / toDeg;
            ay = std::atan2(-m20, m00);
            az = 0.0;
        }
        return {Wrap360(ax * toDeg), Wrap360(ay * toDeg), Wrap360(az * toDeg)};
    }

    // The conjugate: rotations are unit quaternions.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    static Quaternion Normalize(Quaternion q) {
        float mag = std::sqrt(Dot(q, q));
        if (mag < Mathf::Epsilon) return identity;
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Degrees between the two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
        return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
    }

    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};  // the short way round
        return Normalize(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float dot = Dot(a, b);
        if (dot < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            dot = -dot;
        }
        if (dot > 0.9995f) return LerpUnclamped(a, b, t);
        float theta = std::acos(Mathf::Min(dot, 1.0f));
        float sinTheta = std::sin(theta);
        float wa = std::sin((1.0f - t) * theta) / sinTheta;
        float wb = std::sin(t * theta) / sinTheta;
        return Normalize(
            {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
    }
    // Turns from toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
        float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }

private:
    static constexpr bool IsEqualUsingDot(float dot) { return dot > 1.0f - kEpsilon; }
    // In double, so that eulerAngles gives whole-degree turns back as they went in.
    static Quaternion AxisRotation(float degrees, int axis) {
        double half = static_cast<double>(degrees) * (3.14159265358979323846 / 360.0);
        float s = static_cast<float>(std::sin(half));
        return {axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f,
                static_cast<float>(std::cos(half))};
    }
    static float Wrap360(double degrees) {
        double r = std::fmod(degrees, 360.0);
        if (r < 0.0) r += 360.0;
        // Float components leave a few millionths of a degree of noise; a turn that went in
        // as a whole thousandth of a degree comes back as exactly that.
        double snapped = std::round(r * 1000.0) / 1000.0;
        if (std::fabs(r - snapped) < 2e-5) r = snapped;
        float f = static_cast<float>(r);
        return (f >= 360.0f || f == 0.0f) ? 0.0f : f;  // also turns -0 into 0
    }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
