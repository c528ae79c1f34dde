/*
 * Tests two tables of easing curves, each with its own enum, against one shared list of expected
 * values. Every row of the list is sampled through the value getter and the function lookup of
 * both tables, then compared between them outside the range 0 to 1. The remaining tests cover what
 * the rows cannot: the number of members, the lookup by mode and family, invalid members,
 * clamping, and the punch curve, which takes an amplitude as well as a time.
 */
#include "core/util/EasingCurves.h"
#include "core/util/Easings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/base/Exceptions.h"

using QTR_Framework::EasingCurves;
using QTR_Framework::Easings;

namespace {

// One curve under both of its enum names. The name also becomes the suffix of the test case, so it
// must be unique and made of letters, digits or underscores.
struct Curve {
    const char* name;
    Easings::All ease;
    EasingCurves::List listed;
    // At t = 0, 0.2, 0.5, 0.8 and 1, from the closed forms (with the framework's constants and
    // its Expo ends, which are not 0 and 1).
    std::array<double, 5> expected;
};

void PrintTo(const Curve& c, std::ostream* os) { *os << c.name; }

// Runs parallel to Curve::expected: the value at position i belongs to the time at position i, so
// a change here means recomputing every row.
constexpr std::array<float, 5> kTimes{0.0f, 0.2f, 0.5f, 0.8f, 1.0f};

// The In and Out rows of a family mirror each other, as Out(t) = 1 - In(1 - t), which helps when
// checking a row by hand: EaseInQuad at 0.8 is 0.64, so EaseOutQuad at 0.2 is 0.36. Quadratic is
// the hump 4t(1 - t), giving 0.64 at both 0.2 and 0.8. EaseInExpo is 2^(10(t - 1)), so it starts
// at 2^-10 = 0.0009765625 and not at 0. The tiny start of EaseOutBack is a rounding remainder, far
// below the tolerance.
const Curve kCurves[] = {
    {"Linear", Easings::All::Linear, EasingCurves::List::Linear, {0, 0.2, 0.5, 0.8, 1}},
    {"Quadratic", Easings::All::Quadratic, EasingCurves::List::Quadratic, {0, 0.64, 1, 0.64, 0}},
    {"Spring", Easings::All::Spring, EasingCurves::List::Spring, {0, 0.557299926, 1.0510158, 0.972357631, 1}},
    {"EaseInQuad", Easings::All::EaseInQuad, EasingCurves::List::EaseInQuad, {0, 0.04, 0.25, 0.64, 1}},
    {"EaseOutQuad", Easings::All::EaseOutQuad, EasingCurves::List::EaseOutQuad, {0, 0.36, 0.75, 0.96, 1}},
    {"EaseInOutQuad",
     Easings::All::EaseInOutQuad,
     EasingCurves::List::EaseInOutQuad,
     {0, 0.08, 0.5, 0.92, 1}},
    {"EaseInCubic", Easings::All::EaseInCubic, EasingCurves::List::EaseInCubic, {0, 0.008, 0.125, 0.512, 1}},
    {"EaseOutCubic",
     Easings::All::EaseOutCubic,
     EasingCurves::List::EaseOutCubic,
     {0, 0.488, 0.875, 0.992, 1}},
    {"EaseInOutCubic",
     Easings::All::EaseInOutCubic,
     EasingCurves::List::EaseInOutCubic,
     {0, 0.032, 0.5, 0.968, 1}},
    {"EaseInQuart",
     Easings::All::EaseInQuart,
     EasingCurves::List::EaseInQuart,
     {0, 0.0016, 0.0625, 0.4096, 1}},
    {"EaseOutQuart",
     Easings::All::EaseOutQuart,
     EasingCurves::List::EaseOutQuart,
     {0, 0.5904, 0.9375, 0.9984, 1}},
    {"EaseInOutQuart",
     Easings::All::EaseInOutQuart,
     EasingCurves::List::EaseInOutQuart,
     {0, 0.0128, 0.5, 0.9872, 1}},
    {"EaseInQuint",
     Easings::All::EaseInQuint,
     EasingCurves::List::EaseInQuint,
     {0, 0.00032, 0.03125, 0.32768, 1}},
    {"EaseOutQuint",
     Easings::All::EaseOutQuint,
     EasingCurves::List::EaseOutQuint,
     {0, 0.67232, 0.96875, 0.99968, 1}},
    {"EaseInOutQuint",
     Easings::All::EaseInOutQuint,
     EasingCurves::List::EaseInOutQuint,
     {0, 0.00512, 0.5, 0.99488, 1}},
    {"EaseInSine",
     Easings::All::EaseInSine,
     EasingCurves::List::EaseInSine,
     {0, 0.0489434837, 0.292893219, 0.690983006, 1}},
    {"EaseOutSine",
     Easings::All::EaseOutSine,
     EasingCurves::List::EaseOutSine,
     {0, 0.309016994, 0.707106781, 0.951056516, 1}},
    {"EaseInOutSine",
     Easings::All::EaseInOutSine,
     EasingCurves::List::EaseInOutSine,
     {0, 0.0954915028, 0.5, 0.904508497, 1}},
    {"EaseInExpo",
     Easings::All::EaseInExpo,
     EasingCurves::List::EaseInExpo,
     {0.0009765625, 0.00390625, 0.03125, 0.25, 1}},
    {"EaseOutExpo",
     Easings::All::EaseOutExpo,
     EasingCurves::List::EaseOutExpo,
     {0, 0.75, 0.96875, 0.99609375, 0.999023438}},
    {"EaseInOutExpo",
     Easings::All::EaseInOutExpo,
     EasingCurves::List::EaseInOutExpo,
     {0.00048828125, 0.0078125, 0.5, 0.9921875, 0.999511719}},
    {"EaseInCirc",
     Easings::All::EaseInCirc,
     EasingCurves::List::EaseInCirc,
     {0, 0.0202041029, 0.133974596, 0.4, 1}},
    {"EaseOutCirc",
     Easings::All::EaseOutCirc,
     EasingCurves::List::EaseOutCirc,
     {0, 0.6, 0.866025404, 0.979795897, 1}},
    {"EaseInOutCirc",
     Easings::All::EaseInOutCirc,
     EasingCurves::List::EaseInOutCirc,
     {0, 0.0417424305, 0.5, 0.958257569, 1}},
    {"EaseInBounce",
     Easings::All::EaseInBounce,
     EasingCurves::List::EaseInBounce,
     {0, 0.06, 0.234375, 0.6975, 1}},
    {"EaseOutBounce",
     Easings::All::EaseOutBounce,
     EasingCurves::List::EaseOutBounce,
     {0, 0.3025, 0.765625, 0.94, 1}},
    {"EaseInOutBounce",
     Easings::All::EaseInOutBounce,
     EasingCurves::List::EaseInOutBounce,
     {0, 0.11375, 0.5, 0.88625, 1}},
    {"EaseInBack",
     Easings::All::EaseInBack,
     EasingCurves::List::EaseInBack,
     {0, -0.04645056, -0.0876975, 0.29419776, 1}},
    {"EaseOutBack",
     Easings::All::EaseOutBack,
     EasingCurves::List::EaseOutBack,
     {2.22044605e-16, 0.70580224, 1.0876975, 1.04645056, 1}},
    {"EaseInOutBack",
     Easings::All::EaseInOutBack,
     EasingCurves::List::EaseInOutBack,
     {0, -0.0925556512, 0.5, 1.09255565, 1}},
    {"EaseInElastic",
     Easings::All::EaseInElastic,
     EasingCurves::List::EaseInElastic,
     {0, -0.001953125, -0.015625, -0.125, 1}},
    {"EaseOutElastic",
     Easings::All::EaseOutElastic,
     EasingCurves::List::EaseOutElastic,
     {0, 1.125, 1.015625, 1.00195312, 1}},
    {"EaseInOutElastic",
     Easings::All::EaseInOutElastic,
     EasingCurves::List::EaseInOutElastic,
     {0, 0.0078125, 0.5, 0.9921875, 1}},
};

class EasingsCurveTest : public ::testing::TestWithParam<Curve> {};

// The expected values are doubles and the curves work in float, so these comparisons need a
// tolerance. The value getter and the stored function are both called because either could be
// wired to the wrong curve.
TEST_P(EasingsCurveTest, MatchesClosedFormInBothTables) {
    const Curve& c = GetParam();
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        const float t = kTimes[i];
        EXPECT_NEAR(Easings::GetValue(c.ease, t), c.expected[i], 1e-5) << "t = " << t;
        EXPECT_NEAR(Easings::Functions().at(c.ease)(t), c.expected[i], 1e-5) << "t = " << t;
        EXPECT_NEAR(EasingCurves::GetEaseValue(c.listed, t), c.expected[i], 1e-5) << "t = " << t;
        // An assertion and not an expectation, since the next line calls the pointer and would
        // crash on null.
        ASSERT_NE(EasingCurves::GetEaseFunc(c.listed), nullptr);
        EXPECT_NEAR(EasingCurves::GetEaseFunc(c.listed)(t), c.expected[i], 1e-5) << "t = " << t;
    }
    // Off the nominal range both tables still agree exactly, whatever each curve does there.
    for (float t : {-0.5f, 1.5f}) {
        const float a = Easings::GetValue(c.ease, t);
        const float b = EasingCurves::GetEaseValue(c.listed, t);
        // NaN never equals itself, so it needs its own branch. The closed form of EaseInCirc, 1 -
        // sqrt(1 - t^2), gives NaN at 1.5, where the root is taken of -1.25.
        if (std::isnan(a)) {
            EXPECT_TRUE(std::isnan(b)) << "t = " << t;
        } else {
            EXPECT_EQ(a, b) << "t = " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EasingsCurveTest, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EasingsTest, TableHoldsExactlyTheValidCombinations) {
    EXPECT_EQ(Easings::Functions().size(), 33u);
    // Three single curves plus ten families in In, Out and InOut form make 33. With equal counts,
    // and each row looked up in the table above, a curve added to the table without a row here is
    // noticed.
    EXPECT_EQ(std::size(kCurves), 33u);
}

TEST(EasingsTest, GetValueByModeAndFamily) {
    EXPECT_FLOAT_EQ(Easings::GetValue(Easings::Mode::Basic, Easings::Type::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Easings::GetValue(Easings::Mode::In, Easings::Type::Quad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Easings::GetValue(Easings::Mode::InOut, Easings::Type::Elastic, 1.0f), 1.0f);
    // Combinations that are not members answer -1.
    EXPECT_EQ(Easings::GetValue(Easings::Mode::Basic, Easings::Type::Quad, 0.5f), -1.0f);
    // Linear exists only under Basic, just as Quad exists only with a direction, so neither
    // swapped pair names a curve.
    EXPECT_EQ(Easings::GetValue(Easings::Mode::In, Easings::Type::Linear, 0.5f), -1.0f);
    EXPECT_EQ(Easings::GetValue(Easings::Mode::Everything, Easings::Type::Quad, 0.5f), -1.0f);
    EXPECT_EQ(Easings::GetValue(Easings::Mode::Nothing, Easings::Type::Nothing, 0.5f), -1.0f);
}

TEST(EasingsTest, GetValueOfANonMemberThrows) {
    // The overload that takes a complete member throws for an unknown value, whereas the one
    // taking mode and family answers -1.
    EXPECT_THROW(Easings::GetValue(static_cast<Easings::All>(16386), 0.5f), engine::KeyNotFoundException);
}

TEST(EasingsTest, OnlyLinearAndSpringClampOutsideTheRange) {
    EXPECT_EQ(Easings::ComputeLinear(-0.5f), 0.0f);
    EXPECT_EQ(Easings::ComputeLinear(1.5f), 1.0f);
    EXPECT_EQ(Easings::ComputeSpring(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Easings::ComputeSpring(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Easings::ComputeEaseInQuad(2.0f), 4.0f);
    // The hump goes on below zero past its end: 4 * 1.5 * (1 - 1.5) = -3.
    EXPECT_FLOAT_EQ(Easings::ComputeQuadratic(1.5f), -3.0f);
    // Despite its name, this curve returns its input unchanged at both tested points outside the
    // range.
    EXPECT_FLOAT_EQ(EasingCurves::ComputeClerp(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(EasingCurves::GetEaseValue(EasingCurves::List::Clerp, -0.25f), -0.25f);
}

TEST(EasingsTest, PunchIsZeroAtBothEnds) {
    EXPECT_EQ(Easings::ComputePunch(2.0f, 0.0f), 0.0f);
    // The formula alone would leave 2 * 2^-10 * sin(2pi / 0.3), about 0.0017, at the end. The
    // exact comparison therefore demands that the end point be handled separately.
    EXPECT_EQ(Easings::ComputePunch(2.0f, 1.0f), 0.0f);
    // 2 * 2^-1 * sin(0.1 * 2pi / 0.3)
    EXPECT_NEAR(Easings::ComputePunch(2.0f, 0.1f), 0.8660254, 1e-5);
    EXPECT_EQ(EasingCurves::ComputePunch(2.0f, 0.1f), Easings::ComputePunch(2.0f, 0.1f));
}

}  // namespace
