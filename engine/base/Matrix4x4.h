#pragma once

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace engine {

// 4x4 float matrix, column vectors (p' = M p), stored row by row: m[row][column].
struct Matrix4x4 {
    float m[4][4] = {};

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r = identity();
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        r.m[3][3] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Rotate(Quaternion q) {
        float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        Matrix4x4 r;
        r.m[0][0] = 1 - (yy + zz);
        r.m[0][1] = xy - wz;
        r.m[0][2] = xz + wy;
        r.m[1][0] = xy + wz;
        r.m[1][1] = 1 - (xx + zz);
        r.m[1][2] = yz - wx;
        r.m[2][0] = xz - wy;
        r.m[2][1] = yz + wx;
        r.m[2][2] = 1 - (xx + yy);
        r.m[3][3] = 1.0f;
        return r;
    }
    // Translation, then rotation, then scale, applied to a point from the right: T * R * S.
    static constexpr Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        return Translate(t) * Rotate(q) * Scale(s);
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
                r.m[i][j] = sum;
            }
        return r;
    }

    // The affine part only: rotation, scale and translation, no projective divide.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // With the projective divide (a w of 0 leaves the point undivided).
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        Vector3 r = MultiplyPoint3x4(p);
        float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        return w != 0.0f ? r / w : r;
    }
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

}  // namespace engine
