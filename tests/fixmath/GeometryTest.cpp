/*
 * Pins fixed-point geometry results to small hand-checkable cases: points in triangles, signed
 * areas and plane distances, segments against triangles and cylinders, and boxes against lines or
 * thick segments. Many cases come in pairs one step either side of a border, so they fix whether
 * touching counts as a hit. Output parameters are preset to marker values where a test checks that
 * a miss leaves them alone.
 */
#include <gtest/gtest.h>

#include "fixmath/VGeometry.h"

namespace {

using BattleDll::VGeometry;

struct TriangleCase {
    VInt3 p;
    bool inside;
};

class PointInTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

// An upright triangle in the x-y plane (z = 0).
const VInt3 kA(0, 0, 0);
// With kA at the origin, the long edge from kB to kC is the line x + y = 1000.
const VInt3 kB(1000, 0, 0);
const VInt3 kC(0, 1000, 0);

// Both implementations get the same expectation, so they must agree with each other as well as
// with the table.
TEST_P(PointInTriangleTest, BothMethodsAgreeOnEdgesVerticesAndOutside) {
    const TriangleCase& c = GetParam();
    EXPECT_EQ(VGeometry::PointInTriangle(c.p, kA, kB, kC), c.inside) << c.p.ToString();
    EXPECT_EQ(VGeometry::PointInTriangle_2(c.p, kA, kB, kC), c.inside) << c.p.ToString();
}

// The border counts as inside: (500, 500) lies on the long edge because its sum is 1000, while
// (501, 500) sums to 1001 and is outside.
INSTANTIATE_TEST_SUITE_P(Cases, PointInTriangleTest,
                         ::testing::Values(TriangleCase{{100, 100, 0}, true}, TriangleCase{{0, 0, 0}, true},
                                           TriangleCase{{1000, 0, 0}, true}, TriangleCase{{500, 0, 0}, true},
                                           TriangleCase{{500, 500, 0}, true},
                                           TriangleCase{{501, 500, 0}, false},
                                           TriangleCase{{500, -1, 0}, false},
                                           TriangleCase{{-1, 500, 0}, false},
                                           TriangleCase{{2000, 2000, 0}, false}));

TEST(PointInTriangle, GroundTrianglesUseTheXzProjectionAndIgnoreHeight) {
    const VInt3 a(0, 0, 0);
    const VInt3 b(1000, 0, 0);
    const VInt3 c(0, 0, 1000);
    EXPECT_TRUE(VGeometry::PointInTriangle(VInt3(100, 5000, 100), a, b, c));
    // In x and z the sum is 1800, beyond the long edge at 1000.
    EXPECT_FALSE(VGeometry::PointInTriangle(VInt3(900, 0, 900), a, b, c));
    EXPECT_TRUE(VGeometry::PointInTriangle(VInt3(100, 0, 100), a, c, b));  // either winding
    // A degenerate triangle contains only points of zero sub-areas: with no normal the y-z plane is used.
    const VInt3 d(0, 1000, 0);
    const VInt3 e(0, 2000, 0);
    EXPECT_TRUE(VGeometry::PointInTriangle(VInt3(0, 500, 0), a, d, e));
    // Seven units off the line, the sub-area with a and d is no longer zero (1000 × 7 when
    // doubled), so the point is rejected.
    EXPECT_FALSE(VGeometry::PointInTriangle(VInt3(0, 500, 7), a, d, e));
}

TEST(Geometry, TriangleAreaAndPlaneDistance) {
    // The result is twice the signed area: this triangle covers one half and gives 1, and swapping
    // two corners flips the sign.
    EXPECT_EQ(VGeometry::TriArea2D(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(VGeometry::TriArea2D(0, 0, 0, 1, 1, 0), -1);
    // The distance is signed: height 2500 less the plane's 1000 gives 1500, and a point below the
    // plane gives a negative value.
    EXPECT_EQ(VGeometry::PointDistancePlane(VInt3(0, 2500, 0), VInt3::up, VInt(1000)).i, 1500);
    EXPECT_EQ(VGeometry::PointDistancePlane(VInt3(0, -500, 0), VInt3::up, VInt(0)).i, -500);
    EXPECT_EQ(VGeometry::FltMin, VFactor::min);
    EXPECT_EQ(VGeometry::FltMax, VFactor::max);
}

TEST(SegmentTriangle, FrontSideOnly) {
    // Triangle in the x-y plane facing +z (Cross(b − a, c − a) points to +z).
    VFactor t(7, 7);
    EXPECT_TRUE(
        VGeometry::IntersectSegmentTriangle(VInt3(100, 100, 1000), VInt3(100, 100, -1000), kA, kB, kC, t));
    // The segment runs from z = 1000 to -1000 and meets z = 0 after 1000 of 2000 units.
    EXPECT_EQ(t, VFactor(1, 2));
    t = VFactor(7, 7);
    EXPECT_FALSE(
        VGeometry::IntersectSegmentTriangle(VInt3(100, 100, -1000), VInt3(100, 100, 1000), kA, kB, kC, t));
    // The raw numerator is checked because 7/7 has the same value as 1/1, so a comparison by value
    // could hide a write.
    EXPECT_EQ(t.nom, 7);  // unchanged on a miss
    EXPECT_TRUE(
        VGeometry::IntersectSegmentTriangle(VInt3(100, 100, 1000), VInt3(100, 100, 0), kA, kB, kC, t));
    EXPECT_EQ(t, VFactor(1, 1));  // ends exactly on the triangle
    EXPECT_FALSE(
        VGeometry::IntersectSegmentTriangle(VInt3(900, 900, 1000), VInt3(900, 900, -1000), kA, kB, kC, t));
    // This segment stops at z = 500, short of the plane.
    EXPECT_FALSE(
        VGeometry::IntersectSegmentTriangle(VInt3(100, 100, 1000), VInt3(100, 100, 500), kA, kB, kC, t));
}

TEST(SegmentCylinder, StartInsideIsPushedOutToTheSurface) {
    const VInt3 p(0, 0, 0);
    const VInt3 q(0, 2000, 0);
    VFactor t(9, 9);
    VInt3 normal(1, 1, 1);
    VInt3 hit(1, 1, 1);
    // The start is 200 from the axis, within the radius of 500. The hit moves outward along that
    // offset to x = 500 and keeps its height, with t zero because the start already counts as the
    // contact.
    EXPECT_TRUE(VGeometry::IntersectSegmentCylinderUnBottom(VInt3(200, 1000, 0), VInt3(3000, 1000, 0), p, q,
                                                            VInt(500), t, normal, hit));
    EXPECT_EQ(t, VFactor::zero);
    EXPECT_EQ(t.den, 1);
    // Directions are scaled so that 1000 stands for length one.
    EXPECT_EQ(normal, VInt3(1000, 0, 0));
    EXPECT_EQ(hit, VInt3(500, 1000, 0));
    // On the axis the offset is zero: no direction, the point stays.
    EXPECT_TRUE(VGeometry::IntersectSegmentCylinderUnBottom(VInt3(0, 1000, 0), VInt3(3000, 1000, 0), p, q,
                                                            VInt(500), t, normal, hit));
    EXPECT_EQ(normal, VInt3::zero);
    EXPECT_EQ(hit, VInt3(0, 1000, 0));
}

TEST(SegmentCylinder, EntersTheSideFromOutside) {
    VFactor t;
    VInt3 normal;
    VInt3 hit;
    EXPECT_TRUE(VGeometry::IntersectSegmentCylinderUnBottom(VInt3(-2000, 1000, 0), VInt3(2000, 1000, 0),
                                                            VInt3(0, 0, 0), VInt3(0, 2000, 0), VInt(500), t,
                                                            normal, hit));
    EXPECT_EQ(t.roundInt(), 0);
    // The start at x = -2000 reaches the side at x = -500, which is 0.375 of the way. Scaling by
    // 1000 before rounding keeps three decimals that roundInt() alone would lose.
    EXPECT_EQ(VFactor(t.nom * 1000, t.den).roundInt(), 375);  // 1500 of 4000 mm
    EXPECT_EQ(hit, VInt3(-500, 1000, 0));
    // The normal points away from the axis, back towards the start.
    EXPECT_EQ(normal, VInt3(-1000, 0, 0));
}

TEST(SegmentCylinder, MissesLeaveTheOutputs) {
    const VInt3 p(0, 0, 0);
    const VInt3 q(0, 2000, 0);
    VFactor t(9, 9);
    // Distinct components make a write to any one of them visible after a miss.
    VInt3 normal(1, 2, 3);
    VInt3 hit(4, 5, 6);
    const struct {
        VInt3 sa;
        VInt3 sb;
    } misses[] = {
        {{1000, 0, 0}, {1000, 2000, 0}},          // parallel to the axis, outside
        {{-2000, -500, 0}, {2000, -500, 0}},      // beyond the p end
        {{-2000, 2500, 0}, {2000, 2500, 0}},      // beyond the q end
        {{-2000, 1000, 900}, {2000, 1000, 900}},  // passes beside
    };
    // The markers are not reset between cases, so each miss must leave them as they were.
    for (const auto& miss : misses) {
        EXPECT_FALSE(
            VGeometry::IntersectSegmentCylinderUnBottom(miss.sa, miss.sb, p, q, VInt(500), t, normal, hit));
        EXPECT_EQ(normal, VInt3(1, 2, 3));
        EXPECT_EQ(hit, VInt3(4, 5, 6));
    }
}

TEST(BoxOverlap, LineAgainstSegmentWithRadius) {
    const VInt2 bmin(10000, -1000);
    const VInt2 bmax(12000, 1000);
    // The box lies beyond q on the line through p and q.
    EXPECT_TRUE(VGeometry::checkOverlapSegment(VInt2(0, 0), VInt2(1000, 0), bmin, bmax));
    // With a radius the segment's ends count: it reaches x = 1100 at most, far short of 10000.
    EXPECT_FALSE(VGeometry::checkOverlapSegment(VInt2(0, 0), VInt2(1000, 0), 100, bmin, bmax));
    // 9900 + 100 equals the box edge at 10000 and counts as overlap; one unit less, as in the next
    // case, does not.
    EXPECT_TRUE(VGeometry::checkOverlapSegment(VInt2(0, 0), VInt2(9900, 0), 100, bmin, bmax));  // touches
    EXPECT_FALSE(VGeometry::checkOverlapSegment(VInt2(0, 0), VInt2(9899, 0), 100, bmin, bmax));
    EXPECT_FALSE(VGeometry::checkOverlapSegment(VInt2(0, 5000), VInt2(1000, 5000), bmin, bmax));
    EXPECT_TRUE(
        VGeometry::checkOverlapSegment(VInt2(11000, 0), VInt2(11000, 0), 0, bmin, bmax));  // a point inside
    // Both ends coincide, so the segment is a single point, here outside the box.
    EXPECT_FALSE(VGeometry::checkOverlapSegment(VInt2(0, 0), VInt2(0, 0), 0, bmin, bmax));
    // The first end is outside the box and the second inside, which is enough even with radius
    // zero.
    EXPECT_TRUE(VGeometry::checkOverlapSegment(VInt2(13000, 3000), VInt2(11000, 0), 0, bmin, bmax));
}

}  // namespace
