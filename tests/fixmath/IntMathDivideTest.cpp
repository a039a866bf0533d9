/*
 * Pins down the integer helpers of IntMath with fixed inputs: rounding division, bounds,
 * interpolation and powers of two. One table drives Divide at 64 and 32 bits from the same
 * operands. The later tests add inputs where the widths part, such as a zero divisor or operands
 * of mixed type.
 */
#include <gtest/gtest.h>

#include "fixmath/IntMath.h"

namespace {

// Both operands must fit in 32 bits, because the test narrows them for the second call. The
// results are separate fields since a zero divisor gives the dividend at 64 bits and 0 at 32 bits.
struct DivideCase {
    std::int64_t a;
    std::int64_t b;
    std::int64_t wide;
    std::int32_t narrow;
};

class IntMathDivideTest : public ::testing::TestWithParam<DivideCase> {};

TEST_P(IntMathDivideTest, RoundsHalvesAwayFromZeroInBothWidths) {
    const DivideCase& c = GetParam();
    EXPECT_EQ(IntMath::Divide(c.a, c.b), c.wide);
    EXPECT_EQ(IntMath::Divide(static_cast<std::int32_t>(c.a), static_cast<std::int32_t>(c.b)), c.narrow);
}

// Half the divisor is added in the dividend's direction before a truncating division: -5 / 2
// becomes -6 / 2 = -3, and -2499 / 1000 becomes -2999 / 1000 = -2.
INSTANTIATE_TEST_SUITE_P(WorkedValues, IntMathDivideTest,
                         ::testing::Values(DivideCase{5, 2, 3, 3}, DivideCase{-5, 2, -3, -3},
                                           DivideCase{5, -2, -3, -3}, DivideCase{-5, -2, 3, 3},
                                           DivideCase{3, 2, 2, 2}, DivideCase{-1, 2, -1, -1},
                                           DivideCase{7, 3, 2, 2}, DivideCase{1, 3, 0, 0},
                                           DivideCase{2, 3, 1, 1}, DivideCase{1500, 1000, 2, 2},
                                           DivideCase{-2499, 1000, -2, -2}, DivideCase{9, 0, 9, 0}));

// The true quotients, 2^63 and 2^31, do not fit their signed widths, and a plain C++ division
// would be undefined here.
TEST(IntMathDivide, MinimumOverMinusOneWrapsInsteadOfTrapping) {
    EXPECT_EQ(IntMath::Divide(INT64_MIN, std::int64_t{-1}), INT64_MIN);
    EXPECT_EQ(IntMath::Divide(INT32_MIN, -1), INT32_MIN);
}

TEST(IntMathBounds, AbsMinMaxClampLerp) {
    EXPECT_EQ(IntMath::Abs(-7), 7);
    EXPECT_EQ(IntMath::Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(IntMath::Min(3, -4), -4);
    EXPECT_EQ(IntMath::Max(3, -4), 3);
    EXPECT_EQ(IntMath::Max(std::int64_t{1} << 40, std::int64_t{5}), std::int64_t{1} << 40);
    EXPECT_EQ(IntMath::Clamp(-5, 0, 10), 0);
    EXPECT_EQ(IntMath::Clamp(15, 0, 10), 10);
    EXPECT_EQ(IntMath::Clamp(5, 0, 10), 5);
    EXPECT_EQ(IntMath::Lerp(0, 1000, 1, 3), 333);
    EXPECT_EQ(IntMath::Lerp(0, 1000, 1, 0), 0);  // 32-bit: zero divisor
    EXPECT_EQ(IntMath::Lerp(std::int64_t{0}, std::int64_t{1000}, std::int64_t{1}, std::int64_t{0}),
              1000);  // 64-bit: divides by 1
    EXPECT_EQ(IntMath::Lerp(std::int64_t{0}, std::int64_t{1000}, std::int64_t{1}, std::int64_t{2}), 500);
}

TEST(IntMathBounds, FactorMinimumAndMaximumKeepTheFirstOnATie) {
    // One half and two quarters are equal, so only the denominator tells which argument came back:
    // Max returns the first, Min the second.
    const VFactor half(1, 2);
    const VFactor twoQuarters(2, 4);
    EXPECT_EQ(IntMath::Max(half, twoQuarters).den, 2);
    EXPECT_EQ(IntMath::Min(half, twoQuarters).den, 4);
    EXPECT_EQ(IntMath::Max(VFactor(1, 3), half).den, 2);
}

TEST(IntMathPowersOfTwo, CeilingAndTest) {
    const std::pair<std::int32_t, std::int32_t> ceilings[] = {{0, 0}, {1, 1},       {5, 8},
                                                              {8, 8}, {1025, 2048}, {-3, 0}};
    for (const auto& [x, expected] : ceilings) {
        EXPECT_EQ(IntMath::CeilPowerOfTwo(x), expected) << x;
    }
    EXPECT_TRUE(IntMath::IsPowerOfTwo(0));
    EXPECT_TRUE(IntMath::IsPowerOfTwo(64));
    EXPECT_FALSE(IntMath::IsPowerOfTwo(6));
}

}  // namespace

namespace {

TEST(IntMathDivide, MixedOperandTypesTakeTheWideForm) {
    const std::int64_t wide = std::int64_t{1} << 40;
    EXPECT_EQ(IntMath::Divide(wide, 3), 366503875925LL);
    EXPECT_EQ(IntMath::Divide(9, std::int64_t{0}), 9);  // 64-bit zero-divisor rule
    EXPECT_EQ(IntMath::Divide(9LL, 0LL), 9);
    EXPECT_EQ(IntMath::Divide(9, 0), 0);  // both int32: the 32-bit form
    EXPECT_EQ(IntMath::Max(wide, 5), wide);
    EXPECT_EQ(IntMath::Max(5LL, 7), 7);
}

}  // namespace
