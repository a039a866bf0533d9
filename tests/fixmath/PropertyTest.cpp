// Property checks against exact wide-integer references over many fixed-seed random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestLcg.h"
#include "fixmath/IntMath.h"
#include "fixmath/VInt.h"
#include "fixmath/ZRandom.h"

namespace {

using FixmathTest::TestLcg;
using Wide = __int128;

// The ranged-draw test also uses this as the length of its raw sequence.
constexpr int kSamples = 200000;

/// The exact quotient rounded half away from zero.
Wide RoundHalfAway(Wide a, Wide b) {
    // In 128 bits even INT64_MIN can be negated.
    const Wide magnitudeA = a < 0 ? -a : a;
    const Wide magnitudeB = b < 0 ? -b : b;
    // Adding half a divisor and flooring is done on doubled values to stay in integers: 5 / 2
    // gives (10 + 2) / 4 = 3. The divisor must not be zero, so callers replace or skip that case.
    const Wide q = (2 * magnitudeA + magnitudeB) / (2 * magnitudeB);
    return (a < 0) != (b < 0) ? -q : q;
}

/// The rule itself in wide arithmetic, including the 64-bit wrap of the biased sum.
std::int64_t DivideRule64(std::int64_t a, std::int64_t b) {
    const Wide divisor = b == 0 ? 1 : b;
    // The product of the two signs makes the bias follow the sign of a: for 5 / -2 it is -1 * -1 =
    // 1, and 6 / -2 = -3.
    const Wide bias = ((a ^ static_cast<std::int64_t>(divisor)) < 0 ? -1 : 1) * (divisor / 2);
    // Going through uint64 keeps the low 64 bits, so INT64_MAX / 2 has a biased sum of INT64_MIN,
    // as a 64-bit addition would wrap.
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<Wide>(a) + bias));
    // The quotient can overflow as well: INT64_MIN / -1 is 2^63 and wraps back to INT64_MIN.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<Wide>(sum) / divisor));
}

// Each 64-bit pair is held against the wrapping rule, and against the exact quotient only where
// the biased sum fits, since past that point the two differ.
TEST(Properties, RoundingDivisionAtBothWidths) {
    TestLcg lcg(0x5EED0001);
    for (int k = 0; k < kSamples; ++k) {
        const std::int64_t a = lcg.NextScaled64();
        const std::int64_t b = lcg.NextScaled64();
        ASSERT_EQ(IntMath::Divide(a, b), DivideRule64(a, b)) << a << " / " << b;
        const Wide divisor = b == 0 ? 1 : b;
        const Wide magnitudeB = divisor < 0 ? -divisor : divisor;
        const Wide magnitudeA = a < 0 ? -static_cast<Wide>(a) : a;
        if (magnitudeA + magnitudeB / 2 <= INT64_MAX) {  // the biased sum does not wrap
            ASSERT_EQ(IntMath::Divide(a, b), RoundHalfAway(a, divisor)) << a << " / " << b;
        }
        const std::int32_t a32 = lcg.NextScaled32();
        const std::int32_t b32 = lcg.NextScaled32();
        // Widening comes before the negation because -INT32_MIN does not fit in 32 bits.
        const std::int64_t m32 = a32 < 0 ? -static_cast<std::int64_t>(a32) : a32;
        const std::int64_t d32 = b32 < 0 ? -static_cast<std::int64_t>(b32) : b32;
        // The 32-bit form answers 0 here, where the 64-bit form divides by 1.
        if (b32 == 0) {
            ASSERT_EQ(IntMath::Divide(a32, b32), 0);
        } else if (m32 + d32 / 2 <= INT32_MAX && !(a32 == INT32_MIN && b32 == -1)) {
            ASSERT_EQ(IntMath::Divide(a32, b32), static_cast<std::int32_t>(RoundHalfAway(a32, b32)))
                << a32 << " / " << b32;
        }
    }
}

TEST(Properties, VIntProductsAndQuotients) {
    TestLcg lcg(0x5EED0002);
    for (int k = 0; k < kSamples; ++k) {
        const VInt a(lcg.NextScaled32());
        const VInt b(lcg.NextScaled32());
        // Raw values count thousandths, so a product carries the scale twice and is divided by
        // 1000 once: 1500 * 1500 gives 2250. Results too large for 32 bits keep their low bits.
        ASSERT_EQ((a * b).i, static_cast<std::int32_t>(RoundHalfAway(static_cast<Wide>(a.i) * b.i, 1000)));
        // A zero divisor counts as a raw 1, so raw 5 over 0 gives 5000.
        const Wide divisor = b.i == 0 ? 1 : b.i;
        ASSERT_EQ((a / b).i,
                  static_cast<std::int32_t>(RoundHalfAway(static_cast<Wide>(a.i) * 1000, divisor)));
    }
}

