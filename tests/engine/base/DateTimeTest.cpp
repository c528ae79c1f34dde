/*
 * Pins down how DateTime formats, parses, computes, converts between zones and serializes. Results
 * depend on two pieces of shared state, the current culture and the fake SystemClock with its
 * fixed UTC offset, so the fixture resets and sets them around each test. Most tests walk a table
 * of cases and name the running case with SCOPED_TRACE. Equality between DateTime values ignores
 * the kind, so tests that care about the kind check it separately. Many cases share kSample, whose
 * seven fraction digits expose any loss of ticks.
 */
#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Culture.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/SystemClock.h"

namespace engine {
namespace {

// The patterns the save store installs for every saved date.
Culture SaveStoreCulture() {
    // Starts from a copy of the invariant culture, so everything but these three patterns keeps
    // its invariant value. Seven fraction digits resolve single ticks, which lets a printed date
    // be parsed back without loss.
    Culture c = Culture::Invariant();
    c.shortDatePattern = "yyyy-MM-dd";
    c.longTimePattern = "HH:mm:ss.fffffff";
    c.fullDateTimePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";
    return c;
}

// 5 March 2024 14:07:09.1234567, a Tuesday.
const DateTime kSample = DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1234567);

// Gives each test the invariant culture and a fixed moment. Expected values elsewhere rely on that
// moment: a text without a date parses as 15 June 2024, and local times are two hours ahead of
// UTC, even for dates in March, because the fake offset does not vary with the date.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        // 2024-06-15 10:00 UTC, 12:00 local.
        SystemClock::SetFake(DateTime(2024, 6, 15, 10, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

// Formats each value and, where the row allows it, parses the text back with the same format.
TEST_F(DateTimeTest, CustomFormatsBothWays) {
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
        bool parses;  // trimmed fractions and names-only formats do not read back to the same moment
    };
    const DateTime midnight(2024, 3, 5);
    for (const Case& c : {
             // Rows worth knowing: "hh" counts 1 to 12, so 14:07 prints as 02:07 PM and midnight
             // as 12:00 AM. Fractions are cut, not rounded. "%d" gives the day number because a
             // lone "d" selects a standard format. In 'it''s' the two quoted runs simply join,
             // giving "its". "FFF" drops trailing zeros and, when nothing is left, the point
             // before it.
             Case{kSample, "yyyy-MM-dd HH:mm:ss.fffffff", "2024-03-05 14:07:09.1234567", true},
             Case{DateTime::MinValue, "yyyy-MM-dd HH:mm:ss.fffffff", "0001-01-01 00:00:00.0000000", true},
             Case{DateTime::MaxValue, "yyyy-MM-dd HH:mm:ss.fffffff", "9999-12-31 23:59:59.9999999", true},
             Case{DateTime(2024, 3, 5, 14, 7, 0), "dd/MM/yyyy hh:mm tt", "05/03/2024 02:07 PM", true},
             Case{midnight, "dd/MM/yyyy hh:mm tt", "05/03/2024 12:00 AM", true},
             Case{DateTime(2024, 3, 5, 12, 30, 0), "h:mm t", "12:30 P", false},
             Case{DateTime(2024, 3, 5, 14, 7, 9), "yyyy/MM/dd HH:mm:ss", "2024/03/05 14:07:09", true},
             Case{DateTime(2024, 3, 5, 14, 7, 0), "yyyy-MM-dd HH:mm", "2024-03-05 14:07", true},
             Case{DateTime(2024, 3, 5, 14, 7, 9), "H:m:s d/M/y", "14:7:9 5/3/24", true},
             Case{midnight, "ddd, d MMM yy", "Tue, 5 Mar 24", true},
             Case{midnight, "dddd d MMMM yyyy", "Tuesday 5 March 2024", true},
             Case{DateTime(1999, 12, 31), "yy", "99", false},
             Case{DateTime(5, 1, 1), "yyyy yyyyy y", "0005 00005 5", false},
             Case{midnight, "%d", "5", false},
             Case{midnight, "%M", "3", false},
             Case{midnight, "'Day' d \\d \"x\\\"y\" 'it''s'", "Day 5 d x\"y its", false},
             Case{kSample, "HH:mm:ss.FFF", "14:07:09.123", false},
             Case{DateTime(2024, 3, 5, 14, 7, 9), "yyyy-MM-dd HH:mm:ss.FFF", "2024-03-05 14:07:09",
                  true},  // no dangling point
             Case{kSample, "ss.ff", "09.12", false},
             Case{midnight, "yyyy-MM-dd g", "2024-03-05 A.D.", true},
         }) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.value.ToString(c.format), c.text);
        if (c.parses) {
            DateTime parsed;
            // Stops the test on failure, since comparing an unparsed value below would add only
            // noise.
            ASSERT_TRUE(DateTime::TryParseExact(c.text, c.format, parsed));
            EXPECT_EQ(parsed, c.value);
            // The formats that are read back carry no zone, so the result must not claim to be UTC
            // or local; the equality check above would not notice.
            EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
        }
    }
}

