/*
 * Checks the three-component vector whose lengths and directions are counted in thousandths. A
 * table of cases drives length, distance and both normalisations through the same vector,
 * including values near the integer limits. The remaining tests cover products, angles, turns
 * about the y axis, component arithmetic and text parsing. Several operations that look alike
 * differ in rounding, scale or treatment of zero, and the cases are placed where those differences
 * show.
 */
#include <gtest/gtest.h>

#include "fixmath/IntMath.h"
#include "fixmath/VInt3.h"
#include "platform/core/Debug.h"

namespace {

struct LengthCase {
    VInt3 v;
    std::int32_t magnitude;
    std::int32_t distanceFromZero;
    VInt3 normalized;
    VInt3 normal2D;
};

// Compares four results for one vector. They need separate expectations because magnitude() rounds
// while Distance() truncates: (1, 1, 1) has length 1.73 and gives 2 and 1.
class VInt3LengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(VInt3LengthTest, LengthsAndNormalisation) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(c.v.magnitude().i, c.magnitude);
    EXPECT_EQ(VInt3::Distance(VInt3::zero, c.v).i, c.distanceFromZero);
    EXPECT_EQ(c.v.normalized(), c.normalized);
    // Normal2D changes the vector it is called on as well as returning it, so it works on a copy
    // of the constant case.
    VInt3 flat = c.v;
    EXPECT_EQ(flat.Normal2D(), c.normal2D);
    EXPECT_EQ(flat, c.normal2D);
}

// Normalising divides by the truncated length, so (1, 1, 0) gives 1000 in both components.
// Normal2D drops y, except that a vector with no horizontal part stays unchanged, as (0, 5, 0)
// does. At (2000000000, 0, 2000000000) the length is capped at 2147483647, so 2000000000 * 1000 /
// 2147483647 gives 931 instead of 707.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, VInt3LengthTest,
    ::testing::Values(
        LengthCase{{3000, 4000, 0}, 5000, 5000, {600, 800, 0}, {1000, 0, 0}},
        LengthCase{{3000, 0, 4000}, 5000, 5000, {600, 0, 800}, {600, 0, 800}},
        LengthCase{{1000, 1000, 1000}, 1732, 1732, {577, 577, 577}, {707, 0, 707}},
        LengthCase{{1, 1, 0}, 1, 1, {1000, 1000, 0}, {1000, 0, 0}},
        LengthCase{{1, 1, 1}, 2, 1, {1000, 1000, 1000}, {1000, 0, 1000}},
        LengthCase{{0, 5, 0}, 5, 5, {0, 1000, 0}, {0, 5, 0}},
        LengthCase{{0, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0}},
        // Far beyond any map the lengths saturate and the directions keep their sign.
        LengthCase{{300000000, 0, 0}, 214748365, 300000000, {1000, 0, 0}, {1000, 0, 0}},
        LengthCase{{1500000000, 0, 1500000000}, 214748365, 2121320343, {707, 0, 707}, {707, 0, 707}},
        LengthCase{{2000000000, 0, 2000000000}, 214748365, 2147483647, {931, 0, 931}, {931, 0, 931}},
        LengthCase{{INT32_MIN, INT32_MIN, INT32_MIN},
                   214748365,
                   2147483647,
                   {-1000, -1000, -1000},
                   {-1000, 0, -1000}}));

TEST(VInt3, NormalizeInPlaceAndToALength) {
    VInt3 v(3000, 0, 4000);
    EXPECT_EQ(v.NormalizeTo(50), VInt3(30, 0, 40));
    EXPECT_EQ(v, VInt3(30, 0, 40));
    EXPECT_EQ(v.Normalize(), VInt3(600, 0, 800));
    EXPECT_EQ(VInt3(3000, 4000, 0).magnitude2D(), 3000);
    EXPECT_EQ(VInt3(3000, 9, 4000).sqrMagnitudeLong2D(), 25000000);
    EXPECT_EQ(VInt3::Distance2D(VInt3(0, 7, 0), VInt3(3000, 0, 4000)).i, 5000);
    EXPECT_EQ(VInt3(1, 2, 3).XZSqrMagnitude(VInt3(4, 0, 7)), 25);
    EXPECT_TRUE(VInt3(1, 2, 3).IsEqualXZ(VInt3(1, 9, 3)));
    // The sum wraps in 32 bits: 2500000000 becomes -1794967296.
    EXPECT_EQ(VInt3(50000, 0, 0).unsafeSqrMagnitude(), static_cast<std::int32_t>(2500000000u));
}

