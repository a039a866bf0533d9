/*
 * Checks that Number computes like a plain int64 although it keeps its value shifted by a
 * per-process offset, RandSeed. Unlike IntMath::Divide, its division truncates, so 85 / 2 is 42,
 * and a zero divisor gives 0.
 */
#include <gtest/gtest.h>

#include "fixmath/Number.h"

namespace {

TEST(Number, BehavesAsAPlainInt64) {
    const Number answer(42);
    EXPECT_EQ(answer.Value(), 42);
    EXPECT_EQ(Number(40) + Number(2), 42);
    EXPECT_EQ(Number(40) + 2, 42);
    EXPECT_EQ(2 + Number(40), 42);
    EXPECT_EQ(Number(50) - Number(8), 42);
    EXPECT_EQ(50 - Number(8), 42);
    EXPECT_EQ(Number(6) * Number(7), 42);
    EXPECT_EQ(Number(85) / Number(2), 42);
    EXPECT_EQ(Number(-85) / 2, -42);
    EXPECT_EQ(84 / Number(2), 42);
    EXPECT_EQ((-Number(7)).Value(), -7);
    EXPECT_TRUE(Number(3) == Number(3));
    EXPECT_TRUE(Number(3) != Number(4));
    EXPECT_TRUE(Number(3).Equals(Number(3)));
}

TEST(Number, DivisionByZeroGivesZero) {
    EXPECT_EQ(Number(7) / 0, 0);
    EXPECT_EQ(Number(7) / Number(0), 0);
    EXPECT_EQ(7 / Number(0), 0);
}

TEST(Number, ValueWritesAndTheOffsetStaysInside) {
    Number n(1);
    n.Value(-123456789012345LL);
    EXPECT_EQ(n.Value(), -123456789012345LL);
    EXPECT_GE(Number::RandSeed(), 1);
    EXPECT_LE(Number::RandSeed(), 9999);
    // A default Number holds a raw zero without the offset, so reading it takes the offset away
    // and gives a negative value.
    EXPECT_EQ(Number().Value(), -Number::RandSeed());
    EXPECT_EQ(Number(INT64_MAX).Value(), INT64_MAX);  // the offset wraps and unwraps
}

TEST(Number, HashFoldsTheTwoHalvesOfTheValue) {
    // The halves are combined by exclusive or: 1 and 2 give 3, while the two equal halves of -1
    // cancel to 0.
    EXPECT_EQ(Number(0x100000002LL).GetHashCode(), 3);
    EXPECT_EQ(Number(-1).GetHashCode(), 0);
}

}  // namespace
