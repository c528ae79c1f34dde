/*
 * Checks a box built from its centre and full size, so a size of 2 reaches 1 to either side.
 * Points on a face count as inside, and touching boxes intersect.
 */
#include "engine/base/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
    Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 0));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 0)));
    EXPECT_TRUE(b.Contains(Vector3(-1, -2, 0)));
    EXPECT_FALSE(b.Contains(Vector3(1.001f, 0, 0)));
    // A size of 0 leaves a flat box that contains z = 0 alone.
    EXPECT_FALSE(b.Contains(Vector3(0, 0, 0.001f)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 0))));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 0))));
}

TEST(BoundsTest, GrowingAndClosestPoint) {
    Bounds b(Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    b.Encapsulate(Vector3(4, -1, 1));
    EXPECT_EQ(b.min(), Vector3(0, -1, 0));
    EXPECT_EQ(b.max(), Vector3(4, 2, 2));
    // The added box spans (-1, -1, 4) to (1, 1, 6), so min x and max z move.
    b.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(4, 2, 6));
    b.Expand(2.0f);  // size grows by 2, extents by 1
    EXPECT_EQ(b.size(), Vector3(7, 5, 8));
    b.SetMinMax(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(b.center, Vector3(1, 1, 1));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 1.5f, 1)), Vector3(0.5f, 1.5f, 1));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, -3, 1)), Vector3(2, 0, 1));
    // The closest point is (2, 0, 1), so the squared distance is 3 * 3 + 3 * 3.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(5, -3, 1)), 18.0f);
}

}  // namespace
}  // namespace engine
