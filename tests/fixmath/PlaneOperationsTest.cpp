/*
 * Checks the plane geometry of IntMath on small shapes whose answers can be worked out by hand:
 * segment crossings, line coefficients, points in polygons and a move against a polygon's edges.
 * Segments are given as a start and a vector, not as two end points. Results come back through
 * reference arguments, which the functions also write when they return false.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixmath/IntMath.h"

namespace {

TEST(IntMathSegments, CrossingAndParallelSegments) {
    VInt2 point(9, 9);
    EXPECT_TRUE(IntMath::IntersectSegment(VInt2(0, 0), VInt2(10, 0), VInt2(5, -5), VInt2(0, 10), point));
    EXPECT_EQ(point, VInt2(5, 0));
    // Parallel segments have no crossing, so the point is reset to zero and the earlier (5, 0)
    // does not linger.
    EXPECT_FALSE(IntMath::IntersectSegment(VInt2(0, 0), VInt2(10, 0), VInt2(0, 5), VInt2(10, 0), point));
    EXPECT_EQ(point, VInt2(0, 0));
    // The lines cross beyond the end of the second segment: the point is still set.
    EXPECT_FALSE(IntMath::IntersectSegment(VInt2(0, 0), VInt2(10, 0), VInt2(5, 1), VInt2(0, 10), point));
    EXPECT_EQ(point, VInt2(5, 0));
}

TEST(IntMathSegments, LineAndPointOnSegment) {
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 0;
    // The line is a * x + b * y + c = 0, and the start satisfies it: 4 * 1 - 3 * 2 + 2 = 0.
    IntMath::SegvecToLinegen(VInt2(1, 2), VInt2(3, 4), a, b, c);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(c, 2 * 3 - 4 * 1);
    EXPECT_TRUE(IntMath::IsPointOnSegment(VInt2(0, 0), VInt2(10, 0), 10, 0));
    EXPECT_FALSE(IntMath::IsPointOnSegment(VInt2(0, 0), VInt2(10, 0), 11, 0));
    EXPECT_FALSE(IntMath::IsPointOnSegment(VInt2(0, 0), VInt2(10, 0), -1, 0));
}

TEST(IntMathPolygons, EvenOddTestWithHalfOpenBorders) {
    const std::vector<VInt2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(IntMath::PointInPolygon(VInt2(5, 5), square));
    EXPECT_FALSE(IntMath::PointInPolygon(VInt2(15, 5), square));
    // The low borders belong to the square and the high ones do not, so squares laid side by side
    // never both claim a point on their common edge.
    EXPECT_TRUE(IntMath::PointInPolygon(VInt2(0, 5), square));
    EXPECT_TRUE(IntMath::PointInPolygon(VInt2(5, 0), square));
    EXPECT_FALSE(IntMath::PointInPolygon(VInt2(10, 5), square));
    EXPECT_FALSE(IntMath::PointInPolygon(VInt2(5, 10), square));
    const std::vector<VInt2> twoCorners = {{0, 0}, {10, 10}};
    EXPECT_FALSE(IntMath::PointInPolygon(VInt2(5, 5), twoCorners));
    EXPECT_FALSE(IntMath::PointInPolygon(VInt2(5, 5), {}));
}

TEST(IntMathPolygons, MovingSegmentSlidesAlongTheNearestEdge) {
    const std::vector<VInt2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    VInt2 nearPoint;
    VInt2 slide;
    // From the left, moving right and up into the square: crosses the left edge (corner 3 → 0) first.
    EXPECT_TRUE(IntMath::SegIntersectPlg(VInt2(-5, 4), VInt2(10, 2), square, nearPoint, slide));
    // The move ends at (5, 6), so (5, 1) is left after the crossing at (0, 5), and only (0, 1) of
    // that runs along the left edge.
    EXPECT_EQ(nearPoint, VInt2(0, 5));
    EXPECT_EQ(slide, VInt2(0, 1));
    EXPECT_FALSE(IntMath::SegIntersectPlg(VInt2(-5, 4), VInt2(-10, 2), square, nearPoint, slide));
    EXPECT_EQ(nearPoint, VInt2(0, 0));
    EXPECT_EQ(slide, VInt2(0, 0));
    const std::vector<VInt2> one = {{0, 0}};
    EXPECT_FALSE(IntMath::SegIntersectPlg(VInt2(-5, 4), VInt2(10, 2), one, nearPoint, slide));
}

}  // namespace
