/*
 * Checks which points and areas rectangles count as inside, and how edges, size and centre follow
 * from one another. Both the float and the integer type are half-open: the minimum edge belongs to
 * the rectangle and the maximum edge does not, so neighbours that share an edge do not overlap.
 */
#include "engine/base/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsTheMinEdgesButNotTheMaxEdges) {
    Rect r(1, 2, 3, 4);  // x 1..4, y 2..6
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));
    EXPECT_TRUE(r.Contains(Vector2(3.999f, 5.999f)));
    EXPECT_FALSE(r.Contains(Vector2(4, 3)));
    EXPECT_FALSE(r.Contains(Vector2(2, 6)));
    EXPECT_FALSE(r.Contains(Vector2(0.999f, 3)));
    // A flipped rectangle contains nothing unless inverse is allowed.
    Rect flipped(4, 6, -3, -4);
    // This rectangle runs from (4, 6) back to (1, 2), the same area as r, but no x is both at
    // least 4 and below 1.
    EXPECT_FALSE(flipped.Contains(Vector3(2, 3, 0)));
    EXPECT_TRUE(flipped.Contains(Vector3(2, 3, 0), true));
}

TEST(RectTest, OverlapsNeedsSharedAreaNotJustAnEdge) {
    Rect a(0, 0, 2, 2);
    EXPECT_TRUE(a.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(a.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(a.Overlaps(Rect(0, -2, 2, 2)));
    // Here x runs from 3 back to 1, so the square from (1, 1) to (2, 2) is shared, but it counts
    // only when inverse is allowed.
    EXPECT_FALSE(a.Overlaps(Rect(3, 1, -2, 1)));
    EXPECT_TRUE(a.Overlaps(Rect(3, 1, -2, 1), true));
}

TEST(RectTest, DerivedValuesAndEdgeSetters) {
    Rect r = Rect::MinMaxRect(-1, -2, 3, 4);
    EXPECT_EQ(r, Rect(-1, -2, 4, 6));
    EXPECT_EQ(r.center(), Vector2(1, 1));
    EXPECT_EQ(r.max(), Vector2(3, 4));
    r.SetXMin(0);  // keeps xMax
    EXPECT_EQ(r, Rect(0, -2, 3, 6));
    r.SetCenter(Vector2(0, 0));
    // The size stays 3 by 6, so centring on the origin puts the corner at -3/2 and -6/2.
    EXPECT_EQ(r, Rect(-1.5f, -3, 3, 6));
}

TEST(RectTest, RectIntIsHalfOpenOverCells) {
    RectInt r(0, 0, 3, 2);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({2, 1}));
    EXPECT_FALSE(r.Contains({3, 1}));
    EXPECT_FALSE(r.Contains({2, 2}));
    EXPECT_TRUE(RectInt(2, 1, -2, -1).Contains({1, 0}));  // min/max are ordered
    EXPECT_TRUE(r.Overlaps(RectInt(2, 1, 5, 5)));
    // The cells of r end at column 2, so a rectangle starting at column 3 shares none of them.
    EXPECT_FALSE(r.Overlaps(RectInt(3, 0, 5, 5)));
}

}  // namespace
}  // namespace engine
