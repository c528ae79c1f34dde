/*
 * Checks integer grid vectors in two and three dimensions: rounding from float vectors, use as
 * hashed and sorted keys, wrapping arithmetic and conversions. The tests share no state. Expected
 * values are exact, apart from the two distances, which are compared as floats.
 */
#include "engine/base/Vector2Int.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Vector3Int.h"

namespace engine {
namespace {

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
// std::round would give 1 and 3 for the first and third.
TEST(Vector2IntTest, FromFloatVectorsRoundsAsMathf) {
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(0.5f, 1.5f)), Vector2Int(0, 2));
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.9f)), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt(Vector2(-0.5f, 1.1f)), Vector2Int(0, 2));
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3(2.5f, -2.5f, 3.5f)), Vector3Int(2, -2, 4));
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.1f, 0.0f, 7.9f)), Vector3Int(-1, 0, 7));
}

TEST(Vector2IntTest, IsAUsableMapKey) {
    std::unordered_map<Vector2Int, int> cells;
    for (int x = -20; x <= 20; ++x)
        for (int y = -20; y <= 20; ++y) cells[{x, y}] = x * 100 + y;
    // -20 to 20 inclusive is 41 values per axis, so a smaller size means that two cells were taken
    // as equal.
    EXPECT_EQ(cells.size(), 41u * 41u);
    EXPECT_EQ(cells.at({-3, 7}), -293);
    EXPECT_EQ(cells.count({21, 0}), 0u);

    // Mirrored and swapped cells must not collide into one key.
    std::unordered_set<size_t> hashes;
    // A hash that merely xors the components would give (1, 2) and (2, 1) the same value.
    std::hash<Vector2Int> h;
    for (Vector2Int v : {Vector2Int(1, 2), Vector2Int(2, 1), Vector2Int(-1, -2), Vector2Int(-2, -1)})
        hashes.insert(h(v));
    EXPECT_EQ(hashes.size(), 4u);

    std::unordered_map<Vector3Int, int> cells3;
    cells3[{1, 2, 0}] = 1;
    cells3[{1, 2, 1}] = 2;
    cells3[{2, 1, 0}] = 3;
    EXPECT_EQ(cells3.size(), 3u);
    EXPECT_EQ(cells3.at({1, 2, 1}), 2);
}

TEST(Vector2IntTest, OrdersByXThenY) {
    // Listed in reverse, so the result "abc" can only come from the ordering: x decides first,
    // then y.
    std::map<Vector2Int, char> ordered{{{1, 0}, 'c'}, {{0, 5}, 'b'}, {{0, -5}, 'a'}};
    std::string order;
    for (auto& [k, v] : ordered) order += v;
    EXPECT_EQ(order, "abc");
    EXPECT_LT(Vector3Int(0, 0, 1), Vector3Int(0, 1, 0));
}

TEST(Vector2IntTest, ArithmeticWrapsInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(Vector2Int(kMax, 0) + Vector2Int::one, Vector2Int(kMin, 1));
    EXPECT_EQ(-Vector2Int(kMin, 3), Vector2Int(kMin, -3));
    // The true quotient, 2147483648, does not fit in int32_t, and a plain signed division here is
    // undefined in C++.
    EXPECT_EQ(Vector2Int(kMin, 6) / -1, Vector2Int(kMin, -6));
    // 2147483647 * 2 is 4294967294, which wraps to -2 in 32 bits.
    EXPECT_EQ(Vector3Int(kMax, 1, 2) * 2, Vector3Int(-2, 2, 4));
    // Distances of far-apart cells are computed without overflow.
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(kMin, 0), Vector2Int(kMax, 0)), 4294967295.0f);
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(0, 0), Vector2Int(3, 4)), 5.0f);
}

TEST(Vector2IntTest, Conversions) {
    Vector2 f = Vector2Int(3, -4);
    EXPECT_EQ(f, Vector2(3.0f, -4.0f));
    Vector3Int cell = Vector2Int(3, -4);
    EXPECT_EQ(cell, Vector3Int(3, -4, 0));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
    Vector3 world = Vector3Int(1, 2, 3);
    EXPECT_EQ(world, Vector3(1, 2, 3));
    Vector2Int v(5, -5);
    // Clamp changes v in place, component by component: 5 comes down to 3 and -5 goes up to 0.
    v.Clamp(Vector2Int(0, 0), Vector2Int(3, 3));
    EXPECT_EQ(v, Vector2Int(3, 0));
}

}  // namespace
}  // namespace engine
