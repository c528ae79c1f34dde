/*
 * Supplies the out-of-line half of the float and integer helpers. Angle functions reduce a
 * difference to its shortest signed form first, then hand plain numbers to the linear ones, so
 * their results may lie outside 0 to 360. Repeat is the base of that wrapping and of PingPong.
 * Nothing is stored here; SmoothDamp keeps its velocity in the caller's variable.
 */
#include "engine/base/Mathf.h"

#include <algorithm>

#include "engine/base/MathUtil.h"

namespace engine {

int32_t Mathf::Abs(int32_t v) { return v < 0 ? math::WrapNeg(v) : v; }

float Mathf::Min(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    // Seeding from the first element keeps an all-positive list from yielding 0; subspan(1) needs
    // the empty check above.
    float m = values[0];
    for (float v : values.subspan(1)) m = Min(m, v);
    return m;
}

float Mathf::Max(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float m = values[0];
    for (float v : values.subspan(1)) m = Max(m, v);
    return m;
}

int32_t Mathf::Min(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    return *std::min_element(values.begin(), values.end());
}

int32_t Mathf::Max(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    return *std::max_element(values.begin(), values.end());
}

// nearbyint uses the current rounding mode, which is round-to-nearest-even unless someone
// changed it; the engine never does.
float Mathf::Round(float f) { return std::nearbyint(f); }

// Rounding comes before the cast because the cast truncates toward zero: -0.5 must floor to -1,
// not 0.
int32_t Mathf::FloorToInt(float f) { return math::SaturatingCastToInt32(std::floor(f)); }
int32_t Mathf::CeilToInt(float f) { return math::SaturatingCastToInt32(std::ceil(f)); }
int32_t Mathf::RoundToInt(float f) { return math::SaturatingCastToInt32(std::nearbyint(f)); }

// From 350 to 10 the raw difference -340 repeats to 20, so t = 0.5 gives 360 and t = 1 gives 370,
// not 10.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float deltaAngle = DeltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it. Otherwise 350 toward 10 with a
    // step of 5 aims at 370 and gives 355.
    if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
    return MoveTowards(current, current + deltaAngle, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    // Floor makes negative input wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding that strays just past either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 in the doubled period and folds back to 3 - 1 = 2.
    return length - Abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;

    // Limits the distance the spring feels, and so its speed: maxSpeed 10 with smoothTime 0.5 caps
    // it at 5. The target moves to match, which is why originalTo was saved for the overshoot
    // test.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Prevent overshooting. The published formula divides by deltaTime here, which turns the
    // velocity into NaN on a paused frame (deltaTime 0) once current has reached target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude; the Epsilon floor lets 0 equal 0 under the
    // strict comparison.
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

int32_t Mathf::NextPowerOfTwo(int32_t value) {
    if (value <= 0) return 0;
    // Subtracting 1 first keeps exact powers unchanged. For 5, 4 (100b) smears to 7 (111b), and
    // adding 1 gives 8.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int32_t>(v + 1u);
}

int32_t Mathf::ClosestPowerOfTwo(int32_t value) {
    if (value <= 0) return 0;
    int64_t next = static_cast<uint32_t>(NextPowerOfTwo(value));  // up to 2^31 without wrapping
    int64_t prev = next >> 1;
    // For 6 both gaps are 2, so the strict test picks 8; for 5 the gaps are 1 and 3, giving 4.
    int64_t result = (value - prev < next - value) ? prev : next;
    // 2^31 has no int form; 2^30 is the closest power an int can hold.
    return result > (int64_t{1} << 30) ? (1 << 30) : static_cast<int32_t>(result);
}

}  // namespace engine
