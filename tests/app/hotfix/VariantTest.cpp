// A number from the module read as an integer is always defined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/hotfix/Variant.h"

namespace {

struct IntCase {
    double value;
    int64_t expected;
};

class VariantAsInt : public ::testing::TestWithParam<IntCase> {};

// Casting NaN or an out-of-range double to int64_t is undefined in C++, so AsInt has to catch
// these values before it converts.
TEST_P(VariantAsInt, TruncatesAndSaturates) {
    EXPECT_EQ(Variant(GetParam().value).AsInt(), GetParam().expected);
}

// 9223372036854775808.0 is 2^63, one more than int64_t can hold, so it saturates to the maximum.
// Its negative is exactly the minimum and fits.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantAsInt,
    ::testing::Values(IntCase{2.9, 2}, IntCase{-2.9, -2}, IntCase{std::nan(""), 0},
                      IntCase{1e300, std::numeric_limits<int64_t>::max()},
                      IntCase{-1e300, std::numeric_limits<int64_t>::min()},
                      IntCase{std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
                      IntCase{9223372036854775808.0, std::numeric_limits<int64_t>::max()},
                      IntCase{-9223372036854775808.0, std::numeric_limits<int64_t>::min()}));

}  // namespace
