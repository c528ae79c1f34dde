/*
 * Pins down the texts Convert writes and reads for numbers, booleans and Base64, mostly as tables
 * of value, format and text. Without a format, floating-point numbers get the shortest text that
 * reads back to the same bits; with one, the format letter or pattern rules. The TryParse methods
 * answer false for bad text, while the Parse methods throw and tell a format error from an integer
 * overflow. Floating-point input beyond the range is no error and becomes infinity or zero.
 */
#include "engine/base/Convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

TEST(ConvertFloatText, ShortestTextsMatchTheRuntime) {
    // The exponent form sets in at 1E-05 going down. Going up, the digits matter as well as the
    // size: 1e7 becomes 1E+07, while 16777216 is written out because it needs all eight digits.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-7f, "1E-07"},
        {1.5e-7f, "1.5E-07"},
        {1e-5f, "1E-05"},
        {1e-4f, "0.0001"},
        {1e20f, "1E+20"},
        {1e7f, "1E+07"},
        {1000000.0f, "1000000"},
        {16777216.0f, "16777216"},
        {123456789.0f, "1.2345679E+08"},
        {FLT_MAX, "3.4028235E+38"},
        {FLT_MIN, "1.1754944E-38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {-60.0f, "-60"},
        {-0.0f, "-0"},
        {0.0f, "0"},
        {2.5f, "2.5"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Convert::ToString(c.value), c.text);
        // For a float, "R" has to give the same text as no format at all.
        EXPECT_EQ(Convert::ToString(c.value, "R"), c.text);
    }
}

TEST(ConvertFloatText, ShortestDoubleTextsMatchTheRuntime) {
    // Doubles stay plain for longer than floats: 1e14 is written out and 1e15 is the first power
    // of ten here with an exponent. 0.1 + 0.2 needs 17 digits, since anything shorter would read
    // back as a neighbouring double.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e-7, "1E-07"},
        {1.5e-7, "1.5E-07"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789.0, "123456789"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {-0.0, "-0"},
        {-1234.5, "-1234.5"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Convert::ToString(c.value), c.text);
    }
}

// Every saved float must come back bit for bit, including the awkward ones and random patterns.
TEST(ConvertFloatText, TextReadsBackToTheSameBits) {
    // Both lists hold the largest, the smallest normal and the smallest subnormal value, negative
    // zero, and one more subnormal (3.0e-40 and 2.2e-310).
    std::vector<float> floats = {0.1f,    1.0f / 3.0f,  1e-7f,
                                 1e20f,   FLT_MAX,      FLT_MIN,
                                 -0.0f,   123456789.0f, std::numeric_limits<float>::denorm_min(),
                                 3.0e-40f};
    std::vector<double> doubles = {0.1,     1.0 / 3.0,   1e-7,
                                   1e20,    DBL_MAX,     DBL_MIN,
                                   -0.0,    123456789.0, std::numeric_limits<double>::denorm_min(),
                                   2.2e-310};
    // The fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937_64 rng(20240305);
    for (int i = 0; i < 5000; ++i) {
        // Random bits, unlike random values from a range, spread over all exponents. The float
        // uses the low 32 bits of its own draw.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        const double d = std::bit_cast<double>(rng());
        // Infinity and NaN are left out; a NaN has many bit patterns but one text, so its bits
        // could not come back.
        if (std::isfinite(f)) floats.push_back(f);
        if (std::isfinite(d)) doubles.push_back(d);
    }
    for (float f : floats) {
        const std::string text = Convert::ToString(f);
        // The bits are compared because == takes -0 and 0 for equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(Convert::ParseFloat(text)), std::bit_cast<uint32_t>(f)) << text;
    }
    for (double d : doubles) {
        const std::string text = Convert::ToString(d);
        EXPECT_EQ(std::bit_cast<uint64_t>(Convert::ParseDouble(text)), std::bit_cast<uint64_t>(d)) << text;
    }
}

