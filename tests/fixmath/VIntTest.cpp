/*
 * Checks VInt, an integer counting thousandths, through its raw field i. Products and quotients
 * are rescaled by 1000 and rounded, sums work on the raw values, and text shows the value divided
 * by 1000.
 */
#include <gtest/gtest.h>

#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"

namespace {

TEST(VInt, ProductsAndQuotientsRescaleWithRounding) {
    EXPECT_EQ((VInt(1500) * VInt(1500)).i, 2250);
    EXPECT_EQ((VInt(1) * VInt(499)).i, 0);
    EXPECT_EQ((VInt(1) * VInt(500)).i, 1);
    EXPECT_EQ((VInt(2000) / VInt(3000)).i, 667);
    // A zero divisor leaves the scaled numerator 1000 * 1000 undivided.
    EXPECT_EQ((VInt(1000) / VInt(0)).i, 1000000);
}

TEST(VInt, IntegerOperandsCountAsRawThousandths) {
    // The divisor 2 counts as 0.002, giving 2000 * 1000 / 2, while a plain integer factor
    // multiplies without rescaling.
    EXPECT_EQ((VInt(2000) / 2).i, 1000000);
    EXPECT_EQ((VInt(2000) * 2).i, 4000);
    const VInt five = 5;
    EXPECT_EQ(five.i, 5);
    EXPECT_EQ(static_cast<std::int64_t>(VInt(-3)), -3);
}

TEST(VInt, ArithmeticAndComparisonOnRawValues) {
    EXPECT_EQ((VInt(3) + VInt(4)).i, 7);
    EXPECT_EQ((VInt(3) - VInt(4)).i, -1);
    EXPECT_EQ((-VInt(3)).i, -3);
    // Addition wraps on overflow.
    EXPECT_EQ((VInt::MaxValue + VInt(1)).i, INT32_MIN);
    EXPECT_LT(VInt(1), VInt(2));
    EXPECT_GE(VInt(2), VInt(2));
    EXPECT_NE(VInt(1), VInt(2));
    EXPECT_TRUE(VInt(7).Equals(VInt(7)));
    EXPECT_EQ(VInt(-42).GetHashCode(), -42);
}

TEST(VInt, TextIsTheSinglePrecisionValue) {
    EXPECT_EQ(VInt(1500).ToString(), "1.5");
    EXPECT_EQ(VInt(-250).ToString(), "-0.25");
    EXPECT_EQ(VInt(0).ToString(), "0");
    EXPECT_EQ(VInt(1).ToString(), "0.001");
    // Text keeps seven significant digits: 2147483.647 becomes 2147484.
    EXPECT_EQ(VInt(2147483647).ToString(), "2147484");
    EXPECT_EQ(VFactor(3, 0).ToString(), "Infinity");
    EXPECT_EQ(VFactor(15, 1).ToString(), "15");
    EXPECT_EQ(VFactor(123456789, 1).ToString(), "1.234568E+08");
    EXPECT_EQ(VFactor(1, 1000000).ToString(), "1E-06");
    EXPECT_FLOAT_EQ(VInt(1500).scalar(), 1.5f);
}

}  // namespace