TEST(VInt3, DotAndCrossProducts) {
    EXPECT_EQ(VInt3::Cross(VInt3::right, VInt3::up), VInt3::forward);
    EXPECT_EQ(VInt3::Cross(VInt3::forward, VInt3::right), VInt3::up);
    // Dot divides by 1000 and rounds: 1501500 gives 1502. DotEx and DotXZLong return the raw sum.
    EXPECT_EQ(VInt3::Dot(VInt3(1500, 0, 0), VInt3(1001, 5, 5)), 1502);
    EXPECT_EQ(VInt3::DotEx(VInt3(1, 2, 3), VInt3(4, 5, 6)), 32);
    EXPECT_EQ(VInt3::DotXZLong(VInt3(1, 2, 3), VInt3(4, 5, 6)), 22);
    // DotFactor keeps the thousandths as a fraction: 1999000 / 1000 over 1000 is 1999/1000.
    const VFactor f = VInt3::DotFactor(VInt3(1999, 0, 0), VInt3(1000, 0, 0));
    EXPECT_EQ(f.nom, 1999);
    EXPECT_EQ(f.den, 1000);
}

TEST(VInt3, AnglesHaveNoSign) {
    EXPECT_EQ(VInt3::AngleInt(VInt3::forward, VInt3::right).nom, 15708);
    EXPECT_EQ(VInt3::AngleInt(VInt3::forward, VInt3::back).nom, 31416);
    // The arccosine table's step shows here: 45 degrees reads 7855, where exact rounding would
    // give 7854.
    EXPECT_EQ(VInt3::AngleInt(VInt3::forward, VInt3(1000, 0, 1000)).nom, 7855);
    EXPECT_EQ(VInt3::AngleInt(VInt3::forward, VInt3::left).nom, 15708);
}

TEST(VInt3, TurnsAboutTheVerticalAxis) {
    EXPECT_EQ(VInt3::forward.RotateY(90), VInt3(1000, 0, 0));
    EXPECT_EQ(VInt3::right.RotateY(VFactor(15708, 10000)), VInt3(0, 0, -1000));
    // The 206 angles differ modulo 360 and include negative ones and ones beyond a full turn.
    // RotateY drops y and returns a direction of length 1000 whatever the input length; the
    // tolerance of 2 absorbs table and rounding error.
    for (std::int32_t degrees = -720; degrees <= 720; degrees += 7) {
        const VInt3 turned = VInt3(300, 800, 2000).RotateY(degrees);
        EXPECT_EQ(turned.y, 0);
        EXPECT_NEAR(turned.magnitude().i, 1000, 2) << degrees;
    }
}

