#pragma once
/// Pooled receive buffer of a TCP link: one message at a time, assembled from its header and body reads.
#include <cstdint>

#include "app/pool/Array.h"
#include "app/pool/PooledClassObject.h"

class BufferData : public PooledClassObject {
public:
    /// The largest message a TCP link accepts, header included.
    static constexpr int32_t Capacity = 8192;

    BufferData() : buffer(Array<uint8_t>::New(Capacity)) {}

    static BufferData* CreateClass();
    void DestroyClass() override;

    /// Zero-fills the buffer and clears the counts, ready for the next message.
    void Reset();

    /// Made once per object and kept across reuse.
    Array<uint8_t> buffer;
    /// Bytes received so far.
    int16_t offset = 0;
    /// The message's total length from its header.
    int16_t length = 0;
    /// The message id from its header.
    int32_t type = 0;
};
