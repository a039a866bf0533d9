/*
 * Checks the two-component integer vector: lengths, normalising to 1000, quarter turns, products
 * and conversions. Expected values are exact integers, so they also fix the rounding of each
 * operation. Division and factor products round halves away from zero, and the Long variants are
 * tried with results beyond 32 bits.
 */
#include <gtest/gtest.h>

#include "fixmath/IntMath.h"
#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"

namespace {

TEST(VInt2, NormalisesAtAHundredfoldScale) {
    // The vector is scaled by 100 before its length is taken: (100, 100) has length 141, and 100 *
    // 1000 / 141 gives 709. With the unscaled length of 1 the result would be 1000.
    EXPECT_EQ(VInt2(1, 1).normalized(), VInt2(709, 709));
    EXPECT_EQ(VInt2(3000, 4000).normalized(), VInt2(600, 800));
    EXPECT_EQ(VInt2(0, 0).normalized(), VInt2(0, 0));
    VInt2 v(0, -7);
    v.Normalize();
    EXPECT_EQ(v, VInt2(0, -1000));
    EXPECT_EQ(VInt2(3000, 4000).magnitude(), 5000);
    EXPECT_EQ(VInt2(3, 4).sqrMagnitude(), 25);
    EXPECT_EQ(VInt2(100000, 0).sqrMagnitudeLong(), 10000000000LL);
}

TEST(VInt2, ClampMagnitude) {
    EXPECT_EQ(VInt2::ClampMagnitude(VInt2(3000, 4000), 1000), VInt2(600, 800));
    EXPECT_EQ(VInt2::ClampMagnitude(VInt2(300, 400), 1000), VInt2(300, 400));
    // A length equal to the limit leaves the vector as it is.
    EXPECT_EQ(VInt2::ClampMagnitude(VInt2(600, 800), 1000), VInt2(600, 800));
}

TEST(VInt2, QuarterTurns) {
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), 0), VInt2(1, 2));
    // One turn maps (x, y) to (y, -x).
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), 1), VInt2(2, -1));
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), 2), VInt2(-1, -2));
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), 3), VInt2(-2, 1));
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), 5), VInt2::Rotate(VInt2(1, 2), 1));
    // The count is taken modulo 4, so -1 acts as 3; INT32_MIN is a multiple of 4 and leaves the
    // vector alone.
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), -1), VInt2(-2, 1));
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), -4), VInt2(1, 2));
    EXPECT_EQ(VInt2::Rotate(VInt2(1, 2), INT32_MIN), VInt2(1, 2));
}

TEST(VInt2, ProductsIndexerAndConversions) {
    EXPECT_EQ(VInt2::Dot(VInt2(1, 2), VInt2(3, 4)), 11);
    EXPECT_EQ(VInt2::DotLong(VInt2(100000, 0), VInt2(100000, 0)), 10000000000LL);
    EXPECT_EQ(VInt2::DetLong(VInt2(1, 2), VInt2(3, 4)), -2);
    EXPECT_EQ(VInt2(1, 2) * 3, VInt2(3, 6));
    EXPECT_EQ(VInt2(1, 2) - VInt2(3, 5), VInt2(-2, -3));
    EXPECT_EQ(VInt2(VInt(4), VInt(5)), VInt2(4, 5));
    VInt2 v(1, 2);
    v.Set(1, 9);
    // Set ignores an index other than 0 and 1, whereas reading such an index gives y.
    v.Set(2, 7);
    EXPECT_EQ(v, VInt2(1, 9));
    EXPECT_EQ(v[5], 9);
    EXPECT_EQ(VInt2::FromInt3XZ(VInt3(1, 2, 3)), VInt2(1, 3));
    EXPECT_EQ(VInt2::ToInt3XZ(VInt2(1, 3)), VInt3(1, 0, 3));
    EXPECT_EQ(VInt2(1, 2).GetHashCode(), 49157 + 2 * 98317);
    EXPECT_EQ(VInt2(1, -2).ToString(), "(1, -2)");
    EXPECT_EQ(VInt2(3, 5) * VFactor(1, 2), VInt2(2, 3));
    EXPECT_EQ(VInt2(3, 5) / VFactor(2, 1), VInt2(2, 3));
    EXPECT_EQ(IntMath::Divide(VInt2(3, 5), 1000, 2000), VInt2(2, 3));
    EXPECT_EQ(IntMath::Divide(VInt2(3, 5), std::int64_t{2}), VInt2(2, 3));
}

}  // namespace
