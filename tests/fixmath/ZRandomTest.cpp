/*
 * Checks the process-wide random generator against fixed sequences, so that a seed reproduces the
 * same draws. The tests share its state and therefore seed it before drawing; the unseeded start
 * runs in its own process. Draw and DrawRanged collect values in call order. Long draws cross the
 * reload of the 624-word state, where an error in the block handling would show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fixmath/ZRandom.h"

namespace {

using BattleDll::ZRandom;

std::vector<std::uint32_t> Draw(int count) {
    std::vector<std::uint32_t> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(ZRandom::Random());
    }
    return values;
}

std::vector<std::int32_t> DrawRanged(int count, std::int32_t min, std::int32_t max) {
    std::vector<std::int32_t> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(ZRandom::Random(min, max));
    }
    return values;
}

/// Exits with 0 when the first draws of an unseeded generator are those of the seed 4357.
void CheckUnseededStartAndExit() {
    const std::vector<std::uint32_t> expected = {3510405877u, 1095211308u, 1091017151u};
    // This draw must come before Seed, which would otherwise set the state being tested.
    bool same = Draw(3) == expected;
    ZRandom::Seed(4357u);
    same = same && Draw(3) == expected;
    std::exit(same ? 0 : 1);
}

// The generator is one per process: the unseeded start is checked in a freshly started copy of this program.
TEST(ZRandomDeathTest, AnUnseededGeneratorSeedsWith4357) {
    // This style starts the program afresh instead of forking it, so draws made by earlier tests
    // do not reach the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckUnseededStartAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(ZRandom, SequenceOfSeedOne) {
    const std::vector<std::uint32_t> expected = {3796174982u, 2915266716u, 2911072271u, 2915266718u,
                                                 2927982288u};
    ZRandom::Seed(1u);
    EXPECT_EQ(Draw(5), expected);
    // Seeds 0 and 1 give the same sequence.
    ZRandom::Seed(0u);
    EXPECT_EQ(Draw(5), expected);
}

TEST(ZRandom, SequenceOfSeed12345AcrossAReload) {
    ZRandom::Seed(12345u);
    const std::vector<std::uint32_t> values = Draw(626);
    const std::vector<std::uint32_t> first = {2505241820u, 2147128715u, 2142934296u, 2147128713u,
                                              2092733399u};
    EXPECT_EQ(std::vector<std::uint32_t>(values.begin(), values.begin() + 5), first);
    // Indices 622 and 623 are the last words of the first block; 624 and 625 come from the second
    // reload.
    EXPECT_EQ(values[622], 1433979420u);
    EXPECT_EQ(values[623], 1429785229u);
    EXPECT_EQ(values[624], 994054667u);
    EXPECT_EQ(values[625], 4267588480u);
}

// The seed and the reload count name the words: a reload happens on the first draw and after every 623 more.
TEST(ZRandom, SeedAndReloadsNameTheState) {
    ZRandom::Seed(12345u);
    EXPECT_EQ(ZRandom::GetSeed(), 12345u);
    EXPECT_EQ(ZRandom::GetReloads(), 0u);
    Draw(1);
    EXPECT_EQ(ZRandom::GetReloads(), 1u);
    Draw(623);
    EXPECT_EQ(ZRandom::GetReloads(), 1u);
    Draw(1);
    EXPECT_EQ(ZRandom::GetReloads(), 2u);
    ZRandom::Seed(-7);
    EXPECT_EQ(ZRandom::GetSeed(), 7u);
    EXPECT_EQ(ZRandom::GetReloads(), 0u);
}

TEST(ZRandom, NegativeSeedUsesItsMagnitude) {
    ZRandom::Seed(12345);
    const auto positive = Draw(700);
    ZRandom::Seed(-12345);
    EXPECT_EQ(Draw(700), positive);
    // The magnitude of INT32_MIN does not fit a signed 32-bit integer, so it must equal the
    // unsigned seed 2147483648.
    ZRandom::Seed(INT32_MIN);
    const auto minimum = Draw(3);
    ZRandom::Seed(2147483648u);
    EXPECT_EQ(Draw(3), minimum);
}

TEST(ZRandom, RangedDrawsIncludeBothBoundsInEitherOrder) {
    // The draw is reduced modulo 0x7FFFFFFF and then by the number of values. The first draw,
    // 2505241820, leaves 357758173, which is 1 modulo 6, so the die shows 1 + 1 = 2.
    const std::vector<std::int32_t> dice = {2, 6, 1, 4, 6, 3, 4, 1, 2, 5};
    ZRandom::Seed(12345u);
    EXPECT_EQ(DrawRanged(10, 1, 6), dice);
    ZRandom::Seed(12345u);
    EXPECT_EQ(DrawRanged(10, 6, 1), dice);
    ZRandom::Seed(12345u);
    EXPECT_EQ(DrawRanged(8, -3, 3), (std::vector<std::int32_t>{0, 1, 3, -1, -2, 2, 3, 0}));
}

TEST(ZRandom, EqualBoundsTakeNoDraw) {
    ZRandom::Seed(12345u);
    const auto plain = Draw(2);
    ZRandom::Seed(12345u);
    // Equal bounds leave the sequence where it was, so the next draws are still the first two of
    // the seed.
    EXPECT_EQ(ZRandom::Random(5, 5), 5);
    EXPECT_EQ(Draw(2), plain);
}

TEST(ZRandom, FullRangeKeepsTheRemainderOfTheDraw) {
    ZRandom::Seed(777u);
    const auto raw = Draw(4);
    ZRandom::Seed(777u);
    for (std::uint32_t value : raw) {
        const auto a = static_cast<std::int32_t>(value % 0x7FFFFFFFu);
        // The range holds 2^32 values, a count that does not fit 32 bits, so the first remainder
        // is added to the minimum without a second reduction.
        EXPECT_EQ(ZRandom::Random(INT32_MIN, INT32_MAX),
                  static_cast<std::int32_t>(static_cast<std::uint32_t>(INT32_MIN) + a));
    }
}

TEST(ZRandom, BitHelpers) {
    // HighestBit and LowestBits split a word: 0x80000000 and 0x70000001 together restore
    // 0xF0000001.
    EXPECT_EQ(ZRandom::HighestBit(0xF0000001u), 0x80000000u);
    EXPECT_EQ(ZRandom::LowestBit(0xF0000001u), 1u);
    EXPECT_EQ(ZRandom::LowestBits(0xF0000001u), 0x70000001u);
    EXPECT_EQ(ZRandom::MixBits(0x80000000u, 0xFFFFFFFEu), 0xFFFFFFFEu);
}

}  // namespace
