/*
 * Exercises the text helpers on UTF-8 strings: case mapping, comparison, slicing, trimming,
 * splitting, searching, padding and composite formatting. Positions, lengths and pad widths count
 * code points, so many inputs mix in characters of two to four bytes, where a byte count would
 * give another answer. Bad arguments throw, whereas a failed search answers -1. The helpers are
 * free functions and the tests share no state, so each line stands by itself.
 */
#include "engine/base/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"

namespace engine::text {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TextCase, InvariantMappingBeyondAscii) {
    // Each pair is checked in both directions, so only letters whose upper and lower forms map
    // back to each other belong here; one-way cases such as final sigma are tested after the loop.
    const struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"se\xC3\xB1or", "SE\xC3\x91OR"},  // señor / SEÑOR
        {"\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC", "\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C"},
        {"\xC3\xBF", "\xC5\xB8"},                                                  // ÿ / Ÿ
        {"\xC5\x82\xC3\xB3\xC4\x91\xC5\xBA", "\xC5\x81\xC3\x93\xC4\x90\xC5\xB9"},  // łóđź
        {"\xCE\xB1\xCE\xB2\xCE\xB3 \xCE\xAC\xCF\x8E", "\xCE\x91\xCE\x92\xCE\x93 \xCE\x86\xCE\x8F"},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xD0\xB6",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81\xD0\x96"},  // привет ёж
        {"abc 123 \xF0\x9F\x8C\xBE", "ABC 123 \xF0\x9F\x8C\xBE"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(ToUpperInvariant(p.lower), p.upper);
        EXPECT_EQ(ToLowerInvariant(p.upper), p.lower);
        EXPECT_TRUE(EqualsIgnoreCase(p.lower, p.upper));
    }
    // Final sigma upper-cases to sigma, which lower-cases to the ordinary form.
    EXPECT_EQ(ToUpperInvariant("\xCF\x82"), "\xCE\xA3");
    // Together with the line above this shows that final sigma does not survive a round trip:
    // U+03C2 goes up to U+03A3 and comes down as U+03C3.
    EXPECT_EQ(ToLowerInvariant("\xCE\xA3"), "\xCF\x83");
}

TEST(TextCase, SharpSAndTurkishIStayApart) {
    // Case mapping goes one code point to one, so sharp s stays as it is and never becomes "SS".
    // The literal is split because a hex escape takes in every hex digit after it, and "e" is one.
    EXPECT_EQ(ToUpperInvariant("stra\xC3\x9F"
                               "e"),
              "STRA\xC3\x9F"
              "E");
    EXPECT_FALSE(
        EqualsIgnoreCase("stra\xC3\x9F"
                         "e",
                         "STRASSE"));
    // Folding either Turkish letter to plain i would make different words equal, so both stay
    // distinct from it.
    EXPECT_FALSE(EqualsIgnoreCase("\xC4\xB1", "I"));  // dotless i
    EXPECT_FALSE(EqualsIgnoreCase("\xC4\xB0", "i"));  // dotted capital I
    EXPECT_EQ(ToUpperInvariant("\xC4\xB1"), "\xC4\xB1");
}

TEST(TextCase, InvalidBytesPassThrough) {
    const std::string bad =
        "a\xFF"
        "b\xC3";
    EXPECT_EQ(ToUpperInvariant(bad),
              "A\xFF"
              "B\xC3");
    // The stray 0xFF and the cut-off 0xC3 count as one each, beside "a" and "b".
    EXPECT_EQ(Length(bad), 4);
}

TEST(TextCompare, OrdinalAndIgnoreCase) {
    // Ordinal order compares code values: "a" is 0x61 and "B" is 0x42, so "a" comes later until
    // case is ignored.
    EXPECT_GT(Compare("a", "B"), 0);
    EXPECT_LT(CompareIgnoreCase("a", "B"), 0);
    EXPECT_GT(Compare("abc", "ab"), 0);
    EXPECT_LT(Compare("ab", "abc"), 0);
    EXPECT_EQ(CompareIgnoreCase("\xC3\x91"
                                "and\xC3\xBA",
                                "\xC3\xB1"
                                "AND\xC3\x9A"),
              0);
    EXPECT_LT(Compare("z", "\xC3\xB1"), 0);  // by code point
    EXPECT_TRUE(Equals("x", "x"));
    EXPECT_FALSE(Equals("x", "X"));
}