TEST(ConvertIntegerText, ExtremesAndWidths) {
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(Convert::ToString(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(Convert::ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Convert::ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Convert::ToString(uint32_t{4000000000u}), "4000000000");
    // Negative hex is two's complement in the width of the argument's type: 65536 - 5 is FFFB for
    // 16 bits.
    EXPECT_EQ(Convert::ToString(int16_t{-5}, "X"), "FFFB");
    EXPECT_EQ(Convert::ToString(true), "True");
    EXPECT_EQ(Convert::ToString(false), "False");
}

TEST(ConvertIntegerParse, AcceptsOnlySignedDecimalDigits) {
    // Blanks around the number, one sign and leading zeros are accepted. Separators, decimal
    // points, hex prefixes, inner blanks and non-ASCII digits are not, and a value out of range
    // fails just as bad text does.
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+12", true, 12},
        {" 12 ", true, 12},
        {"\t-2147483648\n", true, -2147483647 - 1},
        {"2147483647", true, 2147483647},
        {"000000000000042", true, 42},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"1.0", false, 0},
        {"1,000", false, 0},
        {"0x10", false, 0},
        {"+-1", false, 0},
        {"\xEF\xBC\x91", false, 0},  // full-width 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 99 shows that a failed parse sets the value to 0 and does not leave it
        // alone.
        int32_t value = 99;
        EXPECT_EQ(Convert::TryParseInt32(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    int64_t big = 0;
    // The minimum has to parse although its digits without the sign are one too large for int64,
    // as the check after next shows.
    EXPECT_TRUE(Convert::TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(Convert::TryParseInt64("9223372036854775808", big));
}

TEST(ConvertIntegerParse, ParseTellsBadTextFromOverflow) {
    EXPECT_EQ(Convert::ParseInt32(" -17 "), -17);
    EXPECT_THROW(Convert::ParseInt32("12a"), FormatException);
    EXPECT_THROW(Convert::ParseInt32(""), FormatException);
    EXPECT_THROW(Convert::ParseInt32("2147483648"), OverflowException);
    // Bad text stays a format error even when its digits also overflow.
    EXPECT_THROW(Convert::ParseInt32("99999999999x"), FormatException);
    EXPECT_THROW(Convert::ParseInt64("9223372036854775808"), OverflowException);
}

TEST(ConvertFloatParse, AcceptedAndRejectedForms) {
    // Digits on one side of the point are enough, and leading zeros are allowed. An exponent too
    // large gives an infinity with the number's sign, one too small gives 0, and both count as
    // success.
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"1.5", 1.5},
        {" -1.5e3 ", -1500.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"+2", 2.0},
        {"1E+05", 1e5},
        {"1e-05", 1e-5},
        {"007.25", 7.25},
        {"0", 0.0},
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0.0},
        {"Infinity", INFINITY},
        {"-infinity", -INFINITY},
        {"\xE2\x88\x9E", INFINITY},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        double d = 0;
        ASSERT_TRUE(Convert::TryParseDouble(c.text, d));
        EXPECT_EQ(d, c.value);
    }
    double nan = 0;
    EXPECT_TRUE(Convert::TryParseDouble(" NaN ", nan));
    // NaN is unequal to itself, so it cannot be a row in the table above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(nan));

    // "inf", "nan(1)" and "0x1p3" are forms the C library's strtod takes, so a parser built on it
    // has to refuse them itself. A lone "e5" or "1e" lacks digits on one side of the exponent.
    for (const char* text : {"", " ", "-", ".", "1,000", "1.2.3", "e5", "1e", "1e+", "0x1p3", "inf", "nan(1)",
                             "1.5f", "1 000", "--1", "Infinityx"}) {
        SCOPED_TRACE(text);
        // The 7 must turn into 0, so a failure never leaves the old value behind.
        double d = 7;
        EXPECT_FALSE(Convert::TryParseDouble(text, d));
        EXPECT_EQ(d, 0.0);
        EXPECT_THROW(Convert::ParseDouble(text), FormatException);
    }
}

TEST(ConvertFloatParse, FloatRangeLimitsGiveInfinityOrZero) {
    // The largest float is about 3.4e38, so 1e39 and -3.5e38 go to infinity; 1e-50 lies below the
    // smallest subnormal, about 1.4e-45, and goes to 0.
    EXPECT_EQ(Convert::ParseFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Convert::ParseFloat("-3.5e38"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Convert::ParseFloat("1e-50"), 0.0f);
    EXPECT_EQ(Convert::ParseFloat("3.4028235E+38"), FLT_MAX);
    EXPECT_EQ(Convert::ParseFloat("1E-45"), std::numeric_limits<float>::denorm_min());
    // Rounded once, as a float, not via double.
    EXPECT_EQ(Convert::ParseFloat("0.1"), 0.1f);
}

TEST(ConvertBool, TextForms) {
    // Letter case and surrounding blanks do not matter.
    for (const char* text : {"True", "true", " TRUE ", "tRuE\t"}) {
        bool b = false;
        EXPECT_TRUE(Convert::TryParseBool(text, b)) << text;
        EXPECT_TRUE(b) << text;
    }
    bool b = true;
    EXPECT_TRUE(Convert::TryParseBool("False", b));
    EXPECT_FALSE(b);
    // Blanks inside the word, shortened words and the number 1 are refused; only the two full
    // words count.
    for (const char* text : {"", "yes", "1", "Tru", "True!", "T rue"}) {
        EXPECT_FALSE(Convert::TryParseBool(text, b)) << text;
        EXPECT_THROW(Convert::ParseBool(text), FormatException) << text;
    }
}

TEST(ConvertFormat, StandardIntegerFormats) {
    // The number after the letter means different things: least digits for D and X, decimals for
    // N, F, E, P and C, significant digits for G. The sign is not counted, so -5 with D3 is -005.
    // P multiplies by 100, which makes 12 into 1,200 %, and C puts negative amounts in brackets.
    const struct {
        int64_t value;
        const char* format;
        const char* text;
    } cases[] = {
        {7, "D2", "07"},
        {123, "D2", "123"},
        {-5, "D3", "-005"},
        {12345, "N0", "12,345"},
        {1234567, "N", "1,234,567.00"},
        {-1234, "N1", "-1,234.0"},
        {5, "F2", "5.00"},
        {255, "X4", "00FF"},
        {255, "x", "ff"},
        {-1, "X", "FFFFFFFFFFFFFFFF"},
        {12345, "G3", "1.23E+04"},
        {12345, "G", "12345"},
        {1234, "E2", "1.23E+003"},
        {0, "E", "0.000000E+000"},
        {12, "P0", "1,200 %"},
        {-1234, "C",
         "(\xC2\xA4"
         "1,234.00)"},
        {42, "C0",
         "\xC2\xA4"
         "42"},
    };
    for (const auto& c : cases) {
        // Two rows share the format D2, so the trace names the value as well.
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(Convert::ToString(c.value, c.format), c.text);
    }
    // An int32 gives eight digits where the int64 -1 in the table gives sixteen.
    EXPECT_EQ(Convert::ToString(int32_t{-1}, "X"), "FFFFFFFF");
}

TEST(ConvertFormat, StandardFloatFormatsRoundHalfAwayOnTheExactValue) {
    // Rounding looks at the exact binary value, not at its short text, and F20 for 0.1 shows the
    // digits it really works from. A negative number that rounds to zero loses its sign, as -0.001
    // does with F2. Rounding may also carry into a new digit: 99.96 becomes 100.0. Infinity and
    // NaN ignore the format.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},  // an exact midpoint
        {2.675, "F2", "2.67"},  // just below the midpoint in binary
        {1234.5678, "N2", "1,234.57"},
        {0.1, "F20", "0.10000000000000000555"},
        {-0.001, "F2", "0.00"},
        {-0.0, "F1", "0.0"},
        {0.5, "P", "50.00 %"},
        {-1.5, "C",
         "(\xC2\xA4"
         "1.50)"},
        {1e-7, "E3", "1.000E-007"},
        {123.456, "e2", "1.23e+002"},
        {1.0 / 3.0, "G5", "0.33333"},
        {1e20, "G5", "1E+20"},
        {0.0001234, "G3", "0.000123"},
        {0.00001234, "g3", "1.23e-05"},
        {99.96, "F1", "100.0"},
        {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0", "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Convert::ToString(c.value, c.format), c.text);
    }
    // The float nearest 0.1 is about 0.10000000149, which ten decimals round to 0.1000000015; it
    // is not rounded to float precision first.
    EXPECT_EQ(Convert::ToString(0.1f, "F10"), "0.1000000015");
}

TEST(ConvertFormat, CustomPatterns) {
    // Semicolons separate the patterns for positive, negative and zero, and 0.001 takes the zero
    // pattern because it rounds to 0 in the first. A comma after the last digit place divides by
    // 1000, so two turn 1500000 into 1.5, rounded to 2. A percent sign multiplies by 100. Quotes
    // and backslashes make the next characters literal, and digits beyond the places given are
    // still written, as in 123456 with "0".
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {59.94, "0.0", "59.9"},
        {0.05, "0.0", "0.1"},
        {2.96, "0.#", "3"},
        {1.25, "0.#", "1.3"},
        {0.0, "0.#", "0"},
        {-0.5, "0.#", "-0.5"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#%", "50%"},
        {1500000, "#,##0,,", "2"},
        {-3, "0;(0)", "(3)"},
        {0, "0;(0);'zero'", "zero"},
        {0.001, "0.0;-0.0;zero", "zero"},
        {42, "'#'0", "#42"},
        {42, "\\#0", "#42"},
        {42, "\"x\"000", "x042"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {1234, "00-00", "12-34"},
        {123456, "0", "123456"},
        {0.123456789012345678, "0.00000000000000000", "0.12345678901234600"},  // 15 digits first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Convert::ToString(c.value, c.format), c.text);
    }
    EXPECT_EQ(Convert::ToString(5, "000"), "005");
    EXPECT_EQ(Convert::ToString(-1234567, "#,0"), "-1,234,567");
    EXPECT_EQ(Convert::ToString(0.1f, "0.000000000"), "0.100000000");  // floats keep 7 digits
}

TEST(ConvertFormat, InvalidFormatsThrow) {
    // D and X are for integers only, so a double is refused; R is refused for an integer in turn.
    EXPECT_THROW(Convert::ToString(1.5, "D"), FormatException);
    EXPECT_THROW(Convert::ToString(1.5, "X2"), FormatException);
    EXPECT_THROW(Convert::ToString(5, "R"), FormatException);
    EXPECT_THROW(Convert::ToString(5, "Z"), FormatException);
    EXPECT_THROW(Convert::ToString(5, "F1000"), FormatException);
    EXPECT_THROW(Convert::ToString(5.0, "D999999999"), FormatException);
    // 999 decimals are the most F takes here: one digit, the point and 999 zeros make 1001
    // characters.
    EXPECT_EQ(Convert::ToString(5, "F999").size(), 1001u);
}

}  // namespace
}  // namespace engine

TEST(ConvertBase64, RoundTripsAndRefusesWhatIsNotBase64) {
    using engine::Convert;
    // Lengths of one, two and three bytes give two, one and no padding signs. The last row needs
    // its explicit length because the zero byte would otherwise end the string, and its text uses
    // + and / from the standard alphabet.
    const std::pair<std::string, std::string> known[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xff\x00\xfe", 3), "/wD+"}};
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(Convert::ToBase64String(bytes), text);
        // The "x" has to be replaced even when the decoded result is empty.
        std::string back = "x";
        ASSERT_TRUE(Convert::TryFromBase64String(text, back)) << text;
        EXPECT_EQ(back, bytes);
    }
    // Padding that is too short, too long, in the middle or in front is refused, and so is a
    // character outside the alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "=Zm9"}) {
        std::string out = "x";
        EXPECT_FALSE(Convert::TryFromBase64String(bad, out)) << bad;
        // A refused text empties the output, so neither the old "x" nor partly decoded bytes
        // remain.
        EXPECT_TRUE(out.empty());
    }
}
