#pragma once
/// The little-endian file form of records: integers and IEEE bit patterns at their natural widths, bool as
/// one byte, strings as their UTF-8 byte count in 7-bit groups (low group first) followed by the bytes. The
/// writer appends to a byte block; the reader never reads past its block: a read the block no longer holds
/// yields zero (an empty string) and marks the reader failed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Appends file-form values to a byte block.
class FileFormWriter {
public:
    void Write(bool value) { Write(static_cast<uint8_t>(value ? 1 : 0)); }
    void Write(uint8_t value) { m_Bytes.push_back(value); }
    void Write(int8_t value) { Write(static_cast<uint8_t>(value)); }
    void Write(int16_t value) { WriteLittleEndian(static_cast<uint16_t>(value), 2); }
    void Write(uint16_t value) { WriteLittleEndian(value, 2); }
    void Write(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
    void Write(uint32_t value) { WriteLittleEndian(value, 4); }
    void Write(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
    void Write(uint64_t value) { WriteLittleEndian(value, 8); }
    void Write(float value);
    void Write(double value);
    void Write(std::string_view utf8);
    void Write(const std::string& utf8) { Write(std::string_view(utf8)); }
    void Write(const char* utf8) { Write(std::string_view(utf8 != nullptr ? utf8 : "")); }

    /// Overwrites four bytes at `offset` with an int32; an offset outside the block throws std::out_of_range.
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

    void Read(bool& value) { value = ReadLittleEndian(1) != 0; }
    void Read(uint8_t& value) { value = static_cast<uint8_t>(ReadLittleEndian(1)); }
    void Read(int8_t& value) { value = static_cast<int8_t>(ReadLittleEndian(1)); }
    void Read(int16_t& value) { value = static_cast<int16_t>(ReadLittleEndian(2)); }
    void Read(uint16_t& value) { value = static_cast<uint16_t>(ReadLittleEndian(2)); }
    void Read(int32_t& value) { value = static_cast<int32_t>(ReadLittleEndian(4)); }
    void Read(uint32_t& value) { value = static_cast<uint32_t>(ReadLittleEndian(4)); }
    void Read(int64_t& value) { value = static_cast<int64_t>(ReadLittleEndian(8)); }
    void Read(uint64_t& value) { value = ReadLittleEndian(8); }
    void Read(float& value);
    void Read(double& value);
    /// A count of more than five groups, or one that runs past the block, fails the reader before anything
    /// is allocated.
    void Read(std::string& value);

    /// True when every byte has been read.
    bool IsReadEnd() const { return m_Position >= m_Bytes.size(); }
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }
    std::size_t Position() const { return m_Position; }
    /// False once a read asked for more than the block held.
    bool Ok() const { return m_Ok; }

private:
    uint64_t ReadLittleEndian(int byteCount);
    std::span<const uint8_t> m_Bytes;
    std::size_t m_Position = 0;
    bool m_Ok = true;
};
