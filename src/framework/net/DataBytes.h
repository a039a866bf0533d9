#pragma once
/// Pooled holder of a packet's bytes: either an array rented from the network byte pool, which goes back to
/// that pool (cleared) on release, or an array lent by the caller, which is only let go of.
#include <cstdint>
#include <memory>

#include "app/pool/Array.h"
#include "app/pool/ArrayPool.h"
#include "app/pool/PooledClassObject.h"

class DataBytes : public PooledClassObject {
public:
    static DataBytes* CreateClass();
    /// Gives a rented array back to its pool and returns the holder to its free list.
    void DestroyClass() override;
    void Delete() override;

    /// With a null array rents `length` bytes from the network byte pool and owns them; otherwise lends
    /// `bytes`, of which the first `length` are meaningful. Throws std::out_of_range for a negative length or
    /// one longer than the lent array; the holder is left empty then.
    void SetBytes(int32_t length, const Array<uint8_t>& bytes);
    /// Releases the holder but lets go of a rented array instead of returning it: for bytes that an
    /// operation on another thread may still read.
    void DestroyClassKeepingArray();

    const Array<uint8_t>& GetBytes() const { return Bytes; }
    int32_t GetLength() const { return Length; }

    Array<uint8_t> Bytes;
    int32_t Length = 0;
    /// True when the array was lent by the caller.
    bool m_bBytesOut = false;

private:
    /// The pool a rented array came from; it lives as long as one of its arrays is out.
    std::shared_ptr<ArrayPool<uint8_t>> m_Pool;
};
