/*
 * Turns a tween's progress into an eased value with one switch over the ease kinds. EvaluateEase
 * first clamps t, then reads its shared parameter in two ways, as overshoot for the back eases and
 * as amplitude for the elastic ones, and only then picks a formula. The in-out eases play an in
 * shape over the first half and an out shape over the second, each at half height, meeting at 0.5.
 * No state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own low point and lifted so that
// neighbours meet at 1. The first reaches 7.5625 / 2.75² = 1 at t = 1/2.75; the second has
// half-width 0.5/2.75, so it rises 0.25 above its floor of 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic, with an amplitude of at least 1 and the phase shift that makes it start at
// rest: s = period / 2pi * asin(1 / amplitude).
float ElasticIn(float t, float amplitude, float period) {
    // The ends are returned exactly: at t = 0 the formula can leave a remainder of up to amplitude
    // / 1024.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // asin needs an amplitude of at least 1, and the period must not be 0; EvaluateEase ensures
    // both. Amplitude 1 with period 0.3 gives s = 0.3 / 4 = 0.075.
    float s = period / kTwoPi * std::asin(1.0f / amplitude);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float ElasticOut(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / kTwoPi * std::asin(1.0f / amplitude);
    // At t = 0 the sine equals -1 / amplitude, so the sum starts at 0 and then swings around 1
    // with a shrinking width.
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float ElasticInOut(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / kTwoPi * std::asin(1.0f / amplitude);
    // Maps progress to -1..1, so the sign tells which half is playing.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * (amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    // The default of -1 gives overshoot 1.70158 and amplitude 1. An explicit 0 is kept as an
    // overshoot, which turns InBack into a plain cubic.
    const float s = overshootOrAmplitude < 0.0f ? kDefaultOvershoot : overshootOrAmplitude;
    const float amplitude = overshootOrAmplitude < 1.0f ? 1.0f : overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            // Maps the second half to -1..0, as the other in-out powers do. For t = 0.75 this
            // gives -0.5, and the result is 1 - 0.125 = 0.875.
            t = 2.0f * t - 2.0f;
            return 1.0f - 0.5f * t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            if (t < 0.5f) return 4.0f * t * t * t;
            t = 2.0f * t - 2.0f;
            return 0.5f * t * t * t + 1.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            // Shifted t is negative or zero, so an even power must be subtracted from 1, while the
            // odd powers of cubic and quint are added.
            return 1.0f - t * t * t * t;
        case Ease::InOutQuart:
            if (t < 0.5f) return 8.0f * t * t * t * t;
            t = 2.0f * t - 2.0f;
            return 1.0f - 0.5f * t * t * t * t;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            t = 2.0f * t - 2.0f;
            return 0.5f * t * t * t * t * t + 1.0f;
        case Ease::InExpo:
            // Without the exact test the ease would start at 2^-10, about 0.001, instead of 0.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            t = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic:
            return ElasticIn(t, amplitude, period > 0.0f ? period : 0.3f);
        case Ease::OutElastic:
            return ElasticOut(t, amplitude, period > 0.0f ? period : 0.3f);
        case Ease::InOutElastic:
            return ElasticInOut(t, amplitude, period > 0.0f ? period : 0.45f);
        case Ease::InBack:
            // Dips below zero before rising: with the default overshoot, t = 0.5 gives about
            // -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        case Ease::InOutBack: {
            // Half height would also halve the dip; the larger overshoot makes up for it, keeping
            // the default at about 0.1 beyond either end.
            const float s2 = s * 1.525f;
            if (t < 0.5f) {
                t *= 2.0f;
                return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
            }
            t = 2.0f * t - 2.0f;
            return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
        }
        case Ease::InBounce:
            // OutBounce turned around in both time and value.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

}  // namespace engine::tween