TEST(TextCodePoints, LengthSubstringCharAt) {
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Length("h\xC3\xA9llo"), 5);
    EXPECT_EQ(Length("\xE6\x97\xA5\xE6\x9C\xAC"), 2);  // 日本
    EXPECT_EQ(Length("\xF0\x9F\x8C\xBEx"), 2);         // emoji counts once
    // Code point 6 is the "w", which sits at byte 7 because the é before it takes two bytes.
    EXPECT_EQ(Substring("h\xC3\xA9llo w\xC3\xB6rld", 6), "w\xC3\xB6rld");
    EXPECT_EQ(Substring("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 1, 1), "\xE6\x9C\xAC");
    // A start equal to the length is allowed and gives an empty string; one more throws.
    EXPECT_EQ(Substring("abc", 3), "");
    EXPECT_EQ(Substring("abc", 1, 2), "bc");
    EXPECT_THROW(Substring("abc", 4), ArgumentOutOfRangeException);
    // A length running past the end throws and is not cut down to what is left.
    EXPECT_THROW(Substring("abc", 2, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(Substring("abc", -1, 1), ArgumentOutOfRangeException);
    EXPECT_EQ(CharAt("a\xF0\x9F\x8C\xBE"
                     "b",
                     1),
              "\xF0\x9F\x8C\xBE");
    EXPECT_EQ(CodePointAt("a\xF0\x9F\x8C\xBE"
                          "b",
                          2),
              U'b');
    // Unlike Substring, reading a character at the length itself is an error, as nothing is there
    // to return.
    EXPECT_THROW(CharAt("ab", 2), IndexOutOfRangeException);
    EXPECT_THROW(CodePointAt("ab", -1), IndexOutOfRangeException);
}

TEST(TextBlank, NullEmptyAndWhiteSpace) {
    const char* none = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(none));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    EXPECT_TRUE(IsNullOrWhiteSpace(none));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\n\xC2\xA0\xE3\x80\x80"));  // nbsp, ideographic space
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
}

TEST(TextTrim, WhiteSpaceAndCharSets) {
    EXPECT_EQ(Trim("\t x y \xC2\xA0\n"), "x y");
    EXPECT_EQ(TrimStart("  x  "), "x  ");
    EXPECT_EQ(TrimEnd("  x  "), "  x");
    EXPECT_EQ(Trim("--a-b--", "-"), "a-b");
    // The second argument is a set of code points, not of bytes. Both quote marks begin with byte
    // 0xC2, so a trim by bytes could cut other characters apart.
    EXPECT_EQ(Trim("\xC2\xAB"
                   "a\xC2\xBB",
                   "\xC2\xAB\xC2\xBB"),
              "a");  // «a»
    EXPECT_EQ(TrimEnd("x\xC3\xB1\xC3\xB1", "\xC3\xB1"), "x");
    EXPECT_EQ(TrimStart("xxa", "x"), "a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a\xC3", " "), "a\xC3");  // a cut-off sequence is not trimmed away
}

TEST(TextSplit, SeparatorsAndOptions) {
    EXPECT_THAT(Split("a,b,,c", ','), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(Split("a,b,,c,", ',', SplitOptions::RemoveEmptyEntries), ElementsAre("a", "b", "c"));
    EXPECT_THAT(Split("a, ,b ", ',', SplitOptions::TrimEntries), ElementsAre("a", "", "b"));
    // Trimming comes before the removal of empty entries: the middle " " turns into "" and is then
    // dropped.
    EXPECT_THAT(Split(" a, ,b ", ',', SplitOptions::TrimEntries | SplitOptions::RemoveEmptyEntries),
                ElementsAre("a", "b"));
    // A separator at the very end yields one last empty entry.
    EXPECT_THAT(Split("a::b::", "::"), ElementsAre("a", "b", ""));
    // An empty separator splits nothing, whereas an empty set given to SplitAny below means white
    // space.
    EXPECT_THAT(Split("a:b", ""), ElementsAre("a:b"));
    // Empty input still gives one entry, the empty string, unless empty entries are removed.
    EXPECT_THAT(Split("", ','), ElementsAre(""));
    EXPECT_THAT(Split("", ',', SplitOptions::RemoveEmptyEntries), IsEmpty());
    EXPECT_THAT(SplitAny("a b;c\xC2\xB7"
                         "d",
                         " ;\xC2\xB7"),
                ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(SplitAny("a  b\tc", "", SplitOptions::RemoveEmptyEntries), ElementsAre("a", "b", "c"));
}

TEST(TextJoinReplace, Basics) {
    EXPECT_EQ(Join(", ", std::vector<std::string>{"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Join("-", {}), "");
    EXPECT_EQ(Join("-", {"x"}), "x");
    // The scan goes left to right without overlap: the first two letters become "b" and the third
    // is left over.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(Replace("abc", "x", "y"), "abc");
    EXPECT_EQ(Replace("abcabc", "abc", ""), "");
    // An empty search string would match everywhere, so it is refused.
    EXPECT_THROW(Replace("abc", "", "x"), ArgumentException);
}

TEST(TextSearch, IndexesAreInCodePoints) {
    const std::string s = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC";  // 日本語日本
    EXPECT_EQ(IndexOf(s, "\xE6\x9C\xAC"), 1);
    // The start only limits where the search begins; the result 4 is still counted from the start
    // of the string.
    EXPECT_EQ(IndexOf(s, "\xE6\x9C\xAC", 2), 4);
    EXPECT_EQ(LastIndexOf(s, "\xE6\x97\xA5"), 3);
    EXPECT_EQ(IndexOf(s, U'\u8A9E'), 2);
    EXPECT_EQ(IndexOf(s, "x"), -1);
    EXPECT_EQ(IndexOf("abc", ""), 0);
    // A start at the length is valid and finds nothing; past the length it throws.
    EXPECT_EQ(IndexOf("abc", "c", 3), -1);
    EXPECT_THROW(IndexOf("abc", "c", 4), ArgumentOutOfRangeException);
    // Before the match come "Straße" and a space, seven code points but eight bytes.
    EXPECT_EQ(IndexOfIgnoreCase("Stra\xC3\x9F"
                                "e \xC3\x91U",
                                "\xC3\xB1u"),
              7);
    EXPECT_EQ(LastIndexOfIgnoreCase("aXbx", "X"), 3);
    EXPECT_TRUE(StartsWith("Coins:5", "Coins"));
    EXPECT_FALSE(StartsWith("Coins", "coins"));
    EXPECT_TRUE(StartsWithIgnoreCase("Coins", "coINS"));
    EXPECT_TRUE(EndsWith("file.json", ".json"));
    EXPECT_TRUE(EndsWithIgnoreCase("FILE.JSON", ".json"));
    EXPECT_TRUE(Contains("farm:crop", ":"));
    EXPECT_TRUE(
        ContainsIgnoreCase("\xC3\x91"
                           "and\xC3\xBA",
                           "\xC3\xB1"
                           "AND"));
}

TEST(TextPad, ByCodePoints) {
    EXPECT_EQ(PadLeft("7", 3, U'0'), "007");
    EXPECT_EQ(PadRight("\xC3\xB1", 3), "\xC3\xB1  ");
    // A width smaller than the text leaves it whole; padding never cuts.
    EXPECT_EQ(PadLeft("abcd", 2), "abcd");
    EXPECT_EQ(PadLeft("x", 2, U'\u00B7'), "\xC2\xB7x");
    EXPECT_THROW(PadLeft("x", -1), ArgumentOutOfRangeException);
}

// Has no format overload, so Format can only call the plain ToString.
struct Named {
    std::string ToString() const { return "named"; }
};
// Offers both forms, so the output shows which was called: a hole without a format gives
// "general", and "{1:yyyy}" passes "yyyy" on.
struct Stamped {
    std::string ToString() const { return "general"; }
    std::string ToString(std::string_view format) const { return "fmt:" + std::string(format); }
};

TEST(TextFormat, CompositeFormatting) {
    const std::string owned = "owned";
    const char* none = nullptr;
    EXPECT_EQ(Format("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 0, 4, 59), "00:04:59");
    EXPECT_EQ(Format("{0}  /  {1}", 1, 3), "1  /  3");
    EXPECT_EQ(Format("[{0}]", "key"), "[key]");
    // Doubled braces stand for one brace. In "{{{0}}}" the first two give "{", the hole gives 5
    // and the last two give "}".
    EXPECT_EQ(Format("{{{0}}} {{}}", 5), "{5} {}");
    // A positive width aligns right and a negative one left; spaces around the width are ignored.
    EXPECT_EQ(Format("{0,5}|{1,-5}|{2, 3 }|", "ab", "cd", 7), "   ab|cd   |  7|");
    EXPECT_EQ(Format("{0,3}", "\xC3\xB1"), "  \xC3\xB1");
    // The float prints as 0.1, without the extra digits it would show if widened to double first.
    EXPECT_EQ(Format("{0:F2} {1} {2}", 3.14159, 0.1f, 1e20), "3.14 0.1 1E+20");
    EXPECT_EQ(Format("{0:0.0} FPS", 59.94), "59.9 FPS");
    // The null C string formats as nothing, which leaves the space at the end of the result.
    EXPECT_EQ(Format("{0} {1} {2} {3}", true, owned, std::string_view("view"), none), "True owned view ");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', 'b'), "bab");
    EXPECT_EQ(Format("{0} {1} {1:yyyy}", Named{}, Stamped{}), "named general fmt:yyyy");
    EXPECT_EQ(Format("no holes"), "no holes");
    // The value is formatted first and then padded: 255 becomes "FF", then two spaces fill the
    // width of 4.
    EXPECT_EQ(Format("{0,-4:X}|", 255), "FF  |");
}

TEST(TextFormat, MalformedPatternsThrow) {
    // One argument is passed to every pattern, so "{1}" fails because its index is past the last
    // argument, not because of its syntax.
    for (const char* pattern : {"{", "}", "x}y", "{0", "{0,", "{a}", "{ 0}", "{-1}", "{1}", "{0,}", "{0,-}",
                                "{0:{x}}", "{0 x}", "{0:F2", "{99999999}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Format(pattern, 1), FormatException);
    }
    EXPECT_THROW(Format("{0}"), FormatException);
    // The format D is for integers, so a double is refused.
    EXPECT_THROW(Format("{0:D}", 1.5), FormatException);
}

}  // namespace
}  // namespace engine::text
