/*
 * Runs the regex wrapper on small patterns and checks what callers rely on: error details, byte
 * positions, captures, and stepping past empty matches. Search and IsMatch look anywhere in the
 * text, while Match needs all of it. ForEach and ReplaceAll hand each match to a callback. Options
 * set per pattern choose between byte and UTF characters.
 */
#include "engine/base/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Regex;
using engine::RegexException;
using engine::RegexMatch;

TEST(RegexTest, BadPatternThrowsWithMessageAndOffset) {
    try {
        Regex bad("ab(c");
        FAIL() << "an unclosed group compiled";
    } catch (const RegexException& e) {
        // Offset 4 is the length of "ab(c": the missing parenthesis is noticed only at the end of
        // the pattern.
        EXPECT_EQ(e.offset(), 4u);
        EXPECT_NE(std::string(e.what()).find("ab(c"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos);
    }
    EXPECT_THROW(Regex("[z-a]"), engine::ArgumentException);
}

TEST(RegexTest, SearchGivesPositionAndCaptures) {
    const Regex pattern(R"((\w+)=(\d+)?;)");
    // The search starts at byte 2, yet Position counts from the start of the text, so "key" is at
    // 3.
    const auto m = pattern.Search("x; key=; size=42;", 2);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Position(), 3u);
    EXPECT_EQ(m->Value(), "key=;");
    // The whole match counts as group 0, so two captures give 3.
    EXPECT_EQ(m->GroupCount(), 3u);
    EXPECT_EQ(m->Group(1), "key");
    // A group that took no part reads as unset and empty, and a group past the last is empty.
    EXPECT_FALSE(m->HasGroup(2));
    EXPECT_EQ(m->Group(2), "");
    EXPECT_EQ(m->Group(9), "");
    // Starting at 1 skips the "s", and "ize=42;" still matches.
    EXPECT_FALSE(pattern.Search("size=42;", 1)->Group(0).empty());
    EXPECT_FALSE(pattern.Search("nothing here").has_value());
    // A start past the end of the text gives no match and does not throw.
    EXPECT_FALSE(pattern.Search("a=1;", 99).has_value());
}

TEST(RegexTest, MatchNeedsTheWholeText) {
    const Regex digits(R"(\d+)");
    EXPECT_TRUE(digits.Match("123").has_value());
    EXPECT_FALSE(digits.Match("123a").has_value());
    EXPECT_FALSE(digits.Match("a123").has_value());
    EXPECT_TRUE(digits.IsMatch("a123"));
}

TEST(RegexTest, ReplaceAllCallsBackForEachMatch) {
    const Regex pattern(R"(\{(\w+)\})");
    const std::string out = pattern.ReplaceAll(
        "{a} and {bb}, {a}!", [](const RegexMatch& m) { return "<" + std::string(m.Group(1)) + ">"; });
    EXPECT_EQ(out, "<a> and <bb>, <a>!");
    EXPECT_EQ(pattern.ReplaceAll("no forms", [](const RegexMatch&) { return std::string("x"); }), "no forms");
}

TEST(RegexTest, EmptyMatchesMoveOnByWholeCharacters) {
    std::vector<size_t> at;
    Regex(R"(x*)", {.utf = true}).ForEach("añb", [&](const RegexMatch& m) { at.push_back(m.Position()); });
    // "ñ" is two bytes: no search starts inside it.
    EXPECT_EQ(at, (std::vector<size_t>{0, 1, 3, 4}));
    // The empty matches fall at 0, 1 and 2; the characters stepped over between them are copied to
    // the output.
    EXPECT_EQ(Regex("x*").ReplaceAll("ab", [](const RegexMatch&) { return std::string("-"); }), "-a-b-");
}

TEST(RegexTest, UtfModeDecidesWhatACharacterIs) {
    // Byte mode: "ñ" is two characters; UTF mode: one, and \s knows the no-break space.
    EXPECT_TRUE(Regex("^a..b$").IsMatch("añb"));
    EXPECT_FALSE(Regex("^a..b$", {.utf = true}).IsMatch("añb"));
    EXPECT_TRUE(Regex(R"(^a\sb$)", {.utf = true, .jit = true}).IsMatch("a\u00A0b"));
    // Invalid UTF-8 in a subject does not match rather than failing.
    EXPECT_FALSE(Regex("^a.b$", {.utf = true})
                     .IsMatch("a\xff\xfe"
                              "b"));
}

TEST(RegexTest, EscapeMakesEveryCharacterLiteral) {
    const std::string text = "Tree (big) [1].*+?^$|\\{2}\t\n#-";
    const Regex literal("^" + Regex::Escape(text) + "$");
    EXPECT_TRUE(literal.IsMatch(text));
    EXPECT_FALSE(literal.IsMatch("Tree xbigx [1].*+?^$|\\{2}\t\n#-"));
    EXPECT_TRUE(Regex("^" + Regex::Escape("ñandú") + "$", {.utf = true}).IsMatch("ñandú"));
}

TEST(RegexTest, CallbackMayRunTheSamePatternAgain) {
    const Regex word(R"(\w+)");
    std::vector<std::string> seen;
    word.ForEach("ab cd", [&](const RegexMatch& m) {
        seen.emplace_back(m.Value());
        // This nested search runs while m is still in use; m is read again below to show that its
        // captures were not overwritten.
        EXPECT_TRUE(word.Search("zz").has_value());
        EXPECT_EQ(m.Value(), seen.back());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "cd"}));
}

}  // namespace
