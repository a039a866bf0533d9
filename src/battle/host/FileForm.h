#pragma once
/// The file form of records: little-endian integers and strings as a 7-bit-group byte count followed by the
/// UTF-8 bytes. The writer appends to a byte block; the reader is bounded by its block and never reads past
/// it: a read that the block no longer holds yields zero and marks the reader failed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BattleDll {

/// Appends file-form values to a byte block.
class FileFormWriter {
public:
    void Write(uint8_t value) { m_Bytes.push_back(value); }
    void Write(uint16_t value) { WriteLittleEndian(value, 2); }
    void Write(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
    void Write(uint32_t value) { WriteLittleEndian(value, 4); }
    void Write(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
    /// The UTF-8 byte count in 7-bit groups, lowest group first, then the bytes.
    void Write(std::string_view utf8);

    /// Overwrites four bytes at `offset` (inside the block) with an int32.
    void PatchInt32(std::size_t offset, int32_t value);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    void WriteLittleEndian(uint64_t value, int byteCount);
    std::vector<uint8_t> m_Bytes;
};

/// Reads file-form values from a byte block it does not own.
class FileFormReader {
public:
    explicit FileFormReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    void Read(uint8_t& value) { value = static_cast<uint8_t>(ReadLittleEndian(1)); }
    void Read(uint16_t& value) { value = static_cast<uint16_t>(ReadLittleEndian(2)); }
    void Read(int32_t& value) { value = static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4))); }
    void Read(uint32_t& value) { value = static_cast<uint32_t>(ReadLittleEndian(4)); }
    void Read(int64_t& value) { value = static_cast<int64_t>(ReadLittleEndian(8)); }
    /// A string whose count is malformed (more than five groups) or runs past the block fails the reader.
    void Read(std::string& value);

    /// True when every byte has been read (the position is at or past the length).
    bool IsReadEnd() const { return m_Position >= m_Bytes.size(); }
    /// Bytes left to read.
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }
    std::size_t Position() const { return m_Position; }
    /// False once a read asked for more than the block held; later reads yield zero.
    bool Ok() const { return m_Ok; }

private:
    uint64_t ReadLittleEndian(int byteCount);
    std::span<const uint8_t> m_Bytes;
    std::size_t m_Position = 0;
    bool m_Ok = true;
};

}  // namespace BattleDll