// Floor roots are fixed by r^2 <= a < (r + 1)^2, tested in 128 bits because (r + 1)^2 can reach
// 2^64. A failed ASSERT leaves only this helper, and the caller's loop goes on.
void ExpectFloorRoot(std::uint64_t a, std::uint64_t root) {
    const Wide r = root;
    ASSERT_LE(r * r, static_cast<Wide>(a)) << a;
    ASSERT_GT((r + 1) * (r + 1), static_cast<Wide>(a)) << a;
}

TEST(Properties, SquareRootsAreExactFloorRoots) {
    TestLcg lcg(0x5EED0003);
    for (int k = 0; k < kSamples; ++k) {
        const std::uint64_t a = lcg.Next64() >> (lcg.Next64() % 64);
        ExpectFloorRoot(a, IntMath::Sqrt64(a));
        // The shift clears the top bit, so the signed value is never negative.
        const auto signedA = static_cast<std::int64_t>(a >> 1);
        ExpectFloorRoot(static_cast<std::uint64_t>(signedA),
                        static_cast<std::uint64_t>(IntMath::SqrtLong(signedA)));
        // From 2^62 on the int32 root saturates and is no longer a floor root.
        if (signedA < (std::int64_t{1} << 62)) {
            ExpectFloorRoot(static_cast<std::uint64_t>(signedA),
                            static_cast<std::uint64_t>(IntMath::Sqrt(signedA)));
        }
        const auto a32 = static_cast<std::uint32_t>(a);
        ExpectFloorRoot(a32, IntMath::Sqrt32(a32));
    }
    // Around the perfect squares at the top of each width.
    for (std::uint64_t r : {std::uint64_t{4294967295u}, std::uint64_t{3037000499u},
                            std::uint64_t{2147483647u}, std::uint64_t{65535u}, std::uint64_t{1u}}) {
        for (std::uint64_t a : {r * r - 1, r * r, r * r + 1}) {
            ExpectFloorRoot(a, IntMath::Sqrt64(a));
        }
    }
    ExpectFloorRoot(UINT64_MAX, IntMath::Sqrt64(UINT64_MAX));
    ExpectFloorRoot(INT64_MAX, static_cast<std::uint64_t>(IntMath::SqrtLong(INT64_MAX)));
    ExpectFloorRoot(UINT32_MAX, IntMath::Sqrt32(UINT32_MAX));
}

/// The ranged-draw rule in wide arithmetic: lo + (a mod range), with range wrapped to 32 bits.
std::int32_t RangedReference(std::uint32_t draw, std::int32_t lo, std::int32_t hi) {
    // This leaves 0 to 2^31 - 2, so the value is never negative as an int64.
    const std::int64_t a = draw % 0x7FFFFFFFu;
    // The full int32 span has 2^32 values and wraps to 0; the span from 0 to INT32_MAX has 2^31
    // and wraps to INT32_MIN.
    const auto range = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<Wide>(hi) - lo + 1));
    // A zero range cannot be divided by, so the draw is used whole. With a negative range the
    // remainder keeps the sign of a, so the offset is never negative.
    const std::int64_t offset = range == 0 ? a : a % range;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<Wide>(lo) + offset));
}

TEST(Properties, RangedDrawAtTheExtremeBounds) {
    TestLcg lcg(0x5EED0004);
    const std::pair<std::int32_t, std::int32_t> extremes[] = {{INT32_MIN, INT32_MAX},
                                                              {INT32_MIN, INT32_MAX - 1},
                                                              {INT32_MIN + 1, INT32_MAX},
                                                              {INT32_MIN, 0},
                                                              {-1, INT32_MAX},
                                                              {0, INT32_MAX},
                                                              {INT32_MAX - 1, INT32_MAX},
                                                              {INT32_MIN, INT32_MIN + 1},
                                                              {-1, 0},
                                                              {0, 1}};
    // One raw sequence, then the same sequence drawn through the ranged form: each ranged draw takes one
    // draw.
    constexpr int kDraws = kSamples;
    BattleDll::ZRandom::Seed(0x5EEDu);
    std::vector<std::uint32_t> raw(kDraws);
    for (std::uint32_t& value : raw) {
        value = BattleDll::ZRandom::Random();
    }
    BattleDll::ZRandom::Seed(0x5EEDu);
    for (int k = 0; k < kDraws; ++k) {
        // The pair is copied, so the random bounds below do not alter the table.
        auto [lo, hi] = extremes[k % std::size(extremes)];
        if (k % 3 == 0) {  // random bounds too
            lo = lcg.NextScaled32();
            hi = lcg.NextScaled32();
            if (lo == hi) {
                ++hi;
            }
        }
        // Odd rounds pass the bounds in reverse, and the draw has to put them in order itself.
        const std::int32_t value =
            k % 2 == 0 ? BattleDll::ZRandom::Random(lo, hi) : BattleDll::ZRandom::Random(hi, lo);
        const std::int32_t low = std::min(lo, hi);
        const std::int32_t high = std::max(lo, hi);
        ASSERT_EQ(value, RangedReference(raw[static_cast<std::size_t>(k)], low, high)) << low << ".." << high;
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);
    }
}

}  // namespace
