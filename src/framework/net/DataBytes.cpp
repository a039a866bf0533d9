/*
 * Holds packet bytes that are either rented or lent, and uses the pool pointer to tell which: it
 * is set only for a rented array, so releasing a lent one returns nothing.
 */
#include "framework/net/DataBytes.h"

#include <stdexcept>

#include "app/pool/PooledClassManager.h"
#include "framework/net/NetworkManager.h"

DataBytes* DataBytes::CreateClass() {
    return PooledClassManager<DataBytes>::CreateClass(nullptr);
}

void DataBytes::DestroyClass() {
    PooledClassManager<DataBytes>::DeleteClass(this);
}

void DataBytes::Delete() {
    if (m_Pool && !Bytes.IsNull()) {
        m_Pool->Return(Bytes, true);
    }
    m_Pool.reset();
    Bytes = {};
    Length = 0;
    m_bBytesOut = false;
}

void DataBytes::DestroyClassKeepingArray() {
    // With the pool pointer gone, Delete can no longer return the array.
    m_Pool.reset();
    DestroyClass();
}

void DataBytes::SetBytes(int32_t length, const Array<uint8_t>& bytes) {
    // Releasing first means that a throw below leaves the holder empty.
    Delete();
    if (length < 0) {
        throw std::out_of_range("DataBytes length " + std::to_string(length));
    }
    if (bytes.IsNull()) {
        m_Pool = ZEL::NetworkManager::GetBytePool();
        Bytes = m_Pool->Rent(length);
    } else {
        // A length of 10 with a lent array of 8 throws; 8 or less passes.
        if (length > bytes.Length()) {
            throw std::out_of_range("DataBytes length " + std::to_string(length) + " exceeds its array of " +
                                    std::to_string(bytes.Length()));
        }
        Bytes = bytes;
        m_bBytesOut = true;
    }
    Length = length;
}
