/*
 * Pins down the text forms, byte order, generation and ordering of the 16-byte identifier. One
 * known byte pattern and its hyphenated text serve as the reference: parsing must turn text into
 * those bytes, and formatting must turn them back. Parse reports bad text with an exception,
 * TryParse with false and an empty value. Comparison and hashing are then checked against the text
 * form, through ordered and hashed sets.
 */
#include "engine/base/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

// The bytes are all different, so a swapped or reversed group would show up in a comparison.
constexpr Guid::Bytes kBytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
// Text and bytes run in the same order: 0x00, 0x11, 0x22, 0x33 give "00112233", with no group
// reversed.
constexpr const char* kD = "00112233-4455-6677-8899-aabbccddeeff";

TEST(GuidParse, AcceptsEveryFormInAnyCaseWithBlanks) {
    // The forms are 32 bare digits, hyphenated, in braces and in parentheses. Letter case is free
    // and blanks, tabs and line ends around the text are skipped.
    for (const char* text : {
             "00112233445566778899aabbccddeeff",
             "00112233445566778899AABBCCDDEEFF",
             "00112233-4455-6677-8899-aabbccddeeff",
             "00112233-4455-6677-8899-AaBbCcDdEeFf",
             "{00112233-4455-6677-8899-aabbccddeeff}",
             "(00112233-4455-6677-8899-AABBCCDDEEFF)",
             "  \t00112233-4455-6677-8899-aabbccddeeff\r\n",
             " {00112233-4455-6677-8899-aabbccddeeff} ",
         }) {
        SCOPED_TRACE(text);
        Guid g;
        ASSERT_TRUE(Guid::TryParse(text, g));
        // The three ways in (TryParse, Parse and the constructor) must agree on the same bytes.
        EXPECT_EQ(g.ToByteArray(), kBytes);
        EXPECT_EQ(Guid::Parse(text), Guid(kBytes));
        EXPECT_EQ(Guid(std::string_view(text)), Guid(kBytes));
    }
}

TEST(GuidParse, RejectsEverythingElse) {
    for (const char* text : {
             "",
             "   ",
             "0011223344556677889 9aabbccddeeff",
             "00112233445566778899aabbccddeef",    // 31 digits
             "00112233445566778899aabbccddeeff0",  // 33 digits
             "00112233445566778899aabbccddeefg",   // bad hex
             "00112233-4455-6677-8899-aabbccddeefx",
             "{00112233-4455-6677-8899-aabbccddeeff)",  // mismatched brackets
             "(00112233-4455-6677-8899-aabbccddeeff}",
             "[00112233-4455-6677-8899-aabbccddeeff]",
             "{00112233445566778899aabbccddeeff}",    // braces around N
             "0011223-34455-6677-8899-aabbccddeeff",  // hyphen one place early
             "00112233-4455-66778-899-aabbccddeeff",
             "00112233-4455-6677-8899aabbccddeeff-",
             "00112233+4455-6677-8899-aabbccddeeff",
             "{00112233-4455-6677-8899-aabbccddeeff",
             "0x112233-4455-6677-8899-aabbccddeeff",
             "00112233-4455-6677-8899-aabbccddeeff00",
         }) {
        SCOPED_TRACE(text);
        // Starts with a real value, so the check for Empty proves that a failed TryParse clears
        // its output.
        Guid g(kBytes);
        EXPECT_FALSE(Guid::TryParse(text, g));
        EXPECT_EQ(g, Guid::Empty);
        EXPECT_THROW(Guid::Parse(text), FormatException);
    }
}

TEST(GuidParse, ExactFormOnly) {
    EXPECT_EQ(Guid::ParseExact("00112233445566778899aabbccddeeff", "N"), Guid(kBytes));
    // The format letter may be in either case.
    EXPECT_EQ(Guid::ParseExact(kD, "d"), Guid(kBytes));
    // Blanks around the text are accepted here too; only the form itself is exact.
    EXPECT_EQ(Guid::ParseExact(" {00112233-4455-6677-8899-aabbccddeeff} ", "B"), Guid(kBytes));
    EXPECT_THROW(Guid::ParseExact(kD, "N"), FormatException);
    EXPECT_THROW(Guid::ParseExact(kD, "B"), FormatException);
    EXPECT_THROW(Guid::ParseExact("(00112233-4455-6677-8899-aabbccddeeff)", "B"), FormatException);
    Guid g;
    // An unknown format letter throws even from the Try form, since it is a mistake in the call
    // and not in the text.
    EXPECT_THROW(Guid::TryParseExact(kD, "X", g), FormatException);
}

TEST(GuidText, FormsKeepTextOrderAndLowerCase) {
    const Guid g(kBytes);
    EXPECT_EQ(g.ToString(), kD);
    EXPECT_EQ(g.ToString("D"), kD);
    // An empty format means the same as "D".
    EXPECT_EQ(g.ToString(""), kD);
    EXPECT_EQ(g.ToString("N"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(g.ToString("b"), "{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(g.ToString("P"), "(00112233-4455-6677-8899-aabbccddeeff)");
    EXPECT_THROW((void)g.ToString("Q"), FormatException);
    // A format is one letter at most, so even a doubled valid letter is refused.
    EXPECT_THROW((void)g.ToString("DD"), FormatException);
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
}

TEST(GuidNew, RandomVersionFourAndDistinct) {
    std::set<Guid> seen;
    for (int i = 0; i < 500; ++i) {
        const Guid g = Guid::NewGuid();
        const auto& b = g.ToByteArray();
        // Version 4 is marked in the upper half of byte 6.
        EXPECT_EQ(b[6] >> 4, 4);
        // The top two bits of byte 8 must be 10, which puts that byte between 0x80 and 0xBF.
        EXPECT_EQ(b[8] & 0xC0, 0x80);
        // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the first
        // digit of the third group, where byte 6 starts.
        EXPECT_EQ(g.ToString()[14], '4');
        EXPECT_EQ(Guid::Parse(g.ToString()), g);
        // An insert into the set fails on a duplicate, which is how repeats are found.
        EXPECT_TRUE(seen.insert(g).second);
    }
}

TEST(GuidCompare, OrderFollowsTextAndHashWorksInSets) {
    // The last two bytes are 00 ff here and 01 00 in the next value, so the earlier byte must
    // decide the order.
    const Guid a = Guid::Parse("00000000-0000-0000-0000-0000000000ff");
    const Guid b = Guid::Parse("00000000-0000-0000-0000-000000000100");
    // Starts with byte 0xff, which would sort below zero if bytes were compared as signed numbers.
    const Guid c = Guid::Parse("ff000000-0000-0000-0000-000000000000");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(a < c, a.ToString() < c.ToString());
    EXPECT_NE(a, b);
    // Four values go in, but the last is the first one read back from another form, so three
    // remain.
    std::unordered_set<Guid> set{a, b, c, Guid::Parse(a.ToString("N"))};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(std::hash<Guid>{}(a), std::hash<Guid>{}(Guid::Parse(a.ToString("B"))));
}

}  // namespace
}  // namespace engine
