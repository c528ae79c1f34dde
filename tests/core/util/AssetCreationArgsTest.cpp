/*
 * Tests how an asset's creation arguments settle its name and ID. A name is set first, then
 * checked against a list of existing names, and the check rewrites the stored name when it is
 * blank or already taken. The ID setter raises whatever is below 1 to 1. The name cases run from
 * one parameterized test, while the overflow and ID cases loop over their own values.
 */
#include "core/util/AssetCreationArgs.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"

using QTR_Framework::AssetCreationArgs;

namespace {

struct NameCase {
    const char* label;
    std::string name;
    std::vector<std::string> existing;
    std::string expected;
};

// GoogleTest finds this overload by argument lookup and uses it to show the tested name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class AssetCreationArgsNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AssetCreationArgsNameTest, ValidatesAgainstExistingNames) {
    AssetCreationArgs args;
    args.SetName(GetParam().name);
    // Works in place on the name set just before, so the result has to be read back through
    // Name().
    args.ValidateName(GetParam().existing);
    EXPECT_EQ(args.Name(), GetParam().expected);
}

// A bare match counts as 0 and a numbered match as its number, and the result is the highest plus
// one. With "Tree" and "Tree (2)" the highest is 2, giving "Tree (3)"; with "Tree" alone it is 0,
// giving "Tree (1)".
INSTANTIATE_TEST_SUITE_P(
    Names, AssetCreationArgsNameTest,
    ::testing::Values(
        NameCase{"NextAfterHighest", "Tree", {"Tree", "Tree (2)"}, "Tree (3)"},
        NameCase{"BareNameTaken", "Tree", {"Tree"}, "Tree (1)"},
        // The bare name seen after a numbered one must not lower the count back to 0.
        NameCase{"BareNameLast", "Tree", {"Tree (2)", "Tree"}, "Tree (3)"},
        NameCase{"BareNameAfterOne", "Tree", {"Tree (1)", "Tree"}, "Tree (2)"},
        NameCase{"Free", "Tree", {"Oak", "Trees"}, "Tree"}, NameCase{"NoNames", "Tree", {}, "Tree"},
        NameCase{"NumberedWithoutBareName", "Tree", {"Tree (4)"}, "Tree (5)"},
        NameCase{"MatchesInsideLongerNames", "Tree", {"Big Tree (4)"}, "Tree (5)"},
        NameCase{"Empty", "", {"Tree"}, "Unnamed"}, NameCase{"Blank", " \t ", {"Tree"}, "Unnamed"},
        // The name is literal text, never a pattern.
        NameCase{"DotIsLiteral", "a.b", {"axb (4)"}, "a.b"},
        NameCase{"DotNumbered", "a.b", {"a.b (4)"}, "a.b (5)"},
        NameCase{"PlusIsLiteral", "C++", {"CC (1)"}, "C++"},
        NameCase{"BracketIsLiteral", "[x", {"[x (1)"}, "[x (2)"},
        NameCase{"ParenthesesAreLiteral", "Tree (big)", {"Tree (big) (2)", "Tree big (7)"}, "Tree (big) (3)"},
        NameCase{"QuoteEndIsLiteral", "a\\E.b", {"a\\Exb (1)", "a\\E.b (1)"}, "a\\E.b (2)"},
        NameCase{"NonAscii", "Árbol", {"Árbol (2)"}, "Árbol (3)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AssetCreationArgsTest, NumberBeyondIntRangeThrowsAndKeepsTheName) {
    // The first number is the largest 32-bit int, so it can be read but not increased; the second
    // does not even fit. Both must end in the same exception.
    for (const char* existing : {"Tree (2147483647)", "Tree (99999999999)"}) {
        AssetCreationArgs args;
        args.SetName("Tree");
        const std::vector<std::string> names{existing};
        EXPECT_THROW(args.ValidateName(names), engine::OverflowException) << existing;
        EXPECT_EQ(args.Name(), "Tree");
    }
}

TEST(AssetCreationArgsTest, IdIsAtLeastOne) {
    AssetCreationArgs args;
    for (const auto& [given, kept] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 1}, {-5, 1}, {INT_MIN, 1}, {1, 1}, {7, 7}, {INT_MAX, INT_MAX}}) {
        args.SetID(given);
        EXPECT_EQ(args.ID(), kept) << given;
    }
}

}  // namespace
