#include "app/pool/Utilities.h"

#include <bit>

int32_t Utilities::SelectBucketIndex(int32_t bufferSize) {
    // Sizes up to 16 share bucket 0; above it, the bit length of (size - 1) less four.
    const uint32_t widened = (static_cast<uint32_t>(bufferSize) - 1u) | 15u;
    return static_cast<int32_t>(std::bit_width(widened)) - 4;
}

int32_t Utilities::GetMaxSizeForBucket(int32_t binIndex) {
    return static_cast<int32_t>(16u << binIndex);
}