TEST_F(DateTimeTest, StandardFormatsUnderTheInvariantCulture) {
    struct Case {
        const char* format;
        const char* text;
    };
    // A single letter selects a whole pattern. "f" and "g" end in the short time, "F" and "G" in
    // the long one. "u" and "r" print Z and GMT without shifting the clock time: kSample's
    // 14:07:09 stays 14:07:09. "o" adds no suffix here because kSample's kind is Unspecified.
    for (const Case& c : {
             Case{"d", "03/05/2024"},
             Case{"D", "Tuesday, 05 March 2024"},
             Case{"f", "Tuesday, 05 March 2024 14:07"},
             Case{"F", "Tuesday, 05 March 2024 14:07:09"},
             Case{"g", "03/05/2024 14:07"},
             Case{"G", "03/05/2024 14:07:09"},
             Case{"M", "March 05"},
             Case{"y", "2024 March"},
             Case{"t", "14:07"},
             Case{"T", "14:07:09"},
             Case{"s", "2024-03-05T14:07:09"},
             Case{"u", "2024-03-05 14:07:09Z"},
             Case{"o", "2024-03-05T14:07:09.1234567"},
             Case{"O", "2024-03-05T14:07:09.1234567"},
             Case{"r", "Tue, 05 Mar 2024 14:07:09 GMT"},
         }) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(kSample.ToString(c.format), c.text);
    }
    // SpecifyKind changes the label and leaves the ticks alone, so the three "o" texts differ only
    // in their suffix: none, Z, or the clock's offset.
    EXPECT_EQ(DateTime::SpecifyKind(kSample, DateTimeKind::Utc).ToString("o"),
              "2024-03-05T14:07:09.1234567Z");
    EXPECT_EQ(DateTime::SpecifyKind(kSample, DateTimeKind::Local).ToString("o"),
              "2024-03-05T14:07:09.1234567+02:00");
    // "U" is the full pattern in UTC: the local 14:07 is 12:07 UTC at +02:00.
    EXPECT_EQ(DateTime::SpecifyKind(kSample, DateTimeKind::Local).ToString("U"),
              "Tuesday, 05 March 2024 12:07:09");
}

TEST_F(DateTimeTest, ZoneSpecifiersFollowTheKind) {
    // A negative offset with a half hour shows both the sign and the minutes, which a whole-hour
    // zone would hide.
    SystemClock::SetFake(DateTime(2024, 6, 15, DateTimeKind::Utc), -TimeSpan(3, 30, 0));
    DateTime local = DateTime::SpecifyKind(kSample, DateTimeKind::Local);
    // "z" and "zz" give the hours alone, without and with padding, so the 30 minutes appear only
    // in "zzz" and "K".
    EXPECT_EQ(local.ToString("z|zz|zzz|K"), "-3|-03|-03:30|-03:30");
    // For an Unspecified kind "zzz" still prints the device's offset, while "K" prints nothing.
    EXPECT_EQ(kSample.ToString("zzz|K"), "-03:30|");
    // A UTC moment has no offset, whatever the device's zone.
    EXPECT_EQ(DateTime::SpecifyKind(kSample, DateTimeKind::Utc).ToString("zzz|K"), "+00:00|Z");
}

