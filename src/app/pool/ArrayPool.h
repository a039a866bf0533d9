#pragma once
/// Pool of arrays: rent an array of at least a given length, return it for reuse.
#include <cstdint>
#include <memory>

#include "app/pool/Array.h"

template <class T>
class DefaultArrayPool;
template <class T>
class SysArrayPool;

template <class T>
class ArrayPool {
public:
    virtual ~ArrayPool() = default;

    /// An array of at least `minimumLength` elements; throws std::out_of_range("minimumLength") when
    /// negative.
    virtual Array<T> Rent(int32_t minimumLength) = 0;
    /// Gives an array back, cleared to zero first when asked; throws std::invalid_argument on a null array
    /// ("array") or an array of a length no bucket hands out ("array不是来自内存池").
    virtual void Return(const Array<T>& array, bool clearArray) = 0;

    /// Bucketed pool of arrays up to 1048576 elements, 50 per bucket.
    static std::unique_ptr<ArrayPool> Create();
    /// Bucketed pool with the given limits; throws std::out_of_range naming a limit that is 0 or less.
    static std::unique_ptr<ArrayPool> Create(int32_t maxArrayLength, int32_t maxArraysPerBucket);
    /// Pass-through pool: every rent allocates, every return is dropped.
    static std::unique_ptr<ArrayPool> System();
};

#include "app/pool/DefaultArrayPool.h"
#include "app/pool/SysArrayPool.h"

template <class T>
std::unique_ptr<ArrayPool<T>> ArrayPool<T>::Create() {
    return std::make_unique<DefaultArrayPool<T>>(DefaultArrayPool<T>::DefaultMaxArrayLength,
                                                 DefaultArrayPool<T>::DefaultMaxNumberOfArraysPerBucket);
}

template <class T>
std::unique_ptr<ArrayPool<T>> ArrayPool<T>::Create(int32_t maxArrayLength, int32_t maxArraysPerBucket) {
    return std::make_unique<DefaultArrayPool<T>>(maxArrayLength, maxArraysPerBucket);
}

template <class T>
std::unique_ptr<ArrayPool<T>> ArrayPool<T>::System() {
    return std::make_unique<SysArrayPool<T>>();
}
