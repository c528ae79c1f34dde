/*
 * Checks a time span stored as a signed 64-bit count of ticks, ten million to the second. Text
 * goes both ways through the constant, general and custom formats, and the tables pair tick counts
 * with the expected text. Malformed text and values out of range raise different exceptions, while
 * the Try forms answer false and set the result to zero. Factories, components and arithmetic are
 * covered at the limits too, where overflow must throw and not wrap.
 */
#include "engine/base/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

// The smallest step, shown in text as the seventh decimal of a second.
constexpr int64_t kTick = 1;
constexpr int64_t kSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kMinute = TimeSpan::TicksPerMinute;
constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kDay = TimeSpan::TicksPerDay;

// 1 day, 2 hours, 3 minutes, 4.5 seconds.
constexpr int64_t kSpan = kDay + 2 * kHour + 3 * kMinute + 4 * kSecond + kSecond / 2;

TEST(TimeSpanText, ConstantFormatBothWays) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // The two limits differ in their last digit, 5807 against 5808. The minimum has no positive
    // counterpart in 64 bits, so its text must be made and read without simply negating it.
    for (const Case& c : {
             Case{0, "00:00:00"},
             Case{kSpan, "1.02:03:04.5000000"},
             Case{-kSpan, "-1.02:03:04.5000000"},
             Case{kTick, "00:00:00.0000001"},
             Case{-kTick, "-00:00:00.0000001"},
             Case{23 * kHour + 59 * kMinute + 59 * kSecond, "23:59:59"},
             Case{40 * kDay, "40.00:00:00"},
             Case{INT64_MAX, "10675199.02:48:05.4775807"},
             Case{INT64_MIN, "-10675199.02:48:05.4775808"},
         }) {
        SCOPED_TRACE(c.text);
        TimeSpan span(c.ticks);
        EXPECT_EQ(span.ToString(), c.text);
        EXPECT_EQ(span.ToString("c"), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text), span);
        EXPECT_EQ(TimeSpan::ParseExact(c.text, "c"), span);
    }
}

// The short form drops zero days and trailing zeros of the fraction and does not pad the hours.
// The long form keeps the days and all seven decimals. Both put a colon after the days where the
// constant form has a point.
TEST(TimeSpanText, GeneralShortAndLongForms) {
    struct Case {
        int64_t ticks;
        const char* g;
        const char* G;
    };
    for (const Case& c : {
             Case{0, "0:00:00", "0:00:00:00.0000000"},
             Case{kSpan, "1:2:03:04.5", "1:02:03:04.5000000"},
             Case{-kSpan, "-1:2:03:04.5", "-1:02:03:04.5000000"},
             Case{3 * kHour + kTick, "3:00:00.0000001", "0:03:00:00.0000001"},
         }) {
        SCOPED_TRACE(c.g);
        TimeSpan span(c.ticks);
        EXPECT_EQ(span.ToString("g"), c.g);
        EXPECT_EQ(span.ToString("G"), c.G);
        EXPECT_EQ(TimeSpan::ParseExact(c.G, "G"), span);
    }
}

TEST(TimeSpanText, CustomFormatsAreUnsignedAndNeedEscapedLiterals) {
    struct Case {
        int64_t ticks;
        const char* format;
        const char* text;
    };
    // In a custom format a percent sign lets one letter stand alone, repeated letters set the
    // number of digits ("dddd" gives 0001), and literals need a backslash or quotes. In "'it''s'"
    // two quoted runs simply meet, so no quote is printed.
    for (const Case& c : {
             Case{kSpan, "hh\\:mm\\:ss", "02:03:04"},
             Case{-kSpan, "hh\\:mm\\:ss", "02:03:04"},  // no sign in custom formats
             Case{kSpan, "d\\.hh\\:mm\\:ss\\.fff", "1.02:03:04.500"},
             Case{kSpan, "dddd' days 'h' h'", "0001 days 2 h"},
             Case{kSpan, "\"min \"m", "min 3"},
             Case{kSpan, "%d", "1"},
             Case{kSpan, "%s", "4"},
             Case{kSpan, "ss\\.FFF", "04.5"},
             Case{4 * kSecond, "ss\\.FFF", "04."},  // unlike dates, the point stays
             Case{kSpan, "ss\\.ff", "04.50"},
             Case{kSpan, "'it''s'", "its"},
             Case{kSpan, "'a\\'b'", "a'b"},
         }) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TimeSpan(c.ticks).ToString(c.format), c.text);
    }
    // These fail for a literal that is not escaped, too many repeats of a letter, an unknown
    // letter, an unclosed quote, or an escape or percent sign with nothing valid after it.
    for (const char* bad :
         {"hh:mm", "hhh", "fffffffff", "ddddddddd", "x", "'open", "\\", "%", "%%", "hh mm"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TimeSpan(kSpan).ToString(bad), FormatException);
    }
}