TEST_F(DateTimeTest, GeneralFormatFollowsTheCurrentCulture) {
    EXPECT_EQ(kSample.ToString(), "03/05/2024 14:07:09");
    // The invariant general pattern stops at whole seconds, so the text carries no fraction and
    // the expected value has none either.
    EXPECT_EQ(DateTime::Parse("03/05/2024 14:07:09"), DateTime(2024, 3, 5, 14, 7, 9));

    // From here the same calls, with no culture argument, must follow the newly installed
    // patterns.
    Culture::SetCurrent(SaveStoreCulture());
    EXPECT_EQ(kSample.ToString(), "2024-03-05 14:07:09.1234567");
    EXPECT_EQ(kSample.ToString("F"), "2024-03-05T14:07:09.1234567");
    // The extremes are included because MaxValue ends in .9999999: rounding up during parsing
    // would push it out of range. 29 February covers the leap day.
    for (DateTime value : {kSample, DateTime::MinValue, DateTime::MaxValue, DateTime(2024, 2, 29)}) {
        SCOPED_TRACE(value.ToString());
        EXPECT_EQ(DateTime::Parse(value.ToString()), value);
        EXPECT_EQ(DateTime::ParseExact(value.ToString(), "G"), value);
        EXPECT_EQ(DateTime::Parse(value.ToString("F")), value);
    }
    // The game reads an absent snapshot time by formatting the minimum date and parsing it back.
    EXPECT_EQ(DateTime::Parse(DateTime::MinValue.ToString()), DateTime::MinValue);
}

TEST_F(DateTimeTest, CultureSeparatorsReplaceColonAndSlash) {
    // This culture is passed as an argument and not installed, so the current culture stays
    // invariant throughout.
    Culture dotted = Culture::Invariant();
    dotted.dateSeparator = ".";
    dotted.timeSeparator = "-";
    // "/" and ":" in a format are placeholders for the culture's separators, hence 05.03.2024 and
    // 14-07. To print a literal slash, quote or escape it as in the next check.
    EXPECT_EQ(kSample.ToString("dd/MM/yyyy HH:mm", dotted), "05.03.2024 14-07");
    EXPECT_EQ(kSample.ToString("dd'/'MM\\/yyyy", dotted), "05/03/2024");  // quoted and escaped stay
    EXPECT_EQ(DateTime::ParseExact("05.03.2024 14-07", "dd/MM/yyyy HH:mm", dotted),
              DateTime(2024, 3, 5, 14, 7, 0));
    // Parsing substitutes the separators too, so a text with plain slashes and colons no longer
    // fits this format.
    EXPECT_THROW(DateTime::ParseExact("05/03/2024 14:07", "dd/MM/yyyy HH:mm", dotted), FormatException);
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    // The century rule decides the hard cases: 1900 divides by 100 but not by 400 and is a common
    // year, while 2000 divides by 400 and is a leap year. Years 1 and 9996 sit near the ends of
    // the supported range.
    for (const Case& c : {Case{2024, true}, Case{2023, false}, Case{2000, true}, Case{1900, false},
                          Case{1, false}, Case{9996, true}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28);
        if (c.leap) {
            DateTime leapDay(c.year, 2, 29);
            // January's 31 days plus 29 make day 60.
            EXPECT_EQ(leapDay.DayOfYear(), 60);
            EXPECT_EQ(leapDay.AddDays(1), DateTime(c.year, 3, 1));
            EXPECT_EQ(DateTime(c.year, 12, 31).DayOfYear(), 366);
        } else {
            // The constructor refuses a 29 February that does not exist instead of rolling over to
            // 1 March.
            EXPECT_THROW(DateTime(c.year, 2, 29), ArgumentOutOfRangeException);
            EXPECT_EQ(DateTime(c.year, 2, 28).AddDays(1), DateTime(c.year, 3, 1));
        }
    }
    EXPECT_EQ(DateTime::DaysInMonth(2024, 4), 30);
    EXPECT_THROW(DateTime::DaysInMonth(2024, 13), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::IsLeapYear(0), ArgumentOutOfRangeException);
    DateTime parsed;
    // The parser applies the same month lengths as the constructor, but reports the bad day by
    // returning false.
    EXPECT_FALSE(DateTime::TryParseExact("2023-02-29", "yyyy-MM-dd", parsed));
    EXPECT_TRUE(DateTime::TryParseExact("2024-02-29", "yyyy-MM-dd", parsed));
}

