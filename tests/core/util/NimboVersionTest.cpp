/*
 * Tests a four-part version number that is parsed from free text, compared, hashed and
 * incremented. Parsing takes the first four runs of digits, whatever separates them, and fills
 * absent places with 0. The parts are kept in the order major, minor, build, revision, which
 * comparison and array access both follow.
 */
#include "core/util/NimboVersion.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <unordered_set>

#include "engine/base/Exceptions.h"

namespace {

struct ParseCase {
    const char* text;
    const char* expected;
};

// GoogleTest finds this overload by argument type and uses it to show a case by its text instead
// of its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NimboVersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NimboVersionParseTest, TakesDigitRunsInOrder) {
    EXPECT_EQ(NimboVersion(GetParam().text).ToString(), GetParam().expected);
}

// The beta case shows letters and signs as mere separators: runs 10, 0, 3 and 5. In the last case
// the oversized fifth run is ignored without a range check.
INSTANTIATE_TEST_SUITE_P(Texts, NimboVersionParseTest,
                         ::testing::Values(ParseCase{"1.2", "1.2.0.0"},                  //
                                           ParseCase{"v10-beta0+3_rc5", "10.0.3.5"},     //
                                           ParseCase{"1.2.3.4.5", "1.2.3.4"},            //
                                           ParseCase{"", "0.0.0.0"},                     //
                                           ParseCase{"release", "0.0.0.0"},              //
                                           ParseCase{"007.08", "7.8.0.0"},               //
                                           ParseCase{"2147483647", "2147483647.0.0.0"},  //
                                           ParseCase{"1.2.3.4.99999999999", "1.2.3.4"}));

TEST(NimboVersionTest, RunTooLargeThrowsAndKeepsTheVersion) {
    NimboVersion v(1, 2, 3, 4);
    // 2147483648 is one above INT_MAX. The 5 before it is valid, yet must not be stored when the
    // call fails.
    EXPECT_THROW(v.SetVersion("5.2147483648"), engine::OverflowException);
    EXPECT_EQ(v.ToString(), "1.2.3.4");
}

TEST(NimboVersionTest, OrdersPlaceByPlaceMajorFirst) {
    EXPECT_LT(NimboVersion("1.2.0.0"), NimboVersion("1.10.0.0"));  // not text order
    EXPECT_GT(NimboVersion("2.0.0.0"), NimboVersion("1.99.99.99"));
    EXPECT_LT(NimboVersion("1.2.3.4"), NimboVersion("1.2.3.5"));
    EXPECT_LT(NimboVersion(-1, 0, 0, 0), NimboVersion(0, 0, 0, 0));

    const NimboVersion a("1.2.3.4");
    const NimboVersion b(1, 2, 3, 4);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
}

TEST(NimboVersionTest, EqualVersionsCompareAndHashAlike) {
    const NimboVersion a("1.2.3.4");
    const NimboVersion b(1, 2, 3, 4);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_TRUE(a != NimboVersion(1, 2, 3, 5));
    EXPECT_TRUE(a != NimboVersion(4, 3, 2, 1));

    // a and b collapse into one element, which needs equal hashes as well as equality.
    const std::unordered_set<NimboVersion> set{a, b, NimboVersion(1, 2, 3, 5)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(NimboVersionTest, IncrementBumpsTheRevisionInPlace) {
    NimboVersion v(1, 2, 3, 4);
    NimboVersion& same = ++v;
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v.ToString(), "1.2.3.5");

    // Going past INT_MAX wraps to INT_MIN instead of throwing.
    NimboVersion top(0, 0, 0, INT_MAX);
    ++top;
    EXPECT_EQ(top.Revision(), INT_MIN);
}

TEST(NimboVersionTest, GetArrayIsTheStoredPlaces) {
    NimboVersion v(1, 2, 3, 4);
    v.GetArray()[1] = 9;
    EXPECT_EQ(v.Minor(), 9);
    EXPECT_EQ(v.Major(), 1);
    EXPECT_EQ(v.Build(), 3);
    EXPECT_EQ(v.Revision(), 4);
}

}  // namespace
