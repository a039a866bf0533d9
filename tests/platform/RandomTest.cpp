/*
 * Checks the ranges, the spread and the repeatability of random draws, seeding the shared
 * generator at the start of each case so that runs do not vary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

using Engine::Random;

TEST(Random, AnIntegerRangeNeverDrawsItsMaximumAndReachesEveryOtherValue) {
    Random::InitState(7);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) {
        const int32_t value = Random::Range(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 2);
        ++seen[static_cast<size_t>(value + 2)];
    }
    // An even spread gives 4000 / 4 = 1000 draws a value; 800 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives its first argument, as an empty one does.
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, AFloatRangeIncludesBothEnds) {
    Random::InitState(11);
    // Each starts at the far end, so only draws can bring it near its limit.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = Random::Range(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_FLOAT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ASeedRepeatsItsSequence) {
    Random::InitState(42);
    std::vector<int32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::Range(0, 1000000));
    Random::InitState(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::Range(0, 1000000), first[static_cast<size_t>(i)]);
}