TEST(TimeSpanParse, AcceptedForms) {
    struct Case {
        const char* text;
        int64_t ticks;
    };
    // The number of parts decides their meaning: "5" is five days, "02:03" is hours and minutes,
    // and a third part adds seconds. Days come in front, followed by a point or, when all four
    // parts are given, by a colon. White space around the text is skipped.
    for (const Case& c : {
             Case{"5", 5 * kDay},
             Case{"-5", -5 * kDay},
             Case{"02:03", 2 * kHour + 3 * kMinute},
             Case{"2:3", 2 * kHour + 3 * kMinute},
             Case{"-02:03", -(2 * kHour + 3 * kMinute)},
             Case{"1.02:03", kDay + 2 * kHour + 3 * kMinute},
             Case{"1.02:03:04", kDay + 2 * kHour + 3 * kMinute + 4 * kSecond},
             Case{"1:02:03:04", kDay + 2 * kHour + 3 * kMinute + 4 * kSecond},
             Case{"1:02:03:04.5", kSpan},
             Case{"00:00:01.5", kSecond + kSecond / 2},
             Case{"00:00:00.0000001", 1},
             Case{"  01:00:00\t", kHour},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text).Ticks(), c.ticks);
    }
}

TEST(TimeSpanParse, FailuresThrowOrAnswerFalseWithZero) {
    for (const char* text :
         {"", "   ", "abc", "1:", ":30", "1.5", "01:02:03:04:05", "1:-2", "1:02 x", "--1", "1.02"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TimeSpan::Parse(text), FormatException);
        // Starting from 42 shows that a failed parse really writes zero and does not just leave
        // the variable alone.
        TimeSpan result(42);
        EXPECT_FALSE(TimeSpan::TryParse(text, result));
        EXPECT_EQ(result, TimeSpan::Zero);
    }
    // Well-formed but out of range.
    for (const char* text :
         {"24:00", "00:60", "00:00:60", "00:00:00.12345678", "10675200", "10675199.02:48:05.4775808"}) {
        SCOPED_TRACE(text);
        // Parts are not carried over: "24:00" does not become one day. An eighth decimal and a
        // total one tick above the maximum also count as overflow, not as bad format.
        EXPECT_THROW(TimeSpan::Parse(text), OverflowException);
        TimeSpan result(42);
        EXPECT_FALSE(TimeSpan::TryParse(text, result));
        EXPECT_EQ(result, TimeSpan::Zero);
    }
}

TEST(TimeSpanParse, ExactCustomFormats) {
    EXPECT_EQ(TimeSpan::ParseExact("02:03:04", "hh\\:mm\\:ss"), TimeSpan(2, 3, 4));
    // The general parser refuses "1.02", but an exact format says what the two digits are.
    EXPECT_EQ(TimeSpan::ParseExact("1.02", "d\\.hh"), TimeSpan(1, 2, 0, 0));
    EXPECT_EQ(TimeSpan::ParseExact("7", "%d"), TimeSpan(7, 0, 0, 0));
    EXPECT_EQ(TimeSpan::ParseExact("04.5", "ss\\.FFF"), TimeSpan::FromMilliseconds(4500));
    EXPECT_EQ(TimeSpan::ParseExact("m 3", "'m 'm"), TimeSpan(0, 3, 0));

    TimeSpan result(42);
    EXPECT_FALSE(TimeSpan::TryParseExact("2:03:04", "hh\\:mm\\:ss", result));  // hh needs two digits
    EXPECT_EQ(result, TimeSpan::Zero);
    // Exact parsing does not skip the trailing space, which Parse would accept.
    EXPECT_FALSE(TimeSpan::TryParseExact("02:03:04 ", "hh\\:mm\\:ss", result));
    // A faulty format string also answers false here, whereas ParseExact throws for one.
    EXPECT_FALSE(TimeSpan::TryParseExact("02:03", "hh:mm", result));  // bad format string
    EXPECT_THROW(TimeSpan::ParseExact("25", "hh"), OverflowException);
    EXPECT_THROW(TimeSpan::ParseExact("1", "x"), FormatException);
}

