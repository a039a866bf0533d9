// The native roots against the digit-by-digit floor root they replaced: every 32-bit input (a strided sweep
// in unoptimised builds, where the full sweep would take minutes), every square's neighbourhood, and a large
// sample of 64-bit inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TestLcg.h"
#include "fixmath/IntMath.h"

namespace {

/// The earlier root: the largest r with r * r <= a, digit by digit from the highest set pair of bits.
std::uint64_t DigitByDigitRoot(std::uint64_t a) {
    if (a == 0)
        return 0;
    std::uint64_t bit = std::uint64_t{1} << ((63 - __builtin_clzll(a)) & ~1);
    std::uint64_t root = 0;
    while (bit != 0) {
        if (a >= root + bit) {
            a -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

/// What every entry must answer for a 64-bit input, from the earlier root.
void ExpectEveryWidthAgrees(std::uint64_t a) {
    const std::uint64_t root = DigitByDigitRoot(a);
    ASSERT_EQ(IntMath::Sqrt64(a), root) << a;
    const auto signedA = static_cast<std::int64_t>(a);
    const std::uint64_t signedRoot = signedA <= 0 ? 0 : root;
    ASSERT_EQ(IntMath::SqrtLong(signedA), static_cast<std::int64_t>(signedRoot)) << signedA;
    const std::uint64_t saturated = signedRoot > std::numeric_limits<std::int32_t>::max()
                                        ? std::numeric_limits<std::int32_t>::max()
                                        : signedRoot;
    ASSERT_EQ(IntMath::Sqrt(signedA), static_cast<std::int32_t>(saturated)) << signedA;
}

#ifdef NDEBUG
constexpr std::uint64_t kStride = 1;
#else
constexpr std::uint64_t kStride = 1031;  // a prime, so the strided inputs fall on every residue
#endif
constexpr std::uint64_t kShards = 32;
constexpr std::uint64_t kShardSize = (std::uint64_t{1} << 32) / kShards;

class NativeRoot32BitSweep : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(NativeRoot32BitSweep, MatchesTheDigitByDigitRoot) {
    const std::uint64_t begin = GetParam() * kShardSize;
    const std::uint64_t end = begin + kShardSize;
    // Offset by the shard so that the strided sweeps of the shards do not all start on a multiple of 2^27.
    for (std::uint64_t a = begin + GetParam() % kStride; a < end; a += kStride) {
        const auto narrow = static_cast<std::uint32_t>(a);
        const std::uint64_t root = DigitByDigitRoot(a);
        ASSERT_EQ(IntMath::Sqrt32(narrow), root) << a;
        ASSERT_EQ(IntMath::Sqrt(static_cast<std::int64_t>(a)), static_cast<std::int32_t>(root)) << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, NativeRoot32BitSweep, ::testing::Range<std::uint64_t>(0, kShards));

TEST(NativeRootSweep, EverySquaresNeighbourhoodBelow2To32) {
    for (std::uint64_t k = 1; k <= 0xFFFF; ++k) {
        for (const std::uint64_t a : {k * k - 1, k * k, k * k + 1}) {
            ASSERT_EQ(IntMath::Sqrt32(static_cast<std::uint32_t>(a)), DigitByDigitRoot(a)) << a;
            ExpectEveryWidthAgrees(a);
        }
    }
    ExpectEveryWidthAgrees(std::numeric_limits<std::uint32_t>::max());
}

TEST(NativeRootSweep, SampleOf64BitInputs) {
    FixmathTest::TestLcg random(0x5eed5eedULL);
    for (int i = 0; i < (1 << 21); ++i) {
        // Every magnitude, both signs for the signed entries.
        ExpectEveryWidthAgrees(random.Next64() >> (random.Next64() % 64));
        ExpectEveryWidthAgrees(random.Next64());
    }
    // Squares of random roots and their neighbours, where a first guess that is off by one shows.
    for (int i = 0; i < (1 << 20); ++i) {
        const std::uint64_t r = random.Next64() >> (32 + random.Next64() % 32);
        const std::uint64_t square = r * r;
        ExpectEveryWidthAgrees(square - 1);
        ExpectEveryWidthAgrees(square);
        ExpectEveryWidthAgrees(square + 1);
        ExpectEveryWidthAgrees(square + 2 * r);  // (r + 1)^2 - 1
    }
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    for (std::uint64_t d = 0; d < 4096; ++d) {
        ExpectEveryWidthAgrees(max - d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 63) - d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 63) + d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 62) - d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 62) + d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 53) - d);
        ExpectEveryWidthAgrees((std::uint64_t{1} << 53) + d);
        ExpectEveryWidthAgrees(std::uint64_t{0xFFFFFFFF} * 0xFFFFFFFF - d);
        ExpectEveryWidthAgrees(std::uint64_t{0xFFFFFFFF} * 0xFFFFFFFF + d);
    }
}

}  // namespace
