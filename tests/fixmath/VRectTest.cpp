/*
 * Checks an integer rectangle stored as a position and a size, where the size may be negative. The
 * tests fix which edges count as inside, how inverted rectangles behave with and without the extra
 * flag, and which edge stays put when another is set.
 */
#include <gtest/gtest.h>

#include "fixmath/VRect.h"
#include "platform/core/Debug.h"

namespace {

TEST(VRect, ContainsIncludesTheNearEdgesOnly) {
    const VRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(VInt2(0, 0)));
    EXPECT_TRUE(r.Contains(VInt2(9, 9)));
    EXPECT_FALSE(r.Contains(VInt2(10, 5)));
    EXPECT_TRUE(r.Contains(VInt3(5, 5, 99)));
    EXPECT_FALSE(r.Contains(VInt3(5, 10, 0)));
}

TEST(VRect, InvertedRectangles) {
    const VRect inverted(10, 0, -10, 5);
    EXPECT_FALSE(inverted.Contains(VInt3(5, 2, 0)));
    // With the flag, a width of -10 from x = 10 covers 0 to 10. The starting edge 10 is inside and
    // the far edge 0 is outside.
    EXPECT_TRUE(inverted.Contains(VInt3(5, 2, 0), true));
    EXPECT_TRUE(inverted.Contains(VInt3(10, 2, 0), true));
    EXPECT_FALSE(inverted.Contains(VInt3(0, 2, 0), true));
    EXPECT_EQ(VRect::OrderMinMax(inverted), VRect(0, 0, 10, 5));
    EXPECT_FALSE(inverted.Overlaps(VRect(2, 1, 2, 2)));
    EXPECT_TRUE(inverted.Overlaps(VRect(2, 1, 2, 2), true));
    EXPECT_EQ(inverted, VRect(10, 0, -10, 5));
}

TEST(VRect, OverlapIsStrict) {
    EXPECT_FALSE(VRect(0, 0, 10, 10).Overlaps(VRect(10, 0, 5, 5)));
    EXPECT_TRUE(VRect(0, 0, 10, 10).Overlaps(VRect(9, 9, 5, 5)));
}

TEST(VRect, EdgesAndCentre) {
    VRect r = VRect::MinMaxRect(2, 3, 12, 8);
    EXPECT_EQ(r, VRect(2, 3, 10, 5));
    EXPECT_EQ(r.max(), VInt2(12, 8));
    // Setting xMin keeps the right edge at 12, so the width shrinks to 8; setting x below moves
    // the rectangle and keeps its width.
    r.xMin(4);
    EXPECT_EQ(r, VRect(4, 3, 8, 5));
    r.x(0);
    EXPECT_EQ(r, VRect(0, 3, 8, 5));
    r.yMax(10);
    EXPECT_EQ(r.height(), 7);
    EXPECT_EQ(r.center(), VInt2(4, 6));
    r.center(VInt2(100, 100));
    EXPECT_EQ(r.position(), VInt2(96, 97));
    r.min(VInt2(90, 90));
    EXPECT_EQ(r, VRect(90, 90, 14, 14));
    // Half of a negative size rounds down: -5 gives -3, so the centre is -3 - 3 = -6.
    EXPECT_EQ(VRect(-3, 0, -5, 0).center(), VInt2(-6, 0));
}

TEST(VRect, TextAndHash) {
    EXPECT_EQ(VRect(5, -1, 10, 3).ToString(), "(x:5.00, y:-1.00, width:10.00, height:3.00)");
    EXPECT_EQ(VRect(5, -1, 10, 3).ToString("D3"), "(x:005, y:-001, width:010, height:003)");
    Engine::LogCapture log;
    // An unknown format logs an error and falls back to plain numbers.
    EXPECT_EQ(VRect(5, -1, 10, 3).ToString("Q"), "(x:5, y:-1, width:10, height:3)");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Q"));
    EXPECT_EQ(VRect(1, 8, 3, 4).GetHashCode(), 1 ^ (3 << 2) ^ (8 >> 2) ^ (4 >> 1));
}

}  // namespace