TEST_F(DateTimeTest, AddMonthsClampsToTheMonthEnd) {
    struct Case {
        DateTime from;
        int months;
        DateTime to;
    };
    // The month is moved first, then the day is cut to that month's length: 31 January plus one
    // month becomes 29 February in 2024 and 28 February in 2023. Going back 29 months from May
    // 2024 is two years and five months, which lands in December 2021, so negative counts must
    // borrow years correctly.
    for (const Case& c : {
             Case{DateTime(2024, 1, 31, 8, 30, 0), 1, DateTime(2024, 2, 29, 8, 30, 0)},  // time of day kept
             Case{DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
             Case{DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
             Case{DateTime(2024, 8, 31), 1, DateTime(2024, 9, 30)},
             Case{DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
             Case{DateTime(2024, 12, 31), 2, DateTime(2025, 2, 28)},
             Case{DateTime(2024, 5, 10), -29, DateTime(2021, 12, 10)},
             Case{DateTime(2024, 5, 10), 0, DateTime(2024, 5, 10)},
         }) {
        SCOPED_TRACE(c.from.ToString() + " + " + std::to_string(c.months));
        EXPECT_EQ(c.from.AddMonths(c.months), c.to);
    }
    // Years clamp like months: 29 February stays put when the target year is a leap year and
    // becomes the 28th otherwise.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    // Arithmetic must carry the kind over to the result.
    EXPECT_EQ(DateTime::SpecifyKind(DateTime(2024, 1, 1), DateTimeKind::Utc).AddMonths(1).Kind(),
              DateTimeKind::Utc);
    EXPECT_THROW(DateTime::MaxValue.AddMonths(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddYears(-1), ArgumentOutOfRangeException);
    // 120001 months is more than 10000 years, so no start date could keep the result within years
    // 1 to 9999.
    EXPECT_THROW(DateTime::MinValue.AddMonths(120001), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, DayOfWeekAcrossCenturies) {
    struct Case {
        DateTime date;
        DayOfWeek day;
    };
    // 1 January 1900 is a Monday and 1 March a Thursday: 59 days later, or eight weeks and three
    // days. Had 1900 been counted as a leap year, March would start on a Friday. The leap days of
    // 1600 and 2000 are both Tuesdays because 400 years span a whole number of weeks. The rows
    // with a late time of day check that it does not spill into the next day.
    for (const Case& c : {
             Case{DateTime(1, 1, 1), DayOfWeek::Monday},
             Case{DateTime(1600, 2, 29), DayOfWeek::Tuesday},
             Case{DateTime(1900, 1, 1), DayOfWeek::Monday},
             Case{DateTime(1900, 3, 1), DayOfWeek::Thursday},
             Case{DateTime(1970, 1, 1), DayOfWeek::Thursday},
             Case{DateTime(2000, 1, 1), DayOfWeek::Saturday},
             Case{DateTime(2000, 2, 29), DayOfWeek::Tuesday},
             Case{DateTime(2024, 3, 5, 23, 59, 59), DayOfWeek::Tuesday},
             Case{DateTime(2100, 1, 1), DayOfWeek::Friday},
             Case{DateTime::MaxValue, DayOfWeek::Friday},
         }) {
        // An explicit pattern keeps the trace readable and independent of the culture.
        SCOPED_TRACE(c.date.ToString("yyyy-MM-dd"));
        EXPECT_EQ(c.date.DayOfWeek(), c.day);
    }
}

TEST_F(DateTimeTest, ComponentsAndRangeChecks) {
    EXPECT_EQ(kSample.Year(), 2024);
    EXPECT_EQ(kSample.Month(), 3);
    EXPECT_EQ(kSample.Day(), 5);
    EXPECT_EQ(kSample.Hour(), 14);
    EXPECT_EQ(kSample.Minute(), 7);
    EXPECT_EQ(kSample.Second(), 9);
    // The ticks below a millisecond are dropped, so .1234567 gives 123.
    EXPECT_EQ(kSample.Millisecond(), 123);
    // 31 days of January, 29 of February and 5 of March make 65.
    EXPECT_EQ(kSample.DayOfYear(), 65);
    EXPECT_EQ(kSample.Date(), DateTime(2024, 3, 5));
    EXPECT_EQ(kSample.TimeOfDay().ToString(), "14:07:09.1234567");
    // A millisecond holds 10000 ticks, so the last moment is 9999 ticks past the final whole
    // millisecond.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
    EXPECT_EQ(DateTime::UnixEpoch, DateTime(1970, 1, 1));

    struct Bad {
        int y, M, d, h, m, s, ms;
    };
    // Each row breaks exactly one field, most by a single step past its limit, so a missing check
    // cannot hide behind another. Hour 24 and second 60 are refused, not carried over.
    for (const Bad& b :
         {Bad{0, 1, 1, 0, 0, 0, 0}, Bad{10000, 1, 1, 0, 0, 0, 0}, Bad{2024, 0, 1, 0, 0, 0, 0},
          Bad{2024, 13, 1, 0, 0, 0, 0}, Bad{2024, 4, 31, 0, 0, 0, 0}, Bad{2024, 1, 0, 0, 0, 0, 0},
          Bad{2024, 1, 1, 24, 0, 0, 0}, Bad{2024, 1, 1, 0, 60, 0, 0}, Bad{2024, 1, 1, 0, 0, 60, 0},
          Bad{2024, 1, 1, 0, 0, 0, 1000}, Bad{2024, 1, 1, -1, 0, 0, 0}}) {
        EXPECT_THROW(DateTime(b.y, b.M, b.d, b.h, b.m, b.s, b.ms), ArgumentOutOfRangeException);
    }
    // The int64_t value selects the constructor that takes ticks, whose valid range runs from 0 to
    // MaxTicks inclusive.
    EXPECT_THROW(DateTime(int64_t{-1}), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, ArithmeticRoundsToMillisecondsAndStaysInRange) {
    const DateTime base(2024, 3, 5, 12, 0, 0);
    // Fractional amounts are rounded to whole milliseconds, halves away from zero: 0.4 ms becomes
    // 0, 0.5 ms becomes 1 and -0.5 ms becomes -1. AddTicks is the exact route for smaller steps.
    EXPECT_EQ(base.AddSeconds(0.0004), base);
    EXPECT_EQ(base.AddSeconds(0.0005), base.AddTicks(TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(base.AddMilliseconds(-0.5), base.AddTicks(-TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(base.AddDays(-0.5), DateTime(2024, 3, 5));
    EXPECT_EQ(base.AddHours(36), DateTime(2024, 3, 7));
    // Minus 721 minutes is twelve hours and one minute, which crosses midnight into 4 March.
    EXPECT_EQ(base.AddMinutes(-12 * 60 - 1), DateTime(2024, 3, 4, 23, 59, 0));
    // With four arguments TimeSpan starts at days, with three at hours, so this adds a day and
    // takes off a second.
    EXPECT_EQ(base + TimeSpan(1, 0, 0, 0) - TimeSpan(0, 0, 1), DateTime(2024, 3, 6, 11, 59, 59));
    EXPECT_EQ(DateTime(2024, 3, 6) - DateTime(2024, 3, 5, 12, 0, 0), TimeSpan(12, 0, 0));
    EXPECT_EQ(DateTime::MinValue - DateTime::MaxValue, TimeSpan(-DateTime::MaxTicks));

    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), ArgumentOutOfRangeException);
    // Adding the most negative span runs off the start of the range, and subtracting it runs off
    // the end. Both must be caught as range errors even though the spans are extreme.
    EXPECT_THROW(DateTime::MinValue + TimeSpan::MinValue, ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue - TimeSpan::MinValue, ArgumentOutOfRangeException);
    // NaN compares false with every number, so a test that merely asks "too small or too large?"
    // would let it through.
    EXPECT_THROW(base.AddDays(std::nan("")), ArgumentOutOfRangeException);
    // A number this large fits no 64-bit integer, so it must be refused before it is converted to
    // ticks.
    EXPECT_THROW(base.AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(base.AddYears(8000), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, ComparisonsIgnoreTheKind) {
    DateTime utc = DateTime::SpecifyKind(kSample, DateTimeKind::Utc);
    DateTime local = DateTime::SpecifyKind(kSample, DateTimeKind::Local);
    // At the fixture's +02:00 these are different instants, two hours apart, yet they compare
    // equal because the ticks are the same. Convert to one kind before comparing real moments.
    EXPECT_EQ(utc, local);
    EXPECT_EQ(DateTime::Compare(utc, local), 0);
    EXPECT_LT(local, utc.AddTicks(1));
    EXPECT_EQ(DateTime::Compare(kSample.AddTicks(1), kSample), 1);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeTest, LocalAndUniversalTimeUseTheClockOffset) {
    SystemClock::SetFake(DateTime(2024, 6, 15, DateTimeKind::Utc), TimeSpan(5, 30, 0));
    DateTime utc(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, DateTime(2024, 3, 5, 17, 30, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // A value already marked Local is not shifted a second time.
    EXPECT_EQ(local.ToLocalTime(), local);
    // Unspecified counts as local one way and as UTC the other.
    DateTime unspecified(2024, 3, 5, 12, 0, 0);
    // Read as local, 12:00 minus 5:30 is 06:30 UTC; read as UTC in the next check, 12:00 plus 5:30
    // is 17:30 local. Calling both conversions on an Unspecified value therefore applies the
    // offset in different directions to the same starting time.
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 3, 5, 6, 30, 0));
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 3, 5, 17, 30, 0));
    // The ends of the range clamp instead of throwing.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
    // Adding 5:30 here would pass the end of year 9999.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
}

TEST_F(DateTimeTest, BinaryRoundTripPerKind) {
    // Offsets on both sides of zero matter for local values at the ends of the range. Local
    // MinValue at +05:30 means an instant before year 1, and local MaxValue at -08:00 one after
    // year 9999, yet both must come back with their ticks unchanged.
    for (TimeSpan offset : {TimeSpan(5, 30, 0), -TimeSpan(8, 0, 0), TimeSpan::Zero}) {
        SystemClock::SetFake(DateTime(2024, 6, 15, DateTimeKind::Utc), offset);
        for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
            for (DateTime value : {kSample, DateTime::MinValue, DateTime::MaxValue}) {
                DateTime v = DateTime::SpecifyKind(value, kind);
                SCOPED_TRACE(::testing::PrintToString(v) + " at " + offset.ToString());
                DateTime back = DateTime::FromBinary(v.ToBinary());
                // Ticks and kind are compared separately because equality would accept a wrong
                // kind.
                EXPECT_EQ(back.Ticks(), v.Ticks());
                EXPECT_EQ(back.Kind(), kind);
            }
        }
    }
    SystemClock::SetFake(DateTime(2024, 6, 15, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    DateTime local = DateTime::SpecifyKind(kSample, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(kSample.ToBinary()).Ticks(), kSample.Ticks());
    // A UTC value is its ticks with a marker bit set above them. MaxTicks is smaller than that
    // bit, so the two never overlap.
    EXPECT_EQ(DateTime::SpecifyKind(kSample, DateTimeKind::Utc).ToBinary(),
              static_cast<int64_t>(0x4000000000000000LL | kSample.Ticks()));
    // A local moment is stored as its instant: read in a zone one hour east, it shows an hour later.
    int64_t stored = local.ToBinary();
    SystemClock::SetFake(DateTime(2024, 6, 15, DateTimeKind::Utc), TimeSpan(3, 0, 0));
    // kSample's 14:07 at +02:00 is 12:07 UTC, which reads as 15:07 at +03:00. The stored number is
    // therefore tied to the instant, not to the clock time shown when it was written.
    EXPECT_EQ(DateTime::FromBinary(stored), local.AddHours(1));
    // Without a kind marker the number is taken as plain ticks, so one past MaxTicks is invalid
    // data.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), ArgumentException);
}

TEST_F(DateTimeTest, ParseAcceptsTheCommonForms) {
    struct Case {
        const char* text;
        DateTime value;
    };
    // Slashed dates that start with the month follow the invariant culture's order, so 3/5/2024 is
    // 5 March, while a leading four-digit year is read year first. Padding zeros, seconds,
    // fractions and surrounding blanks are optional.
    for (const Case& c : {
             Case{"2024-03-05", DateTime(2024, 3, 5)},
             Case{"2024-03-05 14:07:09", DateTime(2024, 3, 5, 14, 7, 9)},
             Case{"2024-03-05 14:07:09.1234567", kSample}, Case{"2024-03-05T14:07:09.1234567", kSample},
             Case{"2024-03-05T14:07", DateTime(2024, 3, 5, 14, 7, 0)},
             Case{"03/05/2024 14:07:09", DateTime(2024, 3, 5, 14, 7, 9)},
             Case{"3/5/2024 2:07:09 PM", DateTime(2024, 3, 5, 14, 7, 9)},
             Case{"03/05/2024", DateTime(2024, 3, 5)},
             Case{"2024/03/05 14:07:09", DateTime(2024, 3, 5, 14, 7, 9)},
             Case{"Tuesday, 05 March 2024 14:07:09", DateTime(2024, 3, 5, 14, 7, 9)},
             Case{"  2024-03-05 14:07  ", DateTime(2024, 3, 5, 14, 7, 0)},
             Case{"14:07:09", DateTime(2024, 6, 15, 14, 7, 9)},  // a time alone is today, local
         }) {
        SCOPED_TRACE(c.text);
        DateTime parsed = DateTime::Parse(c.text);
        EXPECT_EQ(parsed, c.value);
        // None of these texts names a zone, so none may come back as Local or UTC, not even the
        // lone time that borrows today's date.
        EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
    }
}

// Sortable texts are read year first whatever the culture's own order, and the culture's own
// forms still read as before.
TEST_F(DateTimeTest, SortableTextsReadYearFirstUnderADayFirstCulture) {
    // The dashes match those of the sortable form, so the separator alone cannot tell the two
    // orders apart.
    Culture dayFirst = Culture::Invariant();
    dayFirst.shortDatePattern = "dd-MM-yyyy";
    dayFirst.longTimePattern = "HH:mm:ss";
    dayFirst.shortTimePattern = "HH:mm";
    Culture::SetCurrent(dayFirst);
    EXPECT_EQ(DateTime::Parse("2024-03-05 14:07:09"), DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(DateTime::Parse("05-03-2024 14:07:09"), DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(DateTime::Parse("2024-03-05"), DateTime(2024, 3, 5));
    DateTime parsed;
    // Month 13 must fail; the parser may not retry with day and month swapped and answer 13 May.
    EXPECT_FALSE(DateTime::TryParse("2024-13-05", parsed));
    EXPECT_EQ(parsed, DateTime());
}

TEST_F(DateTimeTest, ParseConvertsZonedTextsToLocalTime) {
    // The fixture's device is at +02:00.
    struct Case {
        const char* text;
        DateTime local;
    };
    // Each text is taken to UTC by its own offset, then to +02:00. For example 14:07:09 at -03:30
    // is 17:37:09 UTC and so 19:37:09 local, and GMT counts as offset zero.
    for (const Case& c : {
             Case{"2024-03-05T14:07:09Z", DateTime(2024, 3, 5, 16, 7, 9)},
             Case{"2024-03-05T14:07:09.5+01:00", DateTime(2024, 3, 5, 15, 7, 9, 500)},
             Case{"2024-03-05 14:07:09-03:30", DateTime(2024, 3, 5, 19, 37, 9)},
             Case{"Tue, 05 Mar 2024 14:07:09 GMT", DateTime(2024, 3, 5, 16, 7, 9)},
         }) {
        SCOPED_TRACE(c.text);
        DateTime parsed = DateTime::Parse(c.text);
        EXPECT_EQ(parsed, c.local);
        EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    }
    // RoundtripKind keeps the zone the text states, so Z stays UTC and the hour is not moved.
    DateTime utc = DateTime::Parse("2024-03-05T14:07:09Z", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(utc, DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // AdjustToUniversal stops at UTC: 14:07:09 at +01:00 is 13:07:09.
    DateTime adjusted = DateTime::Parse("2024-03-05T14:07:09+01:00", DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(adjusted, DateTime(2024, 3, 5, 13, 7, 9));
    EXPECT_EQ(adjusted.Kind(), DateTimeKind::Utc);
    // The Assume styles say what a text without a zone means. AssumeLocal just labels it, while
    // AssumeUniversal treats it as UTC and still converts it to local, so 14:07:09 becomes
    // 16:07:09.
    DateTime assumed = DateTime::Parse("2024-03-05 14:07:09", DateTimeStyles::AssumeLocal);
    EXPECT_EQ(assumed.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Parse("2024-03-05 14:07:09", DateTimeStyles::AssumeUniversal),
              DateTime(2024, 3, 5, 16, 7, 9));
}

TEST_F(DateTimeTest, RoundTripFormatKeepsEachKind) {
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        DateTime v = DateTime::SpecifyKind(kSample, kind);
        SCOPED_TRACE(v.ToString("o"));
        // Both the strict and the free parser must understand the "o" text and take the kind from
        // its suffix. The Local text carries +02:00, the same as the clock, so its hours come back
        // unchanged.
        for (DateTime back : {DateTime::ParseExact(v.ToString("o"), "o", DateTimeStyles::RoundtripKind),
                              DateTime::Parse(v.ToString("o"), DateTimeStyles::RoundtripKind)}) {
            EXPECT_EQ(back, v);
            EXPECT_EQ(back.Kind(), kind);
        }
    }
}

TEST_F(DateTimeTest, ParseFailuresThrowOrAnswerFalseWithTheDefault) {
    // Besides malformed text, the list holds well-formed but impossible values: an offset beyond
    // what is accepted, 13 combined with PM, a weekday that contradicts the date, eight fraction
    // digits, and midnight on 1 January of year 1 at +01:00, which is an hour before the first
    // representable moment.
    for (const char* text :
         {"", "   ", "abc", "2023-02-29", "2024-13-01", "2024-00-10", "2024-03-32", "2024-03-05 24:00:00",
          "2024-03-05 14:60", "2024-03-05 14:07:09 junk", "03/05/2024 13:00:00 PM",
          "2024-03-05T14:07:09+15:00", "0001-01-01T00:00:00+01:00", "Monday, 05 March 2024 14:07:09",
          "10000-01-01", "2024-03-05 14:07:09.12345678"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DateTime::Parse(text), FormatException);
        // Starts from a real date so that a failed call which leaves its output untouched is
        // noticed.
        DateTime result = kSample;
        EXPECT_FALSE(DateTime::TryParse(text, result));
        EXPECT_EQ(result, DateTime());
        EXPECT_EQ(result.Kind(), DateTimeKind::Unspecified);
    }
}

TEST_F(DateTimeTest, ParseExactIsStrict) {
    DateTime result = kSample;
    // "MM" and "dd" demand two digits, so 3 and 5 do not fit.
    EXPECT_FALSE(DateTime::TryParseExact("2024-3-5", "yyyy-MM-dd", result));
    EXPECT_EQ(result, DateTime());
    EXPECT_FALSE(DateTime::TryParseExact(" 2024-03-05", "yyyy-MM-dd", result));
    // Seven lowercase "f" demand exactly seven digits; uppercase "F", used below, accepts fewer.
    EXPECT_FALSE(DateTime::TryParseExact("2024-03-05 14:07:09.123", "yyyy-MM-dd HH:mm:ss.fffffff", result));
    EXPECT_FALSE(DateTime::TryParseExact("Mon 2024-03-05", "ddd yyyy-MM-dd", result));  // was a Tuesday
    // Weekday names match in either case, but must still agree with the date.
    EXPECT_TRUE(DateTime::TryParseExact("tue 2024-03-05", "ddd yyyy-MM-dd", result));
    EXPECT_THROW(DateTime::ParseExact("2024-03-05", "dd/MM/yyyy"), FormatException);

    // "ss.FFF" reads a whole second with or without the point.
    EXPECT_EQ(DateTime::ParseExact("14:07:09", "HH:mm:ss.FFF").TimeOfDay(), TimeSpan(14, 7, 9));
    // The five-argument TimeSpan is days, hours, minutes, seconds and milliseconds, so ".5" must
    // read as 500 ms, not 5.
    EXPECT_EQ(DateTime::ParseExact("14:07:09.5", "HH:mm:ss.FFF").TimeOfDay(), TimeSpan(0, 14, 7, 9, 500));

    // A list of formats: the first that fits wins.
    std::vector<std::string> formats = {"yyyy-MM-dd HH:mm", "dd/MM/yyyy"};
    // The first format fails on this text, and the second is then tried from the start. An
    // exception follows only when no format fits, as with "2024" below.
    EXPECT_EQ(DateTime::ParseExact("05/03/2024", formats, Culture::Invariant()), DateTime(2024, 3, 5));
    EXPECT_THROW(DateTime::ParseExact("2024", formats, Culture::Invariant()), FormatException);

    // Missing parts: no date means today, a missing year the current year, month and day 1.
    EXPECT_EQ(DateTime::ParseExact("09:30", "HH:mm"), DateTime(2024, 6, 15, 9, 30, 0));
    EXPECT_EQ(DateTime::ParseExact("03-05", "MM-dd"), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::ParseExact("1999", "yyyy"), DateTime(1999, 1, 1));
    // Twelve is the odd hour of the half-day clock: 12 AM is 0 and 12 PM stays 12, while other PM
    // hours gain 12.
    EXPECT_EQ(DateTime::ParseExact("12 AM", "hh tt").Hour(), 0);
    EXPECT_EQ(DateTime::ParseExact("12 PM", "hh tt").Hour(), 12);
    EXPECT_EQ(DateTime::ParseExact("01 pm", "hh tt").Hour(), 13);
    EXPECT_FALSE(DateTime::TryParseExact("13", "hh", result));

    // Bad format strings: ToString throws, TryParseExact answers false.
    for (const char* bad : {"yyyy-MM-dd'", "%", "%%", "\\", "x", "ffffffff"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(kSample.ToString(bad), FormatException);
        EXPECT_FALSE(DateTime::TryParseExact("2024", bad, result));
    }
}

TEST_F(DateTimeTest, NowAndTodayComeFromTheDeviceClock) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 15, 10, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 15, 12, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // Moves UTC from 10:00 to 22:30 on the 15th and local time from 12:00 to 00:30 on the 16th, so
    // Today() must take its date from local time.
    SystemClock::AdvanceFake(TimeSpan(12, 30, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 6, 16));  // local midnight passed, UTC's not
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow().Date(), DateTime(2024, 6, 15));
}

}  // namespace
}  // namespace engine
