/*
 * Compares the engine's float easing functions with reference formulas computed in double. Each
 * case pairs an ease with its formula and, where needed, an overshoot; one parameterised test
 * evaluates both at the same five points and also checks the two ends more strictly. A separate
 * test covers progress outside the range from 0 to 1, including NaN. An ease added to the engine
 * is covered only once it has a case in the list.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace engine::tween {
namespace {

// The closed forms, written out independently of the engine's code (the usual published set).
constexpr double kPi = 3.14159265358979323846;
// The overshoot of the Back eases. The cubic term uses c1 + 1 so that the curve still ends at 1:
// c3 - c1 = 1. The in-out form takes the enlarged c2, about 2.595, because each half covers only
// half the range.
constexpr double c1 = 1.70158;
constexpr double c2 = c1 * 1.525;
constexpr double c3 = c1 + 1.0;
// These set the period of the Elastic waves. With 10 * x inside the sine, c4 gives one full wave
// per 0.3 of progress; with 20 * x, c5 gives one per 0.225.
constexpr double c4 = 2.0 * kPi / 3.0;
constexpr double c5 = 2.0 * kPi / 4.5;

double Bounce(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    auto at = [&](double shift, double lift) { return n1 * (x - shift / d1) * (x - shift / d1) + lift; };
    if (x < 2 / d1) return at(1.5, 0.75);
    if (x < 2.5 / d1) return at(2.25, 0.9375);
    return at(2.625, 0.984375);
}

struct EaseCase {
    Ease ease;
    std::string name;
    std::function<double(double)> closedForm;
    // A negative value asks for the engine's default overshoot, which the Back cases expect to
    // equal c1. Zero is a real setting, so it could not serve as the marker.
    float overshoot = -1.0f;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EaseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseClosedFormTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseClosedFormTest, MatchesItsClosedFormAtEndsQuartersAndMidpoint) {
    const EaseCase& c = GetParam();
    // These points are exact in binary, so the cast to float changes nothing and the tolerance
    // covers the easing arithmetic alone.
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const float got = EvaluateEase(c.ease, static_cast<float>(x), c.overshoot);
        EXPECT_NEAR(got, c.closedForm(x), 2e-5) << c.name << " at " << x;
    }
    // The start has to be exactly 0, so a tween's first value is its starting value with no drift;
    // at the end a tiny rounding error is accepted.
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f, c.overshoot), 0.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0f, c.overshoot), 1.0f, 1e-6);
}

// The generated test names come from the name field, not from the ease, which is what lets InBack
// appear twice.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseClosedFormTest,
    ::testing::Values(
        EaseCase{Ease::Linear, "Linear", [](double x) { return x; }},
        EaseCase{Ease::InSine, "InSine", [](double x) { return 1 - std::cos(x * kPi / 2); }},
        EaseCase{Ease::OutSine, "OutSine", [](double x) { return std::sin(x * kPi / 2); }},
        EaseCase{Ease::InOutSine, "InOutSine", [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
        EaseCase{Ease::InQuad, "InQuad", [](double x) { return x * x; }},
        EaseCase{Ease::OutQuad, "OutQuad", [](double x) { return 1 - (1 - x) * (1 - x); }},
        EaseCase{Ease::InOutQuad, "InOutQuad",
                 [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
        EaseCase{Ease::InCubic, "InCubic", [](double x) { return x * x * x; }},
        EaseCase{Ease::OutCubic, "OutCubic", [](double x) { return 1 - std::pow(1 - x, 3); }},
        EaseCase{Ease::InOutCubic, "InOutCubic",
                 [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
        EaseCase{Ease::InQuart, "InQuart", [](double x) { return std::pow(x, 4); }},
        EaseCase{Ease::OutQuart, "OutQuart", [](double x) { return 1 - std::pow(1 - x, 4); }},
        EaseCase{Ease::InOutQuart, "InOutQuart",
                 [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
        EaseCase{Ease::InQuint, "InQuint", [](double x) { return std::pow(x, 5); }},
        EaseCase{Ease::OutQuint, "OutQuint", [](double x) { return 1 - std::pow(1 - x, 5); }},
        EaseCase{Ease::InOutQuint, "InOutQuint",
                 [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
        EaseCase{Ease::InExpo, "InExpo", [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
        EaseCase{Ease::OutExpo, "OutExpo", [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
        EaseCase{Ease::InOutExpo, "InOutExpo",
                 [](double x) {
                     // The powers never reach the ends by themselves: at x = 0 the formula would
                     // give 2^-10 / 2, about 0.0005.
                     if (x == 0 || x == 1) return x;
                     return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
                 }},
        EaseCase{Ease::InCirc, "InCirc", [](double x) { return 1 - std::sqrt(1 - x * x); }},
        EaseCase{Ease::OutCirc, "OutCirc", [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
        EaseCase{Ease::InOutCirc, "InOutCirc",
                 [](double x) {
                     // The halves meet at 0.5: at x = 0.5 the second root is sqrt(1 - 1) = 0,
                     // leaving 1 / 2.
                     return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                                    : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
                 }},
        EaseCase{Ease::InBack, "InBack", [](double x) { return c3 * x * x * x - c1 * x * x; }},
        EaseCase{Ease::OutBack, "OutBack",
                 [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
        EaseCase{Ease::InOutBack, "InOutBack",
                 [](double x) {
                     // At x = 0.5 the second half has 2x - 2 = -1, so it gives (-(c2 + 1) + c2 +
                     // 2) / 2 = 0.5 whatever the overshoot is.
                     return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                                    : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
                 }},
        // No overshoot at all is a plain cubic.
        EaseCase{Ease::InBack, "InBackWithoutOvershoot", [](double x) { return x * x * x; }, 0.0f},
        EaseCase{Ease::InElastic, "InElastic",
                 [](double x) {
                     // The guard matters at 0, where the wave still has a height of about -0.0005;
                     // at 1 the formula gives 1 by itself.
                     if (x == 0 || x == 1) return x;
                     return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
                 }},
        EaseCase{Ease::OutElastic, "OutElastic",
                 [](double x) {
                     if (x == 0 || x == 1) return x;
                     // Here it is the other end that needs the guard: at x = 1 the fading wave
                     // still adds about 0.0005.
                     return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
                 }},
        EaseCase{Ease::InOutElastic, "InOutElastic",
                 [](double x) {
                     if (x == 0 || x == 1) return x;
                     // At the midpoint the power is 1 and the sine is -1, so the second half gives
                     // -1 / 2 + 1 = 0.5.
                     return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                                    : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
                 }},
        EaseCase{Ease::InBounce, "InBounce", [](double x) { return 1 - Bounce(1 - x); }},
        EaseCase{Ease::OutBounce, "OutBounce", [](double x) { return Bounce(x); }},
        EaseCase{Ease::InOutBounce, "InOutBounce",
                 [](double x) { return x < 0.5 ? (1 - Bounce(1 - 2 * x)) / 2 : (1 + Bounce(2 * x - 1)) / 2; }}),
    [](const auto& info) { return info.param.name; });

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
    // OutBack and InElastic are steep or swinging near these ends, so a missing clamp would show
    // as a value far from 0 or 1.
    EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_NEAR(EvaluateEase(Ease::InElastic, 1.5f), 1.0f, 1e-6);
    // NaN fails every ordered comparison and can slip through a clamp; it must count as the start,
    // or it would spread into whatever is being animated.
    EXPECT_EQ(EvaluateEase(Ease::InQuad, std::nanf("")), 0.0f);
}

}  // namespace
}  // namespace engine::tween
