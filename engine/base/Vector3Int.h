/*
 * Provides exact integer coordinates that convert to Vector3 implicitly, while coming back
 * requires choosing floor, ceiling or rounding. The arithmetic operators go through wrapping
 * helpers, which keeps overflow away from the undefined behaviour of signed integers. True lengths
 * are computed in double instead. Equality, ordering and the hash all read the same three fields,
 * so they agree on what counts as one key.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/MathUtil.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"

namespace engine {

// Integer 3D cell (tile maps use z = 0). Arithmetic wraps like the original's int arithmetic;
// == is exact, < orders by x, y, then z, and std::hash makes it a map key.
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3Int(Vector2Int v) : x(v.x), y(v.y) {}  // NOLINT: implicit, as the engine's
    // Dropping z is explicit in the engine, so it is here.
    constexpr explicit operator Vector2Int() const { return {x, y}; }
    constexpr operator Vector3() const {  // NOLINT: implicit, as the engine's
        // Float holds integers exactly only up to 16777216 in size; larger coordinates may round
        // to a neighbour.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    constexpr int32_t& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int32_t operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr void Set(int32_t newX, int32_t newY, int32_t newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float magnitude() const {
        // Widening before multiplying keeps large cells correct: 100000 squared is already too big
        // for int32_t.
        return static_cast<float>(
            std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z));
    }
    constexpr int32_t sqrMagnitude() const {
        // Wraps once the sum leaves the int32_t range: 46340 on one axis still fits, 46341 does
        // not. Use magnitude for far cells.
        return math::WrapAdd(math::WrapAdd(math::WrapMul(x, x), math::WrapMul(y, y)), math::WrapMul(z, z));
    }
    constexpr void Clamp(Vector3Int min, Vector3Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {math::WrapAdd(a.x, b.x), math::WrapAdd(a.y, b.y), math::WrapAdd(a.z, b.z)};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {math::WrapSub(a.x, b.x), math::WrapSub(a.y, b.y), math::WrapSub(a.z, b.z)};
    }
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        return {math::WrapMul(a.x, b.x), math::WrapMul(a.y, b.y), math::WrapMul(a.z, b.z)};
    }
    friend constexpr Vector3Int operator*(Vector3Int a, int32_t d) {
        return {math::WrapMul(a.x, d), math::WrapMul(a.y, d), math::WrapMul(a.z, d)};
    }
    friend constexpr Vector3Int operator*(int32_t d, Vector3Int a) { return a * d; }
    friend constexpr Vector3Int operator/(Vector3Int a, int32_t d) {
        // Truncates towards zero, so -7 / 2 is -3, not the -4 that flooring would give. d must not
        // be zero.
        return {Div(a.x, d), Div(a.y, d), Div(a.z, d)};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) {
        return {math::WrapNeg(a.x), math::WrapNeg(a.y), math::WrapNeg(a.z)};
    }
    constexpr Vector3Int& operator+=(Vector3Int o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(Vector3Int o) { return *this = *this - o; }
    constexpr Vector3Int& operator*=(int32_t d) { return *this = *this * d; }
    friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
    // The defaulted comparison follows the declaration order of the fields, so reordering x, y and
    // z would change how sorted containers iterate.
    friend constexpr auto operator<=>(Vector3Int, Vector3Int) = default;

    static float Distance(Vector3Int a, Vector3Int b) {
        // Converting before subtracting avoids overflow: 2000000000 and -2000000000 lie 4000000000
        // apart.
        double dx = static_cast<double>(a.x) - b.x;
        double dy = static_cast<double>(a.y) - b.y;
        double dz = static_cast<double>(a.z) - b.z;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return a * b; }
    // Flooring keeps cells uniform across zero: -0.5 falls in cell -1, where a plain cast would
    // put it in 0 together with 0.5.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

private:
    // The lowest int32_t divided by -1 has no int32_t result and would be undefined, so that
    // divisor takes the wrapping negation.
    static constexpr int32_t Div(int32_t a, int32_t d) { return d == -1 ? math::WrapNeg(a) : a / d; }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine

// Must be visible before the first unordered container keyed by Vector3Int is instantiated.
template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(engine::Vector3Int v) const noexcept {
        // x fills the upper half and y the lower. The casts through uint32_t prevent sign
        // extension; otherwise a y of -1 would set the upper bits too and wipe out x.
        uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) | static_cast<uint32_t>(v.y);
        // Spreads z over the whole word; with z = 0 the packed x and y stay as they are.
        k ^= static_cast<uint64_t>(static_cast<uint32_t>(v.z)) * 0x9e3779b97f4a7c15ULL;
        // The shifts and odd multipliers carry high bits down into the low ones, which hash tables
        // often use to pick a bucket. These steps are reversible, so cells sharing a z never
        // collide in the 64-bit value.
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }
};
