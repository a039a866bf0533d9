/*
 * Tests the short form of large numbers, in which each factor of 1000 moves one suffix further,
 * from K up to DZ. Integer and floating-point overloads have separate tables because they differ
 * below 1000: integers are printed plainly, floats with the requested decimals. The last tests
 * check the suffix table itself and the largest double that has to fit into it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "app/util/NumberExtension.h"

using ZEL::NumberExtension;

namespace {

struct IntCase {
    int64_t value;
    int32_t dots;
    const char* text;
};

class ToLargeNumInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ToLargeNumInt, WritesTheShortForm) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberExtension::ToLargeNum(c.value, c.dots), c.text);
    // The 32-bit overload must give the same text, but it is tried only when the value fits, since
    // the cast would otherwise change the number.
    if (c.value >= std::numeric_limits<int32_t>::min() && c.value <= std::numeric_limits<int32_t>::max()) {
        EXPECT_EQ(NumberExtension::ToLargeNum(static_cast<int32_t>(c.value), c.dots), c.text);
    }
}

// Shortened values are cut, not rounded: 999999 gives 999.9K and never 1000.0K. At most two
// decimals appear after shortening, so asking for five still gives 1.23K. The smallest 64-bit
// value has no positive counterpart in its type, so plainly negating it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, ToLargeNumInt,
    ::testing::Values(IntCase{999, 1, "999"}, IntCase{-999, 1, "-999"}, IntCase{999, 5, "999"},
                      IntCase{1000, 1, "1.0K"}, IntCase{-1000, 1, "-1.0K"}, IntCase{12345, 1, "12.3K"},
                      IntCase{999999, 1, "999.9K"}, IntCase{1234567, 1, "1.2M"}, IntCase{-45678, 1, "-45.6K"},
                      IntCase{1234, 2, "1.23K"}, IntCase{1234, 0, "1K"}, IntCase{1234, 5, "1.23K"},
                      IntCase{123456789012, 1, "123.4B"}, IntCase{1234567890123, 1, "1.2T"},
                      IntCase{1000000000000000, 1, "1.0AA"},
                      IntCase{std::numeric_limits<int64_t>::max(), 1, "9.2AB"},
                      IntCase{std::numeric_limits<int64_t>::min(), 2, "-9.22AB"},
                      IntCase{std::numeric_limits<int32_t>::max(), 1, "2.1B"}));

struct FloatCase {
    double value;
    int32_t dots;
    const char* text;
};

class ToLargeNumFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ToLargeNumFloat, WritesTheShortForm) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberExtension::ToLargeNum(static_cast<float>(c.value), c.dots), c.text);
}

// Below 1000 the value is rounded, halves away from zero: 2.5 gives 3 and -0.25 gives -0.3. The
// suffix is chosen before rounding, so 999.99 becomes "1000.0" and not "1.0K". From 1000 on digits
// are cut, and 123456 gives 123.45K.
INSTANTIATE_TEST_SUITE_P(Table, ToLargeNumFloat,
                         ::testing::Values(FloatCase{999.94, 1, "999.9"}, FloatCase{999.99, 1, "1000.0"},
                                           FloatCase{1000, 1, "1.0K"}, FloatCase{1500.6, 1, "1.5K"},
                                           FloatCase{12.5, 5, "12.50000"}, FloatCase{123456.0, 5, "123.45K"},
                                           FloatCase{2.5, 0, "3"}, FloatCase{-0.25, 1, "-0.3"},
                                           FloatCase{-1500.6, 1, "-1.5K"}));

TEST(ToLargeNumDouble, LargestDoubleUsesAnEntryInsideTheTable) {
    const std::string text = NumberExtension::ToLargeNum(std::numeric_limits<double>::max(), 1);
    // The largest double is about 179.7 * 10^306, which is 1000 to the power 102. K sits at index
    // 0, so the suffix is at 102 - 1 = 101.
    EXPECT_EQ(text, "179.7" + NumberExtension::toLargeNumSign[101]);
}

TEST(ToLargeNumSuffixes, EveryMagnitudePrintsDifferently) {
    const auto& table = NumberExtension::toLargeNumSign;
    // A set drops duplicates, so equal sizes prove that no two magnitudes share a suffix.
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());
    EXPECT_EQ(table[4], "AA");
    // Each first letter covers 26 entries: AA at 4 puts AZ at 29, BA at 30, CA at 56 and DA at 82.
    EXPECT_EQ(table[29], "AZ");
    EXPECT_EQ(table[30], "BA");
    EXPECT_EQ(table[56], "CA");
    EXPECT_EQ(table[57], "CB");
    EXPECT_EQ(table[82], "DA");
    EXPECT_EQ(table[83], "DB");
    EXPECT_EQ(table[84], "DC");
    EXPECT_EQ(table[107], "DZ");
}

}  // namespace
