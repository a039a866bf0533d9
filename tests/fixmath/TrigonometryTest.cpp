/*
 * Pins the lookup tables and the integer trigonometry built on them to worked values. Sine and
 * cosine tables hold 4096 steps per turn and the arccosine table 1025 rows from ratio -1 to 1,
 * with values in ten-thousandths. The first test reads the tables directly, and the parameterised
 * suites go through IntMath, so a table error and an index error can be told apart. Degree
 * conversion and square roots are checked by numerator and denominator, because an equal ratio can
 * have other terms.
 */
#include <gtest/gtest.h>

#include "fixmath/IntMath.h"
#include "fixmath/LookupTables.h"

namespace {

TEST(LookupTables, TellingRows) {
    const std::pair<int, int> sine[] = {{0, 0},     {1, 15},   {1023, 10000},  {1024, 10000},
                                        {2047, 15}, {2048, 0}, {3072, -10000}, {4095, -15}};
    for (const auto& [k, v] : sine) {
        EXPECT_EQ(SinCosLookupTable::sin_table[k], v) << k;
    }
    const std::pair<int, int> cosine[] = {{0, 10000}, {1024, 0}, {2048, -10000}, {3072, 0}};
    for (const auto& [k, v] : cosine) {
        EXPECT_EQ(SinCosLookupTable::cos_table[k], v) << k;
    }
    // Row k stands for the ratio (k - 512) / 512: row 256 is -0.5 with 20944, row 512 is 0 with
    // 15708, a quarter turn.
    const std::pair<int, int> arccosine[] = {{0, 31416},   {1, 30791},  {256, 20944}, {512, 15708},
                                             {768, 10472}, {1023, 625}, {1024, 0}};
    for (const auto& [k, v] : arccosine) {
        EXPECT_EQ(AcosLookupTable::table[k], v) << k;
    }
}

struct AngleCase {
    VFactor angle;
    std::int32_t sine;
    std::int32_t cosine;
};

// Runs one angle through sin, cos and sincos, so the three must agree on the table index.
class SineCosineTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SineCosineTest, ReadsTheTableAtTheTruncatedIndex) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(IntMath::sin(c.angle.nom, c.angle.den), VFactor(c.sine, 10000));
    // VFactor equality compares ratios, so the denominator 10000 needs its own check.
    EXPECT_EQ(IntMath::sin(c.angle.nom, c.angle.den).den, 10000);
    EXPECT_EQ(IntMath::cos(c.angle.nom, c.angle.den), VFactor(c.cosine, 10000));
    VFactor s;
    VFactor c2;
    IntMath::sincos(s, c2, c.angle);
    EXPECT_EQ(s.nom, c.sine);
    EXPECT_EQ(c2.nom, c.cosine);
}

// The index is angle * 4096 / (2 * pi) with its fraction dropped, then wrapped into 0..4095. One
// radian gives 651.9 and reads 651. For -90 degrees, -1023.97 truncates to -1023 and wraps to
// 3073, which is why the cosine is 15 and not 0.
INSTANTIATE_TEST_SUITE_P(WorkedValues, SineCosineTest,
                         ::testing::Values(AngleCase{VFactor::pi, 0, -10000},             // index 2048
                                           AngleCase{IntMath::PI, 15, -10000},            // index 2047
                                           AngleCase{VFactor(15708, 10000), 10000, 0},    // index 1024
                                           AngleCase{VFactor(1, 1), 8407, 5415},          // index 651
                                           AngleCase{IntMath::Deg2Rad(30), 4996, 8663},   // index 341
                                           AngleCase{IntMath::Deg2Rad(90), 10000, 15},    // index 1023
                                           AngleCase{IntMath::Deg2Rad(-90), -10000, 15},  // index 3073
                                           AngleCase{VFactor(-1, 10000), 0, 10000},  // truncates to index 0
                                           AngleCase{VFactor(5, 0), 0, 10000}));     // zero divisor: index 0

TEST(Trigonometry, DegreesToRadians) {
    EXPECT_EQ(IntMath::Deg2Rad(30).nom, 31415 * 30);
    EXPECT_EQ(IntMath::Deg2Rad(30).den, 1800000);
    // The fraction's denominator multiplies into 1800000 without reduction: 3/2 degrees gives
    // 31415 * 3 over 3600000.
    const VFactor r = IntMath::Deg2Rad(VFactor(3, 2));
    EXPECT_EQ(r.nom, 31415 * 3);
    EXPECT_EQ(r.den, 3600000);
}

struct AcosCase {
    std::int64_t nom;
    std::int64_t den;
    std::int64_t radians;
};

class ArccosineTest : public ::testing::TestWithParam<AcosCase> {};

TEST_P(ArccosineTest, ClampsAndReadsTheTable) {
    const AcosCase& c = GetParam();
    const VFactor angle = IntMath::acos(c.nom, c.den);
    EXPECT_EQ(angle.nom, c.radians);
    EXPECT_EQ(angle.den, 10000);
}

// Ratios beyond -1 or 1 are clamped to the end rows, and a zero divisor gives angle 0. The row is
// the nearest one: 707/1000 is 361.98 steps of 1/512, so the angle is that of 362/512, 7855, while
// 361/512 would give about 7883.
INSTANTIATE_TEST_SUITE_P(WorkedValues, ArccosineTest,
                         ::testing::Values(AcosCase{0, 1000, 15708}, AcosCase{1000, 1000, 0},
                                           AcosCase{-1000, 1000, 31416}, AcosCase{707, 1000, 7855},
                                           AcosCase{500, 1000, 10472}, AcosCase{-500, 1000, 20944},
                                           AcosCase{2000, 1000, 0}, AcosCase{1, 0, 0}, AcosCase{3, 2, 0},
                                           AcosCase{-3, 2, 31416}));

TEST(Trigonometry, RootOfARatio) {
    // Small terms are scaled by 10000 before their integer roots are taken: 1/4 becomes
    // 10000/40000, hence 100/200. Without this, roots of small terms would lose their fraction.
    const VFactor quarter = IntMath::Sqrt(VFactor(1, 4));
    EXPECT_EQ(quarter.nom, 100);
    EXPECT_EQ(quarter.den, 200);
    // A ratio of zero has the root 0/1, and a negative ratio also comes back with denominator 1.
    EXPECT_EQ(IntMath::Sqrt(VFactor(0, 5)).nom, 0);
    EXPECT_EQ(IntMath::Sqrt(VFactor(0, 5)).den, 1);
    EXPECT_EQ(IntMath::Sqrt(VFactor(-1, 4)).den, 1);
    const VFactor large = IntMath::Sqrt(VFactor(40000, 10000));  // both above 9999: not rescaled
    EXPECT_EQ(large.nom, 200);
    EXPECT_EQ(large.den, 100);
    const VFactor negatives = IntMath::Sqrt(VFactor(-9, -4));  // positive ratio of two negative terms
    EXPECT_EQ(negatives.nom, 300);
    EXPECT_EQ(negatives.den, 200);
}

}  // namespace
