#pragma once

#include <cstdint>
#include <unordered_map>

// The framework's easing table, addressed by curve family plus mode; the framework's tween engine
// reads it. These are Penner's equations normalised to start 0, change 1, duration 1, with the
// framework's own additions (Quadratic, Spring, Punch) and its own constants. Apart from Linear
// and Spring, nothing clamps t: outside [0, 1] each formula extrapolates.
namespace QTR_Framework {

class Easings {
public:
    // Curve families, as bit flags.
    enum class Type : int32_t {
        Nothing = 0,
        Linear = 1024,
        Quadratic = 2048,
        Spring = 8192,
        Quad = 16384,
        Cubic = 32768,
        Quart = 65536,
        Quint = 131072,
        Sine = 262144,
        Expo = 524288,
        Circ = 1048576,
        Bounce = 2097152,
        Back = 4194304,
        Elastic = 8388608,
        Everything = 16772096,
    };

    enum class Mode : int32_t {
        Nothing = 0,
        Basic = 2,
        In = 4,
        Out = 8,
        InOut = 16,
        Everything = 30,
    };

    // The valid family + mode combinations.
    enum class All : int32_t {
        Linear = 1026,
        Quadratic = 2050,
        Spring = 8194,
        EaseInQuad = 16388,
        EaseOutQuad = 16392,
        EaseInOutQuad = 16400,
        EaseInCubic = 32772,
        EaseOutCubic = 32776,
        EaseInOutCubic = 32784,
        EaseInQuart = 65540,
        EaseOutQuart = 65544,
        EaseInOutQuart = 65552,
        EaseInQuint = 131076,
        EaseOutQuint = 131080,
        EaseInOutQuint = 131088,
        EaseInSine = 262148,
        EaseOutSine = 262152,
        EaseInOutSine = 262160,
        EaseInExpo = 524292,
        EaseOutExpo = 524296,
        EaseInOutExpo = 524304,
        EaseInCirc = 1048580,
        EaseOutCirc = 1048584,
        EaseInOutCirc = 1048592,
        EaseInBounce = 2097156,
        EaseOutBounce = 2097160,
        EaseInOutBounce = 2097168,
        EaseInBack = 4194308,
        EaseOutBack = 4194312,
        EaseInOutBack = 4194320,
        EaseInElastic = 8388612,
        EaseOutElastic = 8388616,
        EaseInOutElastic = 8388624,
    };

    using Function = float (*)(float);

    // Every member of All with its function.
    static const std::unordered_map<All, Function>& Functions();

    // -1 when mode | type is not a member of All.
    static float GetValue(Mode mode, Type type, float time);
    // Throws engine::KeyNotFoundException when ease is not a member of All.
    static float GetValue(All ease, float time);

    static float ComputeLinear(float t);     // t clamped to [0, 1]
    static float ComputeQuadratic(float t);  // 4t - 4t^2: up to 1 at 0.5 and back to 0
    static float ComputeClerp(float t);      // t, unclamped
    static float ComputeSpring(float t);
    static float ComputeEaseInQuad(float t);
    static float ComputeEaseOutQuad(float t);
    static float ComputeEaseInOutQuad(float t);
    static float ComputeEaseInCubic(float t);
    static float ComputeEaseOutCubic(float t);
    static float ComputeEaseInOutCubic(float t);
    static float ComputeEaseInQuart(float t);
    static float ComputeEaseOutQuart(float t);
    static float ComputeEaseInOutQuart(float t);
    static float ComputeEaseInQuint(float t);
    static float ComputeEaseOutQuint(float t);
    static float ComputeEaseInOutQuint(float t);
    static float ComputeEaseInSine(float t);
    static float ComputeEaseOutSine(float t);
    static float ComputeEaseInOutSine(float t);
    // No special cases at the ends: in(0) is 2^-10, out(1) is 1 - 2^-10.
    static float ComputeEaseInExpo(float t);
    static float ComputeEaseOutExpo(float t);
    static float ComputeEaseInOutExpo(float t);
    static float ComputeEaseInCirc(float t);
    static float ComputeEaseOutCirc(float t);
    static float ComputeEaseInOutCirc(float t);
    static float ComputeEaseInBounce(float t);
    static float ComputeEaseOutBounce(float t);
    static float ComputeEaseInOutBounce(float t);
    // Overshoot 1.70158, and 2.5949094 in the in-out form.
    static float ComputeEaseInBack(float t);
    static float ComputeEaseOutBack(float t);
    static float ComputeEaseInOutBack(float t);
    // Period 0.3 and phase 0.075 in all three forms.
    static float ComputeEaseInElastic(float t);
    static float ComputeEaseOutElastic(float t);
    static float ComputeEaseInOutElastic(float t);
    // 0 at both ends; not part of the table.
    static float ComputePunch(float amplitude, float t);
};

}  // namespace QTR_Framework
