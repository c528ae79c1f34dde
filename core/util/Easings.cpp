/*
 * Computes easing curves as plain functions of t and finds them by a combined family and mode
 * value. Both GetValue overloads search the one map from Functions and then call the function
 * found; they differ in what they do when nothing is found. The Compute functions keep no state
 * and can be called directly. The InOut forms double t and use one formula below 1 and another
 * from there on, with the halves meeting at 0.5.
 */
#include "core/util/Easings.h"

#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"

namespace QTR_Framework {

namespace {

using engine::Mathf;

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = 2.5949094f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period, 0.3 / 4. It puts the sine at -1 where t - phase equals -0.075, which is
// what makes the elastic curves meet their end values; change it together with the period.
constexpr float kElasticPhase = 0.075f;
constexpr float kTwoPi = 2.0f * Mathf::PI;

}  // namespace

const std::unordered_map<Easings::All, Easings::Function>& Easings::Functions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Clerp and Punch have no entry.
    static const std::unordered_map<All, Function> functions{
        {All::Linear, &ComputeLinear},
        {All::Quadratic, &ComputeQuadratic},
        {All::Spring, &ComputeSpring},
        {All::EaseInQuad, &ComputeEaseInQuad},
        {All::EaseOutQuad, &ComputeEaseOutQuad},
        {All::EaseInOutQuad, &ComputeEaseInOutQuad},
        {All::EaseInCubic, &ComputeEaseInCubic},
        {All::EaseOutCubic, &ComputeEaseOutCubic},
        {All::EaseInOutCubic, &ComputeEaseInOutCubic},
        {All::EaseInQuart, &ComputeEaseInQuart},
        {All::EaseOutQuart, &ComputeEaseOutQuart},
        {All::EaseInOutQuart, &ComputeEaseInOutQuart},
        {All::EaseInQuint, &ComputeEaseInQuint},
        {All::EaseOutQuint, &ComputeEaseOutQuint},
        {All::EaseInOutQuint, &ComputeEaseInOutQuint},
        {All::EaseInSine, &ComputeEaseInSine},
        {All::EaseOutSine, &ComputeEaseOutSine},
        {All::EaseInOutSine, &ComputeEaseInOutSine},
        {All::EaseInExpo, &ComputeEaseInExpo},
        {All::EaseOutExpo, &ComputeEaseOutExpo},
        {All::EaseInOutExpo, &ComputeEaseInOutExpo},
        {All::EaseInCirc, &ComputeEaseInCirc},
        {All::EaseOutCirc, &ComputeEaseOutCirc},
        {All::EaseInOutCirc, &ComputeEaseInOutCirc},
        {All::EaseInBounce, &ComputeEaseInBounce},
        {All::EaseOutBounce, &ComputeEaseOutBounce},
        {All::EaseInOutBounce, &ComputeEaseInOutBounce},
        {All::EaseInBack, &ComputeEaseInBack},
        {All::EaseOutBack, &ComputeEaseOutBack},
        {All::EaseInOutBack, &ComputeEaseInOutBack},
        {All::EaseInElastic, &ComputeEaseInElastic},
        {All::EaseOutElastic, &ComputeEaseOutElastic},
        {All::EaseInOutElastic, &ComputeEaseInOutElastic},
    };
    return functions;
}

float Easings::GetValue(Mode mode, Type type, float time) {
    // The family and mode bits do not overlap, so OR builds the member's value: In (4) with Quad
    // (16384) gives 16388, EaseInQuad. Linear, Quadratic and Spring exist only with Basic, so In
    // with Linear gives 1028 and is not found.
    const auto combined = static_cast<All>(static_cast<int32_t>(mode) | static_cast<int32_t>(type));
    const auto& functions = Functions();
    const auto it = functions.find(combined);
    return it != functions.end() ? it->second(time) : -1.0f;
}

