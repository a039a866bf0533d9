/*
 * Checks VFactor, a fraction of two integers that is not reduced. Arithmetic tests compare the
 * exact terms through ExpectTerms, since == would accept any equal ratio. The other tests cover
 * comparison, conversion, signs and the halving done by strip. A zero denominator runs through
 * several of them, as it has a defined result in each.
 */
#include <gtest/gtest.h>

#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"

namespace {

void ExpectTerms(const VFactor& f, std::int64_t nom, std::int64_t den) {
    EXPECT_EQ(f.nom, nom);
    EXPECT_EQ(f.den, den);
}

TEST(VFactor, ComparesByCrossMultiplicationWithTheSignRule) {
    EXPECT_TRUE(VFactor(1, 2) == VFactor(2, 4));
    // The denominators differ in sign, so the cross products 3 and 2 are compared in reverse: 3 >
    // 2 means -1/2 is less than -1/3.
    EXPECT_TRUE(VFactor(-1, 2) < VFactor(1, -3));
    EXPECT_TRUE(VFactor(1, -2) < 0);
    EXPECT_TRUE(VFactor(1, 3) < VFactor(1, 2));
    EXPECT_TRUE(VFactor(1, 2) >= VFactor(2, 4));
    EXPECT_FALSE(VFactor(1, 2) > VFactor(2, 4));
    EXPECT_TRUE(VFactor(3, 2) > 1);
    EXPECT_TRUE(VFactor(4, 2) == 2);
    EXPECT_TRUE(VFactor(1, 0) <= 0);  // a zero denominator counts with the negative ones
    EXPECT_TRUE(VFactor(1, 2).Equals(VFactor(3, 6)));
}

TEST(VFactor, ArithmeticKeepsTheTermsUnreduced) {
    // Equal denominators are kept, giving 2/2 rather than 4/4; different ones are multiplied.
    ExpectTerms(VFactor(1, 2) + VFactor(1, 2), 2, 2);
    ExpectTerms(VFactor(1, 2) + VFactor(1, 3), 5, 6);
    // Equal denominators cancel in a division, so the result is 1/2 and not 3/6.
    ExpectTerms(VFactor(1, 3) / VFactor(2, 3), 1, 2);
    ExpectTerms(VFactor(1, 2) / VFactor(1, 3), 3, 2);
    ExpectTerms(VFactor(1, 2) - VFactor(1, 3), 1, 6);
    ExpectTerms(VFactor(1, 2) + 3, 7, 2);
    ExpectTerms(VFactor(7, 2) - 3, 1, 2);
    ExpectTerms(VFactor(1, 2) * 3, 3, 2);
    ExpectTerms(VFactor(1, 2) * VFactor(3, 5), 3, 10);
    ExpectTerms(VFactor(1, 2) / 3, 1, 6);
    ExpectTerms(-VFactor(1, 2), -1, 2);
    ExpectTerms(VFactor(2, 3).Inverse(), 3, 2);
    ExpectTerms(VInt(1500) * VFactor(1, 3), 1500, 3);
    // With the integer on the left the product is a rounded integer, halves going away from zero:
    // 3.5 gives 4 and -3.5 gives -4.
    EXPECT_EQ(7 * VFactor(1, 2), 4);
    EXPECT_EQ(-7 * VFactor(1, 2), -4);
}

TEST(VFactor, Conversions) {
    EXPECT_EQ(VFactor(7, 2).roundInt(), 4);
    EXPECT_EQ(VFactor(-7, 2).roundInt(), -4);
    EXPECT_EQ(VFactor(7, 2).integer(), 3);
    EXPECT_EQ(VFactor(-7, 2).integer(), -3);
    // With a zero denominator, integer() gives 0 while roundInt() hands back the numerator.
    EXPECT_EQ(VFactor(7, 0).integer(), 0);
    EXPECT_EQ(VFactor(7, 0).roundInt(), 7);
    EXPECT_EQ(VFactor(1, 3).vint(), 333);
    EXPECT_EQ(VFactor(2, 3).vint(), 667);
    EXPECT_FLOAT_EQ(VFactor(1, 4).single(), 0.25f);
    EXPECT_EQ(VFactor(3, 2).ToString(), "1.5");
}

TEST(VFactor, SignTests) {
    EXPECT_TRUE(VFactor(1, 2).IsPositive());
    EXPECT_TRUE(VFactor(-1, -2).IsPositive());
    // The zero denominator counts as negative, so the numerator -1 makes the value positive.
    EXPECT_TRUE(VFactor(-1, 0).IsPositive());
    EXPECT_TRUE(VFactor(1, -2).IsNegative());
    EXPECT_TRUE(VFactor(1, 0).IsNegative());
    EXPECT_FALSE(VFactor(0, 5).IsPositive());
    EXPECT_FALSE(VFactor(0, -5).IsNegative());
    EXPECT_TRUE(VFactor(0, 5).IsZero());
}

TEST(VFactor, StripHalvesWhileBothTermsAreAboveTheLimit) {
    // Halving stops once a term is no longer above 2^23: three halvings take 2^26 to 2^23 and 2^30
    // to 2^27.
    VFactor big(std::int64_t{1} << 30, std::int64_t{1} << 26);
    big.strip();
    ExpectTerms(big, std::int64_t{1} << 27, std::int64_t{1} << 23);

    VFactor small(5, std::int64_t{1} << 40);
    small.strip();
    ExpectTerms(small, 5, std::int64_t{1} << 40);

    VFactor mixed(-(std::int64_t{1} << 40), std::int64_t{1} << 30);  // a negative term counts as above
    mixed.strip();
    ExpectTerms(mixed, -(std::int64_t{1} << 33), std::int64_t{1} << 23);

    // Halving leaves -1 at -1, so two negative terms both settle there.
    VFactor bothNegative(-(std::int64_t{1} << 40), -(std::int64_t{1} << 35));  // ends instead of looping
    bothNegative.strip();
    ExpectTerms(bothNegative, -1, -1);
}

TEST(VFactor, Constants) {
    ExpectTerms(VFactor::max, 2147483647, 1);
    ExpectTerms(VFactor::min, -2147483648LL, 1);
    ExpectTerms(VFactor::pi, 31416, 10000);
    ExpectTerms(VFactor::twoPi, 62832, 10000);
    EXPECT_EQ(VFactor(1, 2).GetHashCode(), VFactor(1, 2).GetHashCode());
}

}  // namespace
