/*
 * Checks the text and number helpers: colour tags, list texts, the sum of powers of two, and a
 * class compared by its text. The expected strings are exact, including spaces and separators, so
 * a change in formatting fails here. SumValues answers a big integer, which is compared as decimal
 * text because several sums exceed 64 bits.
 */
#include "core/util/StringExtentions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/genericClass.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/PointerEventData.h"

namespace {

class StringExtentionsTest : public engine::testing::EngineTest {};

TEST_F(StringExtentionsTest, SetColorWrapsTheTextInAColourTag) {
    EXPECT_EQ(StringExtentions::SetColor("Saved", Colors::red), "<color=red>Saved</color>");
    EXPECT_EQ(StringExtentions::SetColor("step", Colors::cyan), "<color=cyan>step</color>");
    EXPECT_EQ(StringExtentions::SetColor("x", Colors::yellow), "<color=yellow>x</color>");
    EXPECT_EQ(StringExtentions::SetColor("x", "#ff0000"), "<color=#ff0000>x</color>");
}

TEST_F(StringExtentionsTest, ListTexts) {
    EXPECT_EQ(StringExtentions::ExtededToString({1, 2, 3}), "List: { 1 , 2 , 3 }");
    EXPECT_EQ(StringExtentions::ExtededToString({-4}), "List: { -4 }");
    // An empty list keeps a single space between the braces, with no separator.
    EXPECT_EQ(StringExtentions::ExtededToString({}), "List: { }");

    engine::ui::RaycastResult hit;
    hit.gameObject = engine::GameObject::Create("Plot");
    // A default RaycastResult has no object and is written as null instead of failing.
    EXPECT_EQ(StringExtentions::ExtendedToString({hit, engine::ui::RaycastResult{}}),
              "List: { GameObject: Plot , GameObject: null }");
}

TEST_F(StringExtentionsTest, SumValuesIsTheBitSetOfThePositions) {
    struct Case {
        std::vector<int32_t> positions;
        const char* sum;
    };
    // The powers are added with carry, so duplicates count: {5, 5} gives 32 + 32 = 64, and {31,
    // 31, 32, 0} gives 2^32 + 2^32 + 1 = 8589934593.
    for (const Case& c :
         {Case{{}, "0"}, Case{{0, 3}, "9"}, Case{{5, 5}, "64"}, Case{{63, 63}, "18446744073709551616"},
          Case{{70}, "1180591620717411303424"}, Case{{31, 31, 32, 0}, "8589934593"}}) {
        EXPECT_EQ(StringExtentions::SumValues(c.positions).ToString(), c.sum);
    }
    // Bit 40 and bit 1 together fit in 64 bits, so the conversion is exact.
    EXPECT_EQ(StringExtentions::SumValues({40, 1}).ToUInt64(), (uint64_t{1} << 40) + 2);
    EXPECT_THROW(StringExtentions::SumValues({-1}), engine::ArgumentOutOfRangeException);
    // A huge position is refused like a negative one, instead of building a number of about two
    // billion bits.
    EXPECT_THROW(StringExtentions::SumValues({INT32_MAX}), engine::ArgumentOutOfRangeException);
}

TEST_F(StringExtentionsTest, GenericClassComparesAndHashesByItsText) {
    EXPECT_EQ(genericClass("x"), genericClass("x"));
    EXPECT_EQ(genericClass("x").GetHashCode(), genericClass("x").GetHashCode());
    EXPECT_FALSE(genericClass("x").Equals(genericClass("y")));
    EXPECT_EQ(genericClass("x").ToString(), "x");
}

}  // namespace