float Easings::GetValue(All ease, float time) {
    const auto& functions = Functions();
    const auto it = functions.find(ease);
    if (it == functions.end()) {
        throw engine::KeyNotFoundException("The given key '" + std::to_string(static_cast<int32_t>(ease)) +
                                           "' was not present in the dictionary.");
    }
    return it->second(time);
}

float Easings::ComputeLinear(float t) { return Mathf::Clamp01(t); }

float Easings::ComputeQuadratic(float t) { return 4.0f * t - 4.0f * t * t; }

float Easings::ComputeClerp(float t) { return t; }

float Easings::ComputeSpring(float t) {
    // The clamp also keeps 1 - u from going negative, for which a power of 2.2 has no real result.
    // At u = 1 that power is 0, the wobble vanishes and the curve ends at 1.
    const float u = Mathf::Clamp01(t);
    return (u + Mathf::Sin(u * Mathf::PI * (0.2f + 2.5f * u * u * u)) * Mathf::Pow(1.0f - u, 2.2f)) *
           (1.0f + 1.2f * (1.0f - u));
}

float Easings::ComputeEaseInQuad(float t) { return t * t; }

float Easings::ComputeEaseOutQuad(float t) { return -t * (t - 2.0f); }

float Easings::ComputeEaseInOutQuad(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t;
    // Shifts by 1, not by 2 as the higher powers do, because this half is written as t * (t - 2).
    // For an input of 0.75, t becomes 0.5 and the result is 0.875.
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}

float Easings::ComputeEaseInCubic(float t) { return t * t * t; }

float Easings::ComputeEaseOutCubic(float t) {
    // Moves the input to run from -1 to 0, so the flat part of the cube falls at the end: 0.5
    // gives -0.125 + 1 = 0.875.
    t -= 1.0f;
    return t * t * t + 1.0f;
}

float Easings::ComputeEaseInOutCubic(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}

float Easings::ComputeEaseInQuart(float t) { return t * t * t * t; }

float Easings::ComputeEaseOutQuart(float t) {
    t -= 1.0f;
    // An even power loses the sign of the shifted t, so the result is negated; the cubic and
    // quintic forms need no such flip.
    return -(t * t * t * t - 1.0f);
}

float Easings::ComputeEaseInOutQuart(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    t -= 2.0f;
    return -0.5f * (t * t * t * t - 2.0f);
}

float Easings::ComputeEaseInQuint(float t) { return t * t * t * t * t; }

float Easings::ComputeEaseOutQuint(float t) {
    t -= 1.0f;
    return t * t * t * t * t + 1.0f;
}

float Easings::ComputeEaseInOutQuint(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t * t * t + 2.0f);
}

float Easings::ComputeEaseInSine(float t) { return -Mathf::Cos(t * (Mathf::PI / 2.0f)) + 1.0f; }

float Easings::ComputeEaseOutSine(float t) { return Mathf::Sin(t * (Mathf::PI / 2.0f)); }

float Easings::ComputeEaseInOutSine(float t) { return -0.5f * (Mathf::Cos(Mathf::PI * t) - 1.0f); }

float Easings::ComputeEaseInExpo(float t) { return Mathf::Pow(2.0f, 10.0f * (t - 1.0f)); }

float Easings::ComputeEaseOutExpo(float t) { return -Mathf::Pow(2.0f, -10.0f * t) + 1.0f; }

float Easings::ComputeEaseInOutExpo(float t) {
    t *= 2.0f;
    // The halves join at 0.5, but the ends are slightly off: about 0.0005 at t = 0 and 0.9995 at t
    // = 1.
    if (t < 1.0f) return 0.5f * Mathf::Pow(2.0f, 10.0f * (t - 1.0f));
    t -= 1.0f;
    return 0.5f * (-Mathf::Pow(2.0f, -10.0f * t) + 2.0f);
}

float Easings::ComputeEaseInCirc(float t) { return -(Mathf::Sqrt(1.0f - t * t) - 1.0f); }

float Easings::ComputeEaseOutCirc(float t) {
    t -= 1.0f;
    return Mathf::Sqrt(1.0f - t * t);
}

