// A million mixed operations from a fixed seed, folded into one hash: any change of a rounding point, a table
// entry, a root or the generator's sequence changes it. The same value must come out of every build and
// compiler, so every input is drawn in its own statement, never inside an argument list whose evaluation
// order the compiler chooses.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestLcg.h"
#include "fixmath/IntMath.h"
#include "fixmath/VGeometry.h"
#include "fixmath/VTransform.h"
#include "fixmath/ZRandom.h"

namespace {

using BattleDll::VGeometry;
using BattleDll::VQuaternion;
using BattleDll::ZRandom;
using FixmathTest::TestLcg;

// Folds values byte by byte in the manner of FNV-1a: xor a byte in, then multiply with
// wrap-around. The order of the Add calls therefore matters, and swapping two of them gives
// another result.
class Hash {
public:
    void Add(std::int64_t value) {
        auto bits = static_cast<std::uint64_t>(value);
        // Eight bytes are folded whatever the source type, low byte first, so a 32-bit value is
        // sign-extended and hashes alike on hosts of either byte order.
        for (int k = 0; k < 8; ++k) {
            m_Value = (m_Value ^ (bits & 0xFF)) * 0x100000001B3ull;
            bits >>= 8;
        }
    }
    void Add(const VInt3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const VFactor& f) {
        Add(f.nom);
        Add(f.den);
    }
    std::uint64_t Value() const { return m_Value; }

private:
    std::uint64_t m_Value = 0xCBF29CE484222325ull;
};

// Keeps the top bits of each 32-bit draw: with bits = 12 the shift is 20 and a component lies
// within -2048 to 2047. bits must be 1 to 32 for a valid shift. The braces matter, since a braced
// list is evaluated left to right and so fixes the order of the three draws.
VInt3 NextVector(TestLcg& lcg, int bits) {
    const int shift = 32 - bits;
    return VInt3{lcg.NextInt32() >> shift, lcg.NextInt32() >> shift, lcg.NextInt32() >> shift};
}

VQuaternion NextRotation(TestLcg& lcg) {
    // Drawn in its own statement so that the three axis draws come before the angle draw below.
    const VInt3 axis = NextVector(lcg, 12).normalized();
    // The angle is a fraction over 10000, so its size stays below 6.2832, about one full turn in
    // radians.
    return VQuaternion(VFactor(lcg.NextInt32() % 62832, 10000), axis);
}

// The operation is itself picked by a draw, so adding or removing a draw in one case shifts
// everything that follows and changes the final hash, as does reordering the cases.
std::uint64_t RunMixedOperations(int count) {
    TestLcg lcg(20261227);
    Hash hash;
    // ZRandom keeps its state outside this function; seeding it here makes the result independent
    // of what ran before.
    ZRandom::Seed(987654321u);
    for (int k = 0; k < count; ++k) {
        switch (lcg.Next64() % 16) {
            case 0: {
                const std::int64_t a = lcg.NextScaled64();
                const std::int64_t b = lcg.NextScaled64();
                const std::int32_t c = lcg.NextScaled32();
                const std::int32_t d = lcg.NextScaled32();
                hash.Add(IntMath::Divide(a, b));
                hash.Add(IntMath::Divide(c, d));
                break;
            }
            case 1: {
                const VInt a(lcg.NextScaled32());
                const VInt b(lcg.NextScaled32());
                hash.Add((a * b).i);
                hash.Add((a / b).i);
                break;
            }
            case 2: {
                // Adding 1 keeps the denominator within 1 to 100000, never zero.
                const VFactor angle{lcg.NextScaled32(), static_cast<std::int64_t>(1 + lcg.Next64() % 100000)};
                VFactor s;
                VFactor c;
                IntMath::sincos(s, c, angle);
                hash.Add(s);
                hash.Add(c);
                break;
            }
            case 3:
                // Numerators reach 1499 over 1000, so ratios beyond 1, outside the domain of acos,
                // are part of the hash too.
                hash.Add(IntMath::acos(lcg.NextInt32() % 1500, 1000));
                break;
            case 4:
                // A shift of 1 to 63 clears the sign bit, so the cast gives a non-negative number,
                // and the varying shift spreads the inputs over many magnitudes. Since C++17 the
                // left operand of a shift is evaluated first, which fixes the order of the two
                // draws.
                hash.Add(IntMath::Sqrt(static_cast<std::int64_t>(lcg.Next64() >> (1 + lcg.Next64() % 63))));
                break;
            case 5: {
                const VInt3 v = NextVector(lcg, 20);
                hash.Add(v.normalized());
                hash.Add(v.magnitude().i);
                break;
            }
            case 6: {
                hash.Add(ZRandom::Random());
                // The two bounds are drawn independently, so lo may be greater than hi.
                const std::int32_t lo = lcg.NextScaled32();
                const std::int32_t hi = lcg.NextScaled32();
                hash.Add(ZRandom::Random(lo, hi));
                break;
            }
            case 7: {
                const VInt3 v = NextVector(lcg, 16);
                hash.Add(v.RotateY(lcg.NextInt32() % 1000));
                break;
            }
            case 8: {
                const VQuaternion first = NextRotation(lcg);
                const VQuaternion second = NextRotation(lcg);
                const VQuaternion q = first * second;
                hash.Add(VInt3(q.x, q.y, q.z));
                hash.Add(q.w);
                break;
            }
            case 9: {
                const VQuaternion q = NextRotation(lcg);
                const VInt3 position = NextVector(lcg, 20);
                // The x scale stays within 101 to 899, so it is neither zero nor negative.
                const VInt3 scale(500 + lcg.NextInt32() % 400, 1000, 1500);
                const VInt3 point = NextVector(lcg, 18);
                hash.Add(BattleDll::VTransform::localToWorld(q, position, scale) * point);
                hash.Add(BattleDll::VTransform::worldToLocal(q, position, scale) * point);
                break;
            }
            case 10: {
                VFactor f{lcg.NextScaled64(), lcg.NextScaled64()};
                const VFactor g{lcg.NextScaled32(), lcg.NextScaled32()};
                // Compared before strip(), so the comparison sees the fraction as drawn.
                hash.Add(f < g ? 1 : 0);
                // A fraction with both parts negative skips strip() and is hashed as drawn.
                if (f.nom >= 0 || f.den >= 0) {
                    f.strip();
                }
                hash.Add(f);
                break;
            }
            case 11: {
                const VInt3 p = NextVector(lcg, 14);
                const VInt3 a = NextVector(lcg, 14);
                const VInt3 b = NextVector(lcg, 14);
                const VInt3 c = NextVector(lcg, 14);
                hash.Add(VGeometry::PointInTriangle(p, a, b, c) ? 1 : 0);
                break;
            }
            case 12: {
                const VInt3 p = NextVector(lcg, 14);
                const VInt3 q = NextVector(lcg, 14);
                // The mask gives a radius from 0 to 1023.
                const std::int32_t radius = lcg.NextInt32() & 1023;
                hash.Add(VGeometry::checkOverlapSegment(p.xz(), q.xz(), radius, VInt2(-2000, -2000),
                                                        VInt2(2000, 2000))
                             ? 1
                             : 0);
                break;
            }
            case 13: {
                const std::int32_t y = lcg.NextScaled32();
                const std::int32_t x = lcg.NextScaled32();
                hash.Add(IntMath::atan2(y, x));
                break;
            }
            case 14: {
                const VInt2 v{lcg.NextInt32() >> 12, lcg.NextInt32() >> 12};
                hash.Add(v.normalized().x);
                hash.Add(VInt2::ClampMagnitude(v, 1000).y);
                break;
            }
            default: {
                const VInt3 a = NextVector(lcg, 20);
                const VInt3 b = NextVector(lcg, 20);
                hash.Add(VInt3::Cross(a, b));
                hash.Add(VInt3::Dot(a, b));
                hash.Add(VInt3::AngleInt(a, b));
                break;
            }
        }
    }
    return hash.Value();
}

TEST(Determinism, MillionMixedOperationsGiveTheCheckedInHash) {
    const std::uint64_t hash = RunMixedOperations(1000000);
    // Printed before the check, so the value can be read from the output on a failure as well as a
    // success.
    std::printf("mixed operations hash: 0x%016llX\n", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, 0x5510620E2E1A333Dull);
}

}  // namespace
