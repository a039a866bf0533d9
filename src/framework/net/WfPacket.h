#pragma once
/// The message buffer of every link. One message on the wire:
///
///   offset 0  int16 BE  total length, header included (filled in just before sending)
///   offset 2  int32 BE  message id
///   offset 6  int16     reserved, written 0
///   offset 8  ...       payload, each value in the encoding of ZBitConverter
///
/// Messages are built on the main thread, one at a time, in the one shared write buffer, and copied out by
/// Swap into bytes of their own. A received packet reads only within the message's declared length: a read
/// past it throws std::out_of_range, which the dispatcher catches, so a short message is refused whole.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/hotfix/HotFixTypeName.h"
#include "app/pool/Array.h"
#include "app/pool/PooledClassObject.h"

class DataBytes;

class WfPacket : public PooledClassObject {
public:
    static constexpr int32_t HeaderLength = 8;
    /// Size of the shared write buffer.
    static constexpr int32_t WriteBufferLength = 65535;
    /// The largest message the int16 length field can state.
    static constexpr int32_t MaxMessageLength = 32767;

    static WfPacket* CreateClass();
    /// Releases the packet's bytes and returns it to its free list.
    void DestroyClass() override;
    /// Releases the packet but lets go of its bytes instead of returning them to the byte pool: for a
    /// packet whose bytes a write on the network thread may still read.
    void DestroyClassKeepingArray();

    /// Starts a new message in the shared write buffer: zero-fills it and writes the header with length 0.
    void InitWrite(int32_t msgType);
    /// Appends one value; a value that does not fit in the rest of the write buffer throws
    /// std::out_of_range and leaves the message unusable.
    void Write(uint32_t value);
    void Write(int32_t value);
    void Write(uint64_t value);
    void Write(int64_t value);
    void Write(uint16_t value);
    void Write(int16_t value);
    void Write(uint8_t value);
    void Write(int8_t value);
    void Write(bool value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);
    /// A null string throws std::invalid_argument.
    void Write(const char* value);
    void Write(const std::string& value) { Write(std::string_view(value)); }
    /// Copies the built message into bytes rented from the network byte pool; the write buffer is free
    /// again. Throws std::logic_error for a message whose building failed.
    void Swap();
    /// Writes the message's total length into its own bytes. A message longer than the length field can
    /// state is refused: logs an error and returns false, and the link must not send it.
    [[nodiscard]] bool SetHeadLength();

    static const Array<uint8_t>& GetWriteBytes();
    const Array<uint8_t>& GetReadBytes() const;
    /// The packet's own bytes, or null before Swap or CreateReadData.
    DataBytes* GetDataBytes() const { return m_ReadBytes; }
    int32_t GetOffset() const { return m_Offset; }
    static int32_t GetHeaderLength() { return HeaderLength; }

    /// Makes the packet read `length` bytes of `data`, which it lends; with a null array it rents `length`
    /// bytes from the network byte pool. Throws std::out_of_range for a length the array does not hold.
    void CreateReadData(int32_t length, const Array<uint8_t>& data);
    /// Reads id and total length from the header and leaves the cursor at 8; throws std::out_of_range for a
    /// packet shorter than its header.
    void ReadHeader(int32_t& msgType, int16_t& msgLength);
    /// Reads a header from the first 8 bytes; false (nothing read) when there are fewer.
    static bool ParseHeader(std::span<const uint8_t> header, int32_t& msgType, int16_t& msgLength);

    uint8_t ReadByte();
    int8_t ReadSByte();
    bool ReadBool();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();
    bool ReadBoolean() { return ReadBool(); }
    int16_t ReadInt16() { return ReadShort(); }
    uint16_t ReadUInt16() { return ReadUShort(); }
    int32_t ReadInt32() { return ReadInt(); }
    uint32_t ReadUInt32() { return ReadUInt(); }
    /// An int32 byte count, then that many bytes of UTF-8. A negative count or one beyond the message is
    /// refused before anything is allocated.
    std::string ReadString();
    /// A string of `strLength` bytes with no count in front.
    std::string ReadString(int32_t strLength);
    /// The int32 element count of a list whose elements take at least `minElementBytes` bytes each; a
    /// negative count or one that the rest of the message cannot hold throws std::out_of_range.
    int32_t ReadCount(int32_t minElementBytes);
    /// Bytes left between the cursor and the message's end.
    int32_t GetRemaining() const;

    /// The message id, from InitWrite or ReadHeader.
    int32_t m_Command = 0;

private:
    std::span<uint8_t> WriteSpan();
    std::span<const uint8_t> ReadSpan() const;
    template <class T>
    void Append(T value);

    DataBytes* m_ReadBytes = nullptr;
    int32_t m_Offset = 0;
    /// Set when a write failed; such a message is never swapped out.
    bool m_bWriteFailed = false;
};

TM_HOTFIX_TYPE_NAME(WfPacket, "WfPacket");