float Easings::ComputeEaseInOutCirc(float t) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (Mathf::Sqrt(1.0f - t * t) - 1.0f);
    t -= 2.0f;
    return 0.5f * (Mathf::Sqrt(1.0f - t * t) + 1.0f);
}

float Easings::ComputeEaseOutBounce(float t) {
    // 7.5625 is 2.75 squared, so this first arc reaches 1 exactly at t = 1 / 2.75.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        // Centres the arc on its lowest point. At either edge t is 0.5 / 2.75 away, which adds
        // 0.25 to 0.75 and gives 1, so neighbouring arcs join without a jump. The next two arcs
        // work alike with 0.0625 + 0.9375 and 0.015625 + 0.984375; new constants must keep these
        // sums at 1.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned round in both time and value: out(0.5) is 0.765625, so in(0.5) is 0.234375.
float Easings::ComputeEaseInBounce(float t) { return 1.0f - ComputeEaseOutBounce(1.0f - t); }

float Easings::ComputeEaseInOutBounce(float t) {
    if (t < 0.5f) return ComputeEaseInBounce(t * 2.0f) * 0.5f;
    return ComputeEaseOutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float Easings::ComputeEaseInBack(float t) {
    const float s = kBackOvershoot;
    // The bracket is negative until t reaches s / (s + 1), about 0.63, so the curve dips below 0
    // before it rises to 1.
    return t * t * ((s + 1.0f) * t - s);
}

float Easings::ComputeEaseOutBack(float t) {
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float Easings::ComputeEaseInOutBack(float t) {
    // Both halves need the same s; each is the Back formula at half height, run over half the
    // time.
    const float s = kBackInOutOvershoot;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float Easings::ComputeEaseInElastic(float t) {
    // The formula alone would give about -0.0005 here, so the start is pinned. The test is exact:
    // a t merely close to 0 still goes through the formula.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    t -= 1.0f;
    return -(Mathf::Pow(2.0f, 10.0f * t) * Mathf::Sin((t - kElasticPhase) * kTwoPi / kElasticPeriod));
}

float Easings::ComputeEaseOutElastic(float t) {
    if (t == 0.0f) return 0.0f;
    // Pins the end, where the fading wave would still leave about 1.0005.
    if (t == 1.0f) return 1.0f;
    return Mathf::Pow(2.0f, -10.0f * t) * Mathf::Sin((t - kElasticPhase) * kTwoPi / kElasticPeriod) + 1.0f;
}

float Easings::ComputeEaseInOutElastic(float t) {
    if (t == 0.0f) return 0.0f;
    t *= 2.0f;
    // t is already doubled, so 2 stands for an input of 1.
    if (t == 2.0f) return 1.0f;
    if (t < 1.0f) {
        t -= 1.0f;
        return -0.5f *
               (Mathf::Pow(2.0f, 10.0f * t) * Mathf::Sin((t - kElasticPhase) * kTwoPi / kElasticPeriod));
    }
    // At the midpoint t is now 0 and the sine is -1, giving -0.5 + 1 = 0.5, the value the first
    // half ends on.
    t -= 1.0f;
    return Mathf::Pow(2.0f, -10.0f * t) * Mathf::Sin((t - kElasticPhase) * kTwoPi / kElasticPeriod) * 0.5f +
           1.0f;
}

float Easings::ComputePunch(float amplitude, float t) {
    // The end needs pinning because the wave has faded to about a thousandth of the amplitude
    // there, not to 0.
    if (t == 0.0f || t == 1.0f) return 0.0f;
    // No phase shift here, so the wave starts from 0 and swings to both sides of it. At t = 0.075
    // the sine is 1 and the result is about 0.59 times the amplitude.
    return amplitude * Mathf::Pow(2.0f, -10.0f * t) * Mathf::Sin(t * kTwoPi / kElasticPeriod);
}

}  // namespace QTR_Framework
