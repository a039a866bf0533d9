/*
 * Checks the fixed-point transform tree together with the quaternions and matrices it is built
 * from, where 1000 stands for one. Writes to a VTransform feed cached matrices, which the
 * direction, point and child placement calls then rely on, so most tests call Reset before they
 * use a node. Expected values include the rounding or truncation of each step and are compared
 * exactly, so a change in the order or width of the arithmetic can show up as a difference of one
 * or two units.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ByteStream.h"
#include "fixmath/IntMath.h"
#include "fixmath/VTransform.h"
#include "platform/core/Debug.h"

namespace {

using BattleDll::VQuaternion;
using BattleDll::VTransform;

// Takes the rotation and scale part row by row and puts the translation in the fourth column, with
// 0, 0, 0, 1000 as the last row.
VMatrix4x4 Block(std::int32_t a00, std::int32_t a01, std::int32_t a02, std::int32_t a10, std::int32_t a11,
                 std::int32_t a12, std::int32_t a20, std::int32_t a21, std::int32_t a22, VInt3 t) {
    return VMatrix4x4(a00, a01, a02, t.x, a10, a11, a12, t.y, a20, a21, a22, t.z, 0, 0, 0, 1000);
}

TEST(TransformMatrices, IdentityRotationWithAPosition) {
    const VInt3 p(1000, 2000, 3000);
    EXPECT_EQ(VTransform::localToWorld(VQuaternion::identity, p, VInt3::one),
              Block(1000, 0, 0, 0, 1000, 0, 0, 0, 1000, p));
    EXPECT_EQ(VTransform::worldToLocal(VQuaternion::identity, p, VInt3::one),
              Block(1000, 0, 0, 0, 1000, 0, 0, 0, 1000, -p));
}

TEST(TransformMatrices, ScaleGoesIntoColumnsAndItsInverseIntoRows) {
    const VInt3 s(2000, 1000, 500);
    EXPECT_EQ(VTransform::localToWorld(VQuaternion::identity, VInt3::zero, s),
              Block(2000, 0, 0, 0, 1000, 0, 0, 0, 500, VInt3::zero));
    // The reciprocal of a scale in thousandths is 1000000 / s, so 2000 becomes 500 and 500 becomes
    // 2000.
    EXPECT_EQ(VTransform::worldToLocal(VQuaternion::identity, VInt3::zero, s),
              Block(500, 0, 0, 0, 1000, 0, 0, 0, 2000, VInt3::zero));
    // A zero scale component divides by one instead: defined, though not an inverse.
    EXPECT_EQ(VTransform::worldToLocal(VQuaternion::identity, VInt3::zero, VInt3(0, 1000, 1000)).m00,
              1000000);
}

struct FacingCase {
    VInt3 facing;
    VQuaternion rotation;
};

class TransformFacingTest : public ::testing::TestWithParam<FacingCase> {};

// The node has no parent, so its world and local rotations have to agree.
TEST_P(TransformFacingTest, WritingForwardSetsAYaw) {
    VTransform node;
    node.Reset();
    node.forward(GetParam().facing);
    EXPECT_EQ(node.rotation(), GetParam().rotation);
    EXPECT_EQ(node.localRotation(), GetParam().rotation);
}

// A quaternion holds the sine and cosine of half the angle: facing +x is a yaw of 90 degrees, and
// both are 0.707 at 45 degrees, while the half turn to -z gives sine 1000 and cosine 0.
INSTANTIATE_TEST_SUITE_P(WorkedValues, TransformFacingTest,
                         ::testing::Values(FacingCase{{1000, 0, 0}, VQuaternion(0, 707, 0, 707)},
                                           FacingCase{{0, 0, 1000}, VQuaternion::identity},
                                           FacingCase{{0, 0, -1000}, VQuaternion(0, 1000, 0, 0)},
                                           FacingCase{{-1000, 0, 0}, VQuaternion(0, -707, 0, 707)}));

TEST(Transform, QuarterTurnMatricesAndDirections) {
    VTransform node;
    node.Reset();
    node.forward(VInt3(1000, 0, 0));
    EXPECT_EQ(node.localToWorldMatrix(), Block(0, 0, 1000, 0, 1000, 0, -1000, 0, 0, VInt3::zero));
    // The two matrices are not exact inverses: the middle element is 999 here and 1000 above,
    // because each builder rounds in its own way.
    EXPECT_EQ(node.worldToLocalMatrix(), Block(0, 0, -1000, 0, 999, 0, 1000, 0, 0, VInt3::zero));
    // Forward is the third column of the local-to-world matrix and right is the first.
    EXPECT_EQ(node.forward(), VInt3(1000, 0, 0));
    EXPECT_EQ(node.right(), VInt3(0, 0, -1000));
}

TEST(Transform, ChildPlacementRoundsThroughBothBuilders) {
    VTransform root;
    root.Reset();
    VTransform child;
    child.Reset();
    root.forward(VInt3(1000, 0, 0));
    root.position(VInt3(5000, 0, 0));
    child.SetParent(&root);
    child.localPosition(VInt3(0, 0, 1000));
    EXPECT_EQ(child.position(), VInt3(6000, 0, 0));
    const VMatrix4x4 inverse = root.worldToLocalMatrix();
    // Exact arithmetic would give (0, 0, -5000); the two units of rounding error grow with the
    // distance from the origin.
    EXPECT_EQ(VInt3(inverse.m03, inverse.m13, inverse.m23), VInt3(2, 0, -4998));
    child.position(VInt3(6000, 0, 0));
    // Writing back the world position the child already has moves its local position from (0, 0,
    // 1000) to (2, 0, 1002), since 6000 - 4998 = 1002. World writes therefore do not round-trip
    // exactly.
    EXPECT_EQ(child.localPosition(), VInt3(2, 0, 1002));
    EXPECT_EQ(child.rotation(), root.rotation());
    EXPECT_EQ(root.childs().size(), 1u);
}

TEST(Transform, ParentsComposeRotationAndScale) {
    VTransform root;
    root.Reset();
    VTransform child;
    child.Reset();
    child.SetParent(&root);
    root.localScale(VInt3(2000, 2000, 2000));
    child.localScale(VInt3(1500, 500, 1000));
    // Scales multiply along the chain, component by component: 2000 * 1500 / 1000 = 3000.
    EXPECT_EQ(child.lossyScale(), VInt3(3000, 1000, 2000));
    // A world scale is divided by the parent's before it is stored, so 1000 under a parent of 2000
    // becomes 500.
    child.lossyScale(VInt3(1000, 1000, 1000));
    EXPECT_EQ(child.localScale(), VInt3(500, 500, 500));
    root.forward(VInt3(1000, 0, 0));
    child.rotation(root.rotation());
    EXPECT_EQ(child.localRotation(), VQuaternion(0, 0, 0, 1000));
    // The child's scale of 500 and the root's 2000 cancel out, which leaves only the quarter turn
    // from z to x.
    EXPECT_EQ(child.TransformPoint(VInt3(0, 0, 1000)), VInt3(1000, 0, 0));
    EXPECT_EQ(child.InverseTransformPoint(VInt3(1000, 0, 0)), VInt3(0, 0, 1000));
}

// A setter that gets the value already held returns without rebuilding the matrices. On a node
// that was never Reset they stay zero, and every point maps to the origin until a write really
// changes something.
TEST(Transform, UnchangedWritesDoNotRecompute) {
    VTransform node;  // no Reset: the cached matrices are still zero
    node.localPosition(VInt3::zero);
    node.localScale(VInt3::one);
    node.localRotation(VQuaternion::identity);
    EXPECT_EQ(node.localToWorldMatrix(), VMatrix4x4::zero);
    EXPECT_EQ(node.TransformPoint(VInt3(5, 6, 7)), VInt3::zero);
    node.localPosition(VInt3(1, 2, 3));
    EXPECT_EQ(node.localToWorldMatrix().m03, 1);
}

TEST(Transform, RawForwardKeepsTheValue) {
    VTransform node;
    node.Reset();
    // The vector is kept at its full length, yet the rotation is the same as for (1000, 0, 0), so
    // only the direction counts there.
    node.raw_forward(VInt3(5000, 0, 0));
    EXPECT_EQ(node.raw_forward(), VInt3(5000, 0, 0));
    EXPECT_EQ(node.rotation(), VQuaternion(0, 707, 0, 707));
}

TEST(Transform, RelinkingAndLoops) {
    VTransform a;
    VTransform b;
    VTransform c;
    b.SetParent(&a);
    c.SetParent(&b);
    Engine::LogCapture log;
    // The node c already hangs below a through b, so this link would close a loop; it is refused
    // with an error and a stays without a parent.
    a.SetParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SetParent"));
    // Moving a node takes it out of its old parent's list as well, so b ends up empty and a holds
    // both b and c.
    c.SetParent(&a);
    EXPECT_TRUE(b.childs().empty());
    EXPECT_EQ(a.childs().size(), 2u);
    c.SetParent(nullptr);
    EXPECT_EQ(a.childs().size(), 1u);
    {
        // The destructor must unlink the node from its parent, or a would keep a pointer to a dead
        // object after this block.
        VTransform temporary;
        temporary.SetParent(&a);
        EXPECT_EQ(a.childs().size(), 2u);
    }
    EXPECT_EQ(a.childs().size(), 1u);
}

TEST(Quaternion, ProductInverseAndForms) {
    const VQuaternion q(0, 707, 0, 707);
    EXPECT_EQ(q * VQuaternion::identity, q);
    EXPECT_EQ(VQuaternion::identity * q, q);
    // A zero quaternion has no inverse, and the zero result avoids a division by its squared
    // length.
    EXPECT_EQ(VQuaternion::Inverse(VQuaternion::zero), VQuaternion::zero);
    EXPECT_EQ(VQuaternion::Inverse(VQuaternion(0, 1000, 0, 0)), VQuaternion(0, -1000, 0, 0));
    // The inverse divides by the squared length, so a w of 2.0 becomes 0.5 and not 2.0.
    EXPECT_EQ(VQuaternion::Inverse(VQuaternion(0, 0, 0, 2000)), VQuaternion(0, 0, 0, 500));
    // Two quarter turns make a half turn: 2 * 707 * 707 / 1000 = 999.698 rounds to 1000, and w
    // cancels to 0.
    EXPECT_EQ(q * q, VQuaternion(0, 1000, 0, 0));
    EXPECT_EQ(q.ToString(), "( 0, 707, 0, 707)");
    EXPECT_NE(q, VQuaternion::identity);
    FixmathTest::ByteStream stream;
    VQuaternion(1, 2, 3, 4).Serialize(stream);
    // Components take four bytes each, low byte first, with x at offset 0 and w at offset 12.
    EXPECT_EQ(stream.bytes[0], 1);
    EXPECT_EQ(stream.bytes[12], 4);
    VQuaternion read;
    read.DeSerialize(stream);
    EXPECT_EQ(read.w, 4);
    EXPECT_EQ(read.x, 1);
    VInt angle = 7;
    VInt3 axis(1, 2, 3);
    q.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle.i, 7);
    EXPECT_EQ(axis, VInt3(1, 2, 3));
}

TEST(Quaternion, AxisAngleRoundsAndEulerTruncates) {
    EXPECT_EQ(VQuaternion::AngleAxis(VFactor(15708, 10000), VInt3::up), VQuaternion(0, 707, 0, 707));
    EXPECT_EQ(VQuaternion(VFactor::zero, VFactor::zero, VFactor::zero), VQuaternion::identity);
    // Yaw alone: y = sin(half yaw), w = cos(half yaw), truncated toward zero.
    EXPECT_EQ(VQuaternion(VFactor::zero, VFactor(15708, 10000), VFactor::zero), VQuaternion(0, 0, 707, 707));
}

TEST(Quaternion, FacingVectors) {
    // forward: pitch and roll 15708 / 10000, yaw 0; each half angle reads sine and cosine 7071.
    EXPECT_EQ(IntMath::GetQuaternion(VInt3::forward), VQuaternion(499, 499, -499, 499));
    EXPECT_EQ(IntMath::GetQuaternion(VInt3::forward),
              VQuaternion(VFactor(15708, 10000), VFactor::zero, VFactor(15708, 10000)));
    // (1000, 1000, 1000) normalises to (577, 577, 577): all three angles 9568 / 10000, half-angle sine 4592
    // and cosine 8883, products truncated.
    const VFactor all(9568, 10000);
    // With s = 0.4592 and c = 0.8883, x is s * c * c - s * s * c = 0.36234 - 0.18731, so 175, and
    // w is c^3 + s^3 = 0.70094 + 0.09683, so 797.
    EXPECT_EQ(IntMath::GetQuaternion(VInt3(1000, 1000, 1000)), VQuaternion(175, 549, 175, 797));
    EXPECT_EQ(VQuaternion(all, all, all), VQuaternion(175, 549, 175, 797));
    // Reversing the vector turns each angle from 0.9568 into 0.9568 - 3.1416 = -2.1848.
    EXPECT_EQ(IntMath::GetQuaternion(VInt3(-1000, -1000, -1000)),
              VQuaternion(VFactor(-21848, 10000), VFactor(-21848, 10000), VFactor(-21848, 10000)));
}

TEST(Matrix, ElementsAndProducts) {
    VMatrix4x4 m = VMatrix4x4::identity;
    // Indices run from 0 to 3; outside them Get answers 0 and Set changes nothing.
    EXPECT_EQ(m.Get(4, 0), 0);
    m.Set(0, 4, 77);
    EXPECT_EQ(m, VMatrix4x4::identity);
    m.Set(2, 3, 77);
    EXPECT_EQ(m.Get(2, 3), 77);
    EXPECT_EQ(m.m23, 77);
    EXPECT_EQ(VMatrix4x4::identity * VInt3(1, -2, 3), VInt3(1, -2, 3));
    EXPECT_EQ(VMatrix4x4::zero * VInt3(1, -2, 3), VInt3::zero);
    EXPECT_EQ(VMatrix4x4::identity * m, m);
    const VMatrix4x4 half(500, 0, 0, 0, 0, 500, 0, 0, 0, 0, 500, 0, 0, 0, 0, 1000);
    EXPECT_EQ((half * half).m00, 250);
    // Halves round away from zero on both sides: 1.5 gives 2, 2.5 gives 3 and -1.5 gives -2.
    EXPECT_EQ(half * VInt3(3, 5, -3), VInt3(2, 3, -2));
}

TEST(Matrix, FlatArrayProductAndInverse) {
    VMatrix4x4::Array16 identity{};
    for (int i = 0; i < 4; ++i) {
        // In a row-major 4 × 4 array the diagonal lies at 0, 5, 10 and 15.
        identity[static_cast<std::size_t>(5 * i)] = 1000;
    }
    EXPECT_EQ(VMatrix4x4::LUP_solve_inverse(identity), identity);

    // The reciprocals of 2 and 4 are exact in thousandths, so the product with the inverse can be
    // compared with the identity without a tolerance.
    const VMatrix4x4::Array16 a = {2000, 0, 0, 0, 0, 4000, 0, 0, 1000, 0, 1000, 0, 0, 0, 0, 1000};
    const VMatrix4x4::Array16 inverse = VMatrix4x4::LUP_solve_inverse(a);
    const VMatrix4x4::Array16 expected = {500, 0, 0, 0, 0, 250, 0, 0, -500, 0, 1000, 0, 0, 0, 0, 1000};
    EXPECT_EQ(inverse, expected);
    EXPECT_EQ(VMatrix4x4::mul(a, inverse), identity);
    EXPECT_EQ(VMatrix4x4::mul(a, identity), a);
}

TEST(Matrix, LupPivotsOnTheLargestAndWarnsWhenSingular) {
    VMatrix4x4::Array16 a = {0, 1000, 0, 0, 1000, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1000};
    VMatrix4x4::Array16 l{};
    VMatrix4x4::Array16 u{};
    VMatrix4x4::Permutation p{};
    VMatrix4x4::LUP_Descomposition(a, l, u, p);
    // Row 0 starts with 0, so the largest entry of the first column, in row 1, becomes the pivot
    // and the first two rows trade places.
    EXPECT_EQ(p, (VMatrix4x4::Permutation{1, 0, 2, 3}));
    EXPECT_EQ(u[0].i, 1000);
    EXPECT_EQ(l[0].i, 1000);

    Engine::LogCapture log;
    const VMatrix4x4::Array16 singular{};
    VMatrix4x4::LUP_solve_inverse(singular);
    // One inverse of an all-zero matrix logs the warning four times and still returns to the
    // caller.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "矩阵奇异，无法计算逆"), 4);
}

TEST(TransformMatrices, ComponentsNearTheInt32LimitsWrapInBothBuilders) {
    const VQuaternion q(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
    // These are sums that wrapped: 4294967 is 2^32 / 1000 and 12884902 is three times 2^32 / 1000,
    // both rounded. Wider intermediate sums would change them.
    EXPECT_EQ(VTransform::localToWorld(q, VInt3::zero, VInt3::one),
              Block(-4294967, -12884902, -4294967, -4294967, -4294967, 12884902, 12884902, -4294967, 4294967,
                    VInt3::zero));
    EXPECT_EQ(VTransform::worldToLocal(q, VInt3::zero, VInt3::one),
              Block(-17180869, -4294967, 12884902, -12884902, -17180869, -4294967, -4294967, 12884902,
                    -8590935, VInt3::zero));
}

TEST(Matrix, TransposeFollowsIndexCycles) {
    std::array<VInt, 6> flat = {1, 2, 3, 4, 5, 6};  // 2 × 3
    VMatrix4x4::transpose(flat, 2, 3);
    EXPECT_EQ(flat, (std::array<VInt, 6>{1, 4, 2, 5, 3, 6}));
    std::array<VInt, 16> square{};
    for (int i = 0; i < 16; ++i) {
        square[static_cast<std::size_t>(i)] = i;
    }
    VMatrix4x4::transpose(square, 4, 4);
    EXPECT_EQ(square[1].i, 4);
    EXPECT_EQ(square[4].i, 1);
    // The element at 4 * r + c moves to 4 * c + r, so row 2, column 3 at index 11 receives what
    // stood at index 14.
    EXPECT_EQ(square[11].i, 14);
}

TEST(Matrix, TransposeLeavesArraysOfOtherSizesAlone) {
    std::array<VInt, 4> small = {1, 2, 3, 4};
    // The product of -2 and -2 matches the array's size, so the dimensions have to be checked on
    // their own as well.
    VMatrix4x4::transpose(small, -2, -2);
    VMatrix4x4::transpose(small, 0, 3);
    VMatrix4x4::transpose(small, 2, 3);
    EXPECT_EQ(small, (std::array<VInt, 4>{1, 2, 3, 4}));
    // 65537 × 65537 wraps to 131073 in 32 bits, which this array would hold.
    std::vector<VInt> large(131073, VInt(7));
    large[1] = VInt(8);
    VMatrix4x4::transpose(large, 65537, 65537);
    // A transposition would move index 1 to index 65537, so these two places show that nothing
    // moved.
    EXPECT_EQ(large[1].i, 8);
    EXPECT_EQ(large[65537].i, 7);
}

}  // namespace
