#pragma once
/// Array pool that pools nothing: the switch-off form of the bucketed pool.
#include <stdexcept>

#include "app/pool/ArrayPool.h"

template <class T>
class SysArrayPool final : public ArrayPool<T> {
public:
    /// A new array of exactly `minimumLength` elements.
    Array<T> Rent(int32_t minimumLength) override {
        if (minimumLength < 0) {
            throw std::out_of_range("minimumLength");
        }
        return Array<T>::New(minimumLength);
    }
    /// Does nothing: the array is simply dropped by its holders.
    void Return(const Array<T>& /*array*/, bool /*clearArray*/) override {}
};
