/*
 * Provides exact integer 2D coordinates for use as grid cells and container keys. Arithmetic goes
 * through the wrapping helpers in math, while the length and distance functions widen to double
 * before they multiply or subtract. Conversion to Vector2 is implicit, but the way back is
 * explicit through FloorToInt, CeilToInt or RoundToInt, so the caller has to choose the rounding.
 * Equality, ordering and the hash all depend on exactly x and y, which keeps them consistent with
 * each other.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/MathUtil.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

namespace engine {

// Integer cell or pixel coordinate. Arithmetic wraps like the original's int arithmetic (no UB);
// == is exact, < orders by x then y, and std::hash makes it a map key.
struct Vector2Int {
    // The defaulted comparison follows declaration order, so swapping x and y would change how
    // sorted containers order cells.
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    constexpr int32_t& operator[](int i) { return i == 0 ? x : y; }
    constexpr int32_t operator[](int i) const { return i == 0 ? x : y; }
    constexpr void Set(int32_t newX, int32_t newY) {
        x = newX;
        y = newY;
    }

    // Computed in double so that far-apart cells do not overflow.
    float magnitude() const {
        // For (50000, 50000) the sum of squares is 5,000,000,000, too large for int32_t but exact
        // in double.
        return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    }
    // Wraps for long vectors: (50000, 0) gives -1794967296 instead of 2500000000. Results are
    // exact while both components stay within -32767..32767; use magnitude beyond that.
    constexpr int32_t sqrMagnitude() const { return math::WrapAdd(math::WrapMul(x, x), math::WrapMul(y, y)); }
    constexpr void Scale(Vector2Int s) {
        x = math::WrapMul(x, s.x);
        y = math::WrapMul(y, s.y);
    }
    constexpr void Clamp(Vector2Int min, Vector2Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    // float holds every integer only up to 16777216 in size, so larger coordinates may be rounded:
    // 16777217 becomes 16777216.
    constexpr operator Vector2() const {  // NOLINT: implicit, as the engine's
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {math::WrapAdd(a.x, b.x), math::WrapAdd(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {math::WrapSub(a.x, b.x), math::WrapSub(a.y, b.y)};
    }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) {
        return {math::WrapMul(a.x, b.x), math::WrapMul(a.y, b.y)};
    }
    friend constexpr Vector2Int operator*(Vector2Int a, int32_t d) {
        return {math::WrapMul(a.x, d), math::WrapMul(a.y, d)};
    }
    friend constexpr Vector2Int operator*(int32_t d, Vector2Int a) { return a * d; }
    // Truncates toward zero; division by zero is the caller's fault, as in the original.
    friend constexpr Vector2Int operator/(Vector2Int a, int32_t d) { return {Div(a.x, d), Div(a.y, d)}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {math::WrapNeg(a.x), math::WrapNeg(a.y)}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr Vector2Int& operator*=(int32_t d) { return *this = *this * d; }
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
    friend constexpr auto operator<=>(Vector2Int, Vector2Int) = default;

    static float Distance(Vector2Int a, Vector2Int b) {
        // One operand is widened before the subtraction, so 2000000000 minus -2000000000 yields
        // 4000000000 instead of overflowing.
        double dx = static_cast<double>(a.x) - b.x;
        double dy = static_cast<double>(a.y) - b.y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return a * b; }
    // Flooring suits mapping a position to its cell: -0.5 belongs to cell -1, whereas truncation
    // would merge it with cell 0.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

private:
    // INT_MIN / -1 overflows; the wrapped answer is INT_MIN.
    static constexpr int32_t Div(int32_t a, int32_t d) { return d == -1 ? math::WrapNeg(a) : a / d; }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine

// Lets Vector2Int key the unordered containers. Equal cells hash equally because == is exact,
// unlike the approximate == of Vector2.
template <>
struct std::hash<engine::Vector2Int> {
    // The packing is lossless: x fills the upper 32 bits and y the lower. y passes through
    // uint32_t first because sign extension of a negative value would overwrite the x half; (1,
    // -1) packs to 0x00000001FFFFFFFF.
    size_t operator()(engine::Vector2Int v) const noexcept {
        // Pack both words and mix, so that neighbouring cells spread over the buckets.
        uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) | static_cast<uint32_t>(v.y);
        // Multiplication carries bits only upwards, so each shift folds the high half, where x
        // sits, back into the low bits. Every step is reversible (both multipliers are odd), so
        // with a 64-bit size_t distinct cells get distinct hashes.
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }
};
