#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// Integer arithmetic as the game was written against it: the original runtime's int arithmetic
// wraps silently, but signed overflow is undefined in C++. Wrap* reproduces the wrap without UB,
// Checked* reports an overflow to the caller, Saturating* pins at the type's limits (for
// balances and counters that must never turn negative by wrapping).
namespace engine::math {

template <typename T>
concept WrapInt = std::same_as<T, int32_t> || std::same_as<T, int64_t>;

template <WrapInt T>
constexpr T WrapAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

template <WrapInt T>
constexpr T WrapSub(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}

template <WrapInt T>
constexpr T WrapMul(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}

// WrapNeg(INT_MIN) is INT_MIN, as in two's complement.
template <WrapInt T>
constexpr T WrapNeg(T a) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(U{0} - static_cast<U>(a));
}

template <WrapInt T>
constexpr std::optional<T> CheckedAdd(T a, T b) {
    T r{};
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

template <WrapInt T>
constexpr std::optional<T> CheckedSub(T a, T b) {
    T r{};
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}

template <WrapInt T>
constexpr std::optional<T> CheckedMul(T a, T b) {
    T r{};
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

template <WrapInt T>
constexpr std::optional<T> CheckedNeg(T a) {
    if (a == std::numeric_limits<T>::min()) return std::nullopt;
    return static_cast<T>(-a);
}

template <WrapInt T>
constexpr T SaturatingAdd(T a, T b) {
    T r{};
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <WrapInt T>
constexpr T SaturatingSub(T a, T b) {
    T r{};
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <WrapInt T>
constexpr T SaturatingMul(T a, T b) {
    T r{};
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return ((a < 0) != (b < 0)) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

constexpr int32_t ClampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Float or double to int32 without UB: truncates toward zero, saturates out of range and
// gives 0 for NaN (what ARM64 phones do in hardware for the original runtime's casts).
template <std::floating_point F>
constexpr int32_t SaturatingCastToInt32(F v) {
    if (v != v) return 0;
    if (v >= F(2147483648.0)) return std::numeric_limits<int32_t>::max();
    if (v <= F(-2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

template <std::floating_point F>
constexpr int64_t SaturatingCastToInt64(F v) {
    if (v != v) return 0;
    if (v >= F(9223372036854775808.0)) return std::numeric_limits<int64_t>::max();
    if (v <= F(-9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

}  // namespace engine::math
