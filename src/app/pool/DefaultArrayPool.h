#pragma once
/// Bucketed array pool: bucket i keeps up to a fixed number of arrays of exactly 16 << i elements, made
/// lazily on first rent. One pool serves one thread at a time; it takes no locks.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/pool/ArrayPool.h"
#include "app/pool/Utilities.h"

template <class T>
class DefaultArrayPool final : public ArrayPool<T> {
public:
    static constexpr int32_t DefaultMaxArrayLength = 1024 * 1024;
    static constexpr int32_t DefaultMaxNumberOfArraysPerBucket = 50;

    /// Throws std::out_of_range naming a limit that is 0 or less; the length is clamped to 16 .. 2^30.
    DefaultArrayPool(int32_t maxArrayLength, int32_t maxArraysPerBucket) {
        if (maxArrayLength <= 0) {
            throw std::out_of_range("maxArrayLength");
        }
        if (maxArraysPerBucket <= 0) {
            throw std::out_of_range("maxArraysPerBucket");
        }
        const int32_t clamped = std::clamp(maxArrayLength, MinimumArrayLength, MaximumArrayLength);
        const int32_t bucketCount = Utilities::SelectBucketIndex(clamped) + 1;
        _buckets.reserve(static_cast<size_t>(bucketCount));
        for (int32_t i = 0; i < bucketCount; ++i) {
            _buckets.emplace_back(Utilities::GetMaxSizeForBucket(i), maxArraysPerBucket);
        }
    }

    /// Length 0 gives the shared empty array; a length within the buckets gives a bucket-sized array (from
    /// its bucket, the next one, or fresh); a longer length gives a fresh array of exactly that length.
    Array<T> Rent(int32_t minimumLength) override {
        if (minimumLength < 0) {
            throw std::out_of_range("minimumLength");
        }
        if (minimumLength == 0) {
            return EmptyArray();
        }
        const int32_t index = Utilities::SelectBucketIndex(minimumLength);
        if (index >= BucketCount()) {
            return Array<T>::New(minimumLength);
        }
        const int32_t lastAsked = std::min(index + 1, BucketCount() - 1);
        for (int32_t i = index; i <= lastAsked; ++i) {
            if (Array<T> array = _buckets[static_cast<size_t>(i)].Rent()) {
                return array;
            }
        }
        return Array<T>::New(_buckets[static_cast<size_t>(index)]._bufferLength);
    }

    /// Empty arrays and arrays longer than the last bucket are dropped; a full bucket drops the array too.
    void Return(const Array<T>& array, bool clearArray) override {
        if (array.IsNull()) {
            throw std::invalid_argument("array");
        }
        if (array.Length() == 0) {
            return;
        }
        const int32_t index = Utilities::SelectBucketIndex(array.Length());
        if (index >= BucketCount()) {
            return;
        }
        Bucket& bucket = _buckets[static_cast<size_t>(index)];
        // Refuse before clearing, so a caller's array of a foreign length keeps its contents.
        if (array.Length() != bucket._bufferLength) {
            throw std::invalid_argument(ForeignArrayText);
        }
        if (clearArray) {
            std::fill(array.begin(), array.end(), T{});
        }
        bucket.Return(array);
    }

    /// Buckets of this pool (17 for the default limits).
    int32_t BucketCount() const { return static_cast<int32_t>(_buckets.size()); }

private:
    static constexpr int32_t MinimumArrayLength = 16;
    static constexpr int32_t MaximumArrayLength = 1024 * 1024 * 1024;
    static constexpr const char* ForeignArrayText = "array不是来自内存池";

    /// Arrays of one length; slots below `_index` are handed out, the rest available (possibly not made yet).
    struct Bucket {
        Bucket(int32_t bufferLength, int32_t slotCount)
            : _bufferLength(bufferLength), _buffers(static_cast<size_t>(slotCount)) {}

        /// An array of this bucket's length, or the null array when every one is out.
        Array<T> Rent() {
            if (_index >= static_cast<int32_t>(_buffers.size())) {
                return {};
            }
            Array<T> array = std::move(_buffers[static_cast<size_t>(_index)]);
            _buffers[static_cast<size_t>(_index)] = {};
            ++_index;
            return array.IsNull() ? Array<T>::New(_bufferLength) : array;
        }

        /// Stores the array in the last handed-out slot; drops it when nothing is out.
        void Return(const Array<T>& array) {
            if (_index == 0) {
                return;
            }
            --_index;
            _buffers[static_cast<size_t>(_index)] = array;
        }

        int32_t _bufferLength;
        std::vector<Array<T>> _buffers;
        int32_t _index = 0;
    };

    /// The one empty array of this element type.
    static const Array<T>& EmptyArray() {
        static const Array<T> s_emptyArray = Array<T>::New(0);
        return s_emptyArray;
    }

    std::vector<Bucket> _buckets;
};
