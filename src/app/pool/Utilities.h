#pragma once
/// Mapping between array sizes and the array pool's buckets (bucket i holds arrays of 16 << i elements).
#include <cstdint>

class Utilities {
public:
    /// Smallest i with 16 << i >= bufferSize, for sizes from 1 (0 for 1 to 16, 9 for 8192).
    static int32_t SelectBucketIndex(int32_t bufferSize);
    /// 16 << binIndex, for indexes 0 to 26.
    static int32_t GetMaxSizeForBucket(int32_t binIndex);
};