TEST(VInt3, ComponentArithmetic) {
    // A VInt2 is added to x and y, not to the horizontal pair x and z.
    EXPECT_EQ(VInt3(1, 2, 3) + VInt2(10, 20), VInt3(11, 22, 3));
    EXPECT_EQ(VInt3(1, 2, 3) - VInt2(10, 20), VInt3(-9, -18, 3));
    // Component products are raw, while a VInt operand is rescaled: 2000 * 1500 / 1000 = 3000.
    EXPECT_EQ(VInt3(2, 3, 4) * VInt3(5, 6, 7), VInt3(10, 18, 28));
    EXPECT_EQ(VInt3(2000, 0, 0) * VInt(1500), VInt3(3000, 0, 0));
    EXPECT_EQ(VInt(1500) * VInt3(2000, 0, 0), VInt3(3000, 0, 0));
    EXPECT_EQ(VInt3(2, 3, 4) * 3, VInt3(6, 9, 12));
    EXPECT_EQ(VInt3(5, -5, 4) / 2, VInt3(3, -3, 2));
    // Division by zero gives the zero vector here, but IntMath::Divide below returns its input
    // unchanged.
    EXPECT_EQ(VInt3(5, -5, 4) / 0, VInt3(0, 0, 0));
    EXPECT_EQ(VInt3(3000, 0, 0) / VInt(1500), VInt3(2000, 0, 0));
    EXPECT_EQ(VInt3(1000, 2000, 3000) * VFactor(1, 3), VInt3(333, 667, 1000));
    EXPECT_EQ(VInt3(1000, 2000, 3000) / VFactor(3, 1), VInt3(333, 667, 1000));
    EXPECT_EQ(-VInt3(1, -2, 3), VInt3(-1, 2, -3));
    // DivBy2 rounds down, so -5 gives -3 and 5 gives 2, unlike / 2 above.
    EXPECT_EQ(VInt3(-5, -4, 5).DivBy2(), VInt3(-3, -2, 2));
    EXPECT_EQ(VInt3(-5, 0, 7).abs(), VInt3(5, 0, 7));
    EXPECT_EQ(VInt3::Lerp(VInt3::zero, VInt3(1000, 2000, 3), VFactor(1, 2)), VInt3(500, 1000, 2));
    EXPECT_EQ(VInt3::Lerp(VInt3::zero, VInt3(1000, 2000, 3), 1, 2), VInt3(500, 1000, 2));
    // A zero denominator makes Lerp return the start point.
    EXPECT_EQ(VInt3::Lerp(VInt3(7, 7, 7), VInt3(1000, 2000, 3), 1, 0), VInt3(7, 7, 7));
    EXPECT_EQ(IntMath::Divide(VInt3(5, 7, -5), 2), VInt3(3, 4, -3));
    EXPECT_EQ(IntMath::Divide(VInt3(5, 7, -5), std::int64_t{0}), VInt3(5, 7, -5));
    EXPECT_EQ(IntMath::Divide(VInt3(5, 7, -5), 3, 2), VInt3(8, 11, -8));
}

TEST(VInt3, AccessorsAndConversions) {
    VInt3 v(1, 2, 3);
    v[1] = 20;
    // An index other than 0 and 1 reaches z.
    v[7] = 30;
    EXPECT_EQ(v, VInt3(1, 20, 30));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v.xz(), VInt2(1, 30));
    EXPECT_EQ(v.To2D(), VInt3(1, 0, 30));
    // Floats are multiplied by 1000 and truncated toward zero, so -1.9 becomes -1; results outside
    // 32 bits saturate.
    EXPECT_EQ(VInt3(Float3{1.5f, -0.0019f, 2000.0f}), VInt3(1500, -1, 2000000));
    EXPECT_EQ(VInt3(Float3{3.0e6f, -3.0e6f, 0.0f}), VInt3(INT32_MAX, INT32_MIN, 0));
    EXPECT_FLOAT_EQ(VInt3(1500, 0, -250).vec3().z, -0.25f);
    EXPECT_EQ(VInt3(1, 2, 3).GetHashCode(),
              73856093 ^ 2 * 19349663 ^ static_cast<std::int32_t>(3u * 83492791u));
}

TEST(VInt3, TextForms) {
    EXPECT_EQ(VInt3(1000, 0, -500).ToString(), "( 1000, 0, -500)");
    VInt3 v(9, 9, 9);
    EXPECT_TRUE(v.DeSerialize("1|2|3"));
    EXPECT_EQ(v, VInt3(1, 2, 3));
    // A failed parse leaves the vector as it was, even when some parts were readable.
    EXPECT_FALSE(v.DeSerialize("4|5"));
    EXPECT_EQ(v, VInt3(1, 2, 3));
    EXPECT_TRUE(v.DeSerialize(" -4| +5|6 "));
    EXPECT_EQ(v, VInt3(-4, 5, 6));
    // The capture must exist before the call whose error message it checks.
    Engine::LogCapture log;
    EXPECT_FALSE(v.DeSerialize("7|x|8"));
    EXPECT_EQ(v, VInt3(-4, 5, 6));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "7|x|8"));
}

}  // namespace
