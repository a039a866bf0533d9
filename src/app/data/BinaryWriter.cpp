/*
 * Encodes primitive values and hands the bytes to a DataFile, which may hold them back until
 * Flush. Wider numbers pass through WriteLittleEndian as unsigned bit patterns, so the result does
 * not depend on the machine's byte order.
 */
#include "app/data/BinaryWriter.h"

#include <bit>

namespace GameDll {

void BinaryWriter::WriteBoolean(bool value) {
    WriteByte(value ? 1 : 0);
}
void BinaryWriter::WriteByte(uint8_t value) {
    m_File->Write(&value, 1);
}
void BinaryWriter::WriteSByte(int8_t value) {
    WriteByte(static_cast<uint8_t>(value));
}
void BinaryWriter::WriteInt16(int16_t value) {
    WriteLittleEndian(static_cast<uint16_t>(value), 2);
}
void BinaryWriter::WriteUInt16(uint16_t value) {
    WriteLittleEndian(value, 2);
}
void BinaryWriter::WriteInt32(int32_t value) {
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}
void BinaryWriter::WriteUInt32(uint32_t value) {
    WriteLittleEndian(value, 4);
}
void BinaryWriter::WriteInt64(int64_t value) {
    WriteLittleEndian(static_cast<uint64_t>(value), 8);
}
void BinaryWriter::WriteUInt64(uint64_t value) {
    WriteLittleEndian(value, 8);
}
void BinaryWriter::WriteSingle(float value) {
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}
void BinaryWriter::WriteDouble(double value) {
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void BinaryWriter::WriteString(std::string_view utf8) {
    // Five groups of seven bits cover a 32-bit length.
    uint8_t prefix[5];
    size_t prefixLength = 0;
    auto remaining = static_cast<uint32_t>(utf8.size());
    while (remaining >= 0x80) {
        // The cast keeps the low eight bits and the OR marks that more follow: 300 is written as
        // 0xAC, then 0x02.
        prefix[prefixLength++] = static_cast<uint8_t>(remaining | 0x80);
        remaining >>= 7;
    }
    prefix[prefixLength++] = static_cast<uint8_t>(remaining);
    m_File->Write(prefix, prefixLength);
    // Follows the prefix directly, because the first write moved the shared position past it.
    m_File->Write(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void BinaryWriter::Flush() {
    m_File->Flush();
}

void BinaryWriter::WriteLittleEndian(uint64_t value, size_t byteCount) {
    uint8_t bytes[8];
    for (size_t i = 0; i < byteCount; ++i) {
        // Shifting picks the lowest byte first, so 0x1234 in two bytes becomes 0x34 0x12.
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    m_File->Write(bytes, byteCount);
}

}  // namespace GameDll
