/*
 * Runs the array pool through renting and returning, checking which bucket serves a request and
 * what happens at the limits. The scenarios are rows of one table: the parameterized test builds a
 * pool with the row's limits and hands it to the row's function, so bucket contents do not carry
 * over between rows. Bucket sizes double from 16, and a reused array is recognised by comparing
 * handles with ==. The tests around the table check the size arithmetic, the constructor limits
 * and the two factories.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "app/pool/ArrayPool.h"
#include "app/pool/Utilities.h"

namespace {

using BytePool = ArrayPool<uint8_t>;

// Bucket i holds arrays of 16 << i elements. A size of 100 does not fit 64 and goes to index 3
// (128), while 8193 just misses 8192 and moves up to index 10 (16384).
TEST(Utilities, BucketIndexIsTheSmallestBucketThatFits) {
    const struct {
        int32_t size;
        int32_t index;
    } cases[] = {{1, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {100, 3}, {8192, 9}, {8193, 10}, {1048576, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::SelectBucketIndex(c.size), c.index) << c.size;
        EXPECT_GE(Utilities::GetMaxSizeForBucket(c.index), c.size);
    }
    EXPECT_EQ(Utilities::GetMaxSizeForBucket(0), 16);
    EXPECT_EQ(Utilities::GetMaxSizeForBucket(9), 8192);
    // 16 << 26 equals 1 << 30, the largest power of two an int32_t can hold, so a higher index
    // would overflow.
    EXPECT_EQ(Utilities::GetMaxSizeForBucket(26), 1 << 30);
}

// One Rent/Return scenario: runs against a fresh pool of the given limits.
struct PoolCase {
    const char* name;
    int32_t maxArrayLength;
    int32_t maxArraysPerBucket;
    std::function<void(BytePool&)> run;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it the struct, which holds a std::function, would appear as raw bytes.
void PrintTo(const PoolCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrayPoolCases : public ::testing::TestWithParam<PoolCase> {};

TEST_P(ArrayPoolCases, Behaves) {
    auto pool = BytePool::Create(GetParam().maxArrayLength, GetParam().maxArraysPerBucket);
    GetParam().run(*pool);
}

// The call must throw std::invalid_argument with exactly this text. std::out_of_range is a sibling
// type, so it would not be caught here and would fail the test as an unexpected exception.
// Comparing what() with a std::string compares contents, not pointers.
void ExpectArgumentError(const std::function<void()>& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no error for " << text;
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), text);
    }
}

void ExpectOutOfRange(const std::function<void()>& call, const std::string& name) {
    try {
        call();
        ADD_FAILURE() << "no error for " << name;
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RentReturn, ArrayPoolCases,
    ::testing::Values(PoolCase{"EmptyIsSharedAndReturningItIsIgnored", 1048576, 50,
                               [](BytePool& pool) {
                                   const auto first = pool.Rent(0);
                                   const auto second = pool.Rent(0);
                                   ASSERT_FALSE(first.IsNull());
                                   EXPECT_EQ(first.Length(), 0);
                                   EXPECT_TRUE(first == second);
                                   pool.Return(first, true);
                                   // The shared empty array is still handed out after its return,
                                   // although clearing was requested.
                                   EXPECT_TRUE(pool.Rent(0) == first);
                               }},
                      PoolCase{"HundredGivesOneHundredTwentyEightAndComesBack", 1048576, 50,
                               [](BytePool& pool) {
                                   const auto array = pool.Rent(100);
                                   EXPECT_EQ(array.Length(), 128);
                                   pool.Return(array, false);
                                   EXPECT_TRUE(pool.Rent(128) == array);
                               }},
                      PoolCase{"ForeignLengthIsRefusedAndKeepsItsContents", 1048576, 50,
                               [](BytePool& pool) {
                                   // 100 is not a bucket size, so the pool can tell that it never
                                   // lent this array. The error has to come before the requested
                                   // clearing, which is why element 7 still holds 42.
                                   auto foreign = Array<uint8_t>::New(100);
                                   foreign[7] = 42;
                                   ExpectArgumentError([&] { pool.Return(foreign, true); },
                                                       "array不是来自内存池");
                                   EXPECT_EQ(foreign[7], 42);
                                   // The bucket is untouched: it still hands out its own array first.
                                   const auto own = pool.Rent(128);
                                   pool.Return(own, false);
                                   EXPECT_TRUE(pool.Rent(100) == own);
                               }},
                      PoolCase{"ExhaustedBucketFallsBackToTheNextThenToAFreshArray", 64, 1,
                               [](BytePool& pool) {
                                   // With these limits there are buckets of 16, 32 and 64 with one
                                   // array each. The first request for 20 empties the 32 bucket,
                                   // the second moves on to 64, and the third finds both empty and
                                   // gets a new array, sized 32 like its bucket and not 20.
                                   const auto own = pool.Rent(20);
                                   EXPECT_EQ(own.Length(), 32);
                                   const auto fromNext = pool.Rent(20);
                                   EXPECT_EQ(fromNext.Length(), 64);
                                   const auto fresh = pool.Rent(20);
                                   EXPECT_EQ(fresh.Length(), 32);
                                   // The fresh one belongs to no bucket until returned: the 32 bucket has one
                                   // slot.
                                   pool.Return(own, false);
                                   // Returning own has already refilled the only slot, so this
                                   // array is dropped and the next request for 32 yields own.
                                   pool.Return(fresh, false);
                                   EXPECT_TRUE(pool.Rent(32) == own);
                               }},
                      PoolCase{"LastBucketHasNoNextOne", 64, 1,
                               [](BytePool& pool) {
                                   EXPECT_EQ(pool.Rent(64).Length(), 64);
                                   // The first call took the only array of the largest bucket.
                                   // With no larger bucket to try, the pool must allocate a new
                                   // array of the same size.
                                   EXPECT_EQ(pool.Rent(64).Length(), 64);
                               }},
                      PoolCase{"OversizeIsExactAndDroppedOnReturn", 8192, 50,
                               [](BytePool& pool) {
                                   // 8193 is above the limit of 8192, so no bucket applies and the
                                   // length is not rounded up. Returning it is accepted without an
                                   // error, unlike the foreign length of 100, but nothing is kept.
                                   const auto big = pool.Rent(8193);
                                   EXPECT_EQ(big.Length(), 8193);
                                   pool.Return(big, false);
                                   EXPECT_FALSE(pool.Rent(8193) == big);
                               }},
                      PoolCase{"FullBucketDropsReturnedArrays", 1048576, 50,
                               [](BytePool& pool) {
                                   // Nothing has been rented, so the 16 bucket has no free place.
                                   // The length matches a bucket, so an array made elsewhere is
                                   // accepted silently and then dropped.
                                   const auto extra = Array<uint8_t>::New(16);
                                   pool.Return(extra, false);
                                   EXPECT_FALSE(pool.Rent(16) == extra);
                               }},
                      PoolCase{"ClearOnReturnZeroesTheArray", 1048576, 50,
                               [](BytePool& pool) {
                                   const auto array = pool.Rent(16);
                                   array[3] = 9;
                                   pool.Return(array, true);
                                   // This array is read through a temporary and not given back, so
                                   // kept below is a different one. With clearing off, its 9 must
                                   // still be there on the next rent, so renting does not zero an
                                   // array either.
                                   EXPECT_EQ(pool.Rent(16)[3], 0);
                                   const auto kept = pool.Rent(16);
                                   kept[3] = 9;
                                   pool.Return(kept, false);
                                   EXPECT_EQ(pool.Rent(16)[3], 9);
                               }},
                      PoolCase{"ArgumentErrorsLeaveThePoolAsItWas", 1048576, 50,
                               [](BytePool& pool) {
                                   const auto array = pool.Rent(16);
                                   pool.Return(array, false);
                                   ExpectOutOfRange([&] { pool.Rent(-1); }, "minimumLength");
                                   // A default-constructed Array is null and is refused, whereas
                                   // the zero-length array from Rent(0) is accepted. Both errors
                                   // must come before any bucket changes, so the array returned
                                   // earlier is still next in line.
                                   ExpectArgumentError([&] { pool.Return(Array<uint8_t>(), false); },
                                                       "array");
                                   EXPECT_TRUE(pool.Rent(16) == array);
                               }}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

TEST(DefaultArrayPool, LimitsShapeTheBuckets) {
    EXPECT_EQ(DefaultArrayPool<int>(DefaultArrayPool<int>::DefaultMaxArrayLength,
                                    DefaultArrayPool<int>::DefaultMaxNumberOfArraysPerBucket)
                  .BucketCount(),
              17);
    // 8192 is 16 << 9, so the indexes 0 to 9 make ten buckets.
    EXPECT_EQ(DefaultArrayPool<int>(8192, 50).BucketCount(), 10);
    // A limit of 5 lies below the smallest bucket size, yet one bucket of 16 remains and serves
    // the request for 3.
    DefaultArrayPool<int> tiny(5, 50);
    EXPECT_EQ(tiny.BucketCount(), 1);
    EXPECT_EQ(tiny.Rent(3).Length(), 16);
    ExpectOutOfRange([] { DefaultArrayPool<int>(0, 50); }, "maxArrayLength");
    ExpectOutOfRange([] { DefaultArrayPool<int>(16, 0); }, "maxArraysPerBucket");
}

TEST(ArrayPool, FactoriesGiveTheirKinds) {
    auto pooled = ArrayPool<char>::Create();
    // The cast to a reference throws std::bad_cast if the factory gives another kind, which fails
    // the test.
    EXPECT_EQ(dynamic_cast<DefaultArrayPool<char>&>(*pooled).BucketCount(), 17);
    auto system = ArrayPool<char>::System();
    const auto array = system->Rent(100);
    // The system kind keeps the exact length, where the bucketed pool would round 100 up to 128,
    // and it does not reuse what is returned.
    EXPECT_EQ(array.Length(), 100);
    system->Return(array, true);
    EXPECT_FALSE(system->Rent(100) == array);
}

}  // namespace