TEST(TimeSpanFactories, RoundToTheMillisecond) {
    // 1.0005 seconds is 1000.5 milliseconds and rounds up to 1001; 1000.4 rounds down to 1000.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 1001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004).Ticks(), 1000 * TimeSpan::TicksPerMillisecond);
    // A negative half rounds away from zero, to -1 millisecond.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromDays(1.5), TimeSpan(36, 0, 0));
    EXPECT_EQ(TimeSpan::FromHours(-2.25), -TimeSpan(2, 15, 0));
    EXPECT_EQ(TimeSpan::FromMinutes(90), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan::FromTicks(7).Ticks(), 7);

    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e10), OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(std::numeric_limits<double>::infinity()), OverflowException);
    // The constructors report a total that is too large as a bad argument, while the factories
    // above throw OverflowException.
    EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan(INT32_MAX, INT32_MAX, INT32_MAX), ArgumentOutOfRangeException);
    // This many seconds is about 2.1e16 ticks, which fits in 64 bits but would overflow if
    // multiplied in 32.
    EXPECT_EQ(TimeSpan(0, 0, 0, INT32_MAX, 0).Ticks(), int64_t(INT32_MAX) * kSecond);
}

TEST(TimeSpanComponents, NegativeSpansHaveNegativeComponents) {
    TimeSpan span(-kSpan);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -500);
    // 24 + 2 hours, plus 184.5 seconds / 3600 = 0.05125.
    EXPECT_DOUBLE_EQ(span.TotalHours(), -26.05125);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), -93784.5);
    // Hours are not limited to 24 in the constructor: 90 / 24 = 3.75.
    EXPECT_DOUBLE_EQ(TimeSpan(90, 0, 0).TotalDays(), 3.75);
}

TEST(TimeSpanArithmetic, OverflowThrowsInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan(1, 0, 0) + TimeSpan(0, 30, 0), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan(1, 0, 0) - TimeSpan(2, 0, 0), -TimeSpan(1, 0, 0));
    EXPECT_EQ((-TimeSpan(5)).Duration(), TimeSpan(5));
    EXPECT_LT(-TimeSpan(1), TimeSpan::Zero);

    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    // Negating the minimum would need one tick more than the maximum, so both this and Duration
    // throw.
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
    TimeSpan s = TimeSpan::MaxValue;
    EXPECT_THROW(s += TimeSpan(1), OverflowException);
    EXPECT_EQ(s, TimeSpan::MaxValue);  // untouched after the failed add
}

TEST(TimeSpanArithmetic, ScalingAndRatio) {
    EXPECT_EQ(TimeSpan(1, 0, 0) * 1.5, TimeSpan(1, 30, 0));
    EXPECT_EQ(2.0 * TimeSpan(0, 0, 3), TimeSpan(0, 0, 6));
    EXPECT_EQ(TimeSpan(3) / 2.0, TimeSpan(2));  // half a tick rounds to even
    EXPECT_DOUBLE_EQ(TimeSpan(3, 0, 0) / TimeSpan(1, 0, 0), 3.0);
    EXPECT_THROW(TimeSpan::MaxValue * 2.0, OverflowException);
    // Dividing by zero counts as overflow, but a factor that is not a number is a bad argument.
    EXPECT_THROW(TimeSpan(1) / 0.0, OverflowException);
    EXPECT_THROW(TimeSpan(1) * std::nan(""), ArgumentException);
}

}  // namespace
}  // namespace engine
