/*
 * Converts values to and from a fixed byte order, independent of the machine's own. Fixed-width
 * values pass through one little-endian helper on each side, while strings carry a variable-length
 * count. The reader's failure is sticky: one short read moves it to the end, and later reads yield
 * zero or an empty string, so a caller can read a whole record and test Ok once.
 */
#include "framework/net/FileForm.h"

#include <bit>
#include <stdexcept>

void FileFormWriter::WriteLittleEndian(uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        // The lowest byte goes first: 0x0102 in two bytes is stored as 02 01.
        m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void FileFormWriter::Write(float value) {
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

void FileFormWriter::Write(double value) {
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void FileFormWriter::Write(std::string_view utf8) {
    auto count = static_cast<uint32_t>(utf8.size());
    // The high bit marks that another group follows. A count of 300 gives AC, then 02.
    while (count >= 0x80) {
        m_Bytes.push_back(static_cast<uint8_t>(count | 0x80));
        count >>= 7;
    }
    m_Bytes.push_back(static_cast<uint8_t>(count));
    m_Bytes.insert(m_Bytes.end(), utf8.begin(), utf8.end());
}

void FileFormWriter::PatchInt32(std::size_t offset, int32_t value) {
    // Comparing the offset first keeps the unsigned subtraction from wrapping. In a block of 10
    // bytes, 6 is the last valid offset.
    if (offset > m_Bytes.size() || m_Bytes.size() - offset < 4) {
        throw std::out_of_range("FileFormWriter: patch at " + std::to_string(offset) + " outside the block");
    }
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        m_Bytes[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

uint64_t FileFormReader::ReadLittleEndian(int byteCount) {
    if (!m_Ok || Remaining() < static_cast<std::size_t>(byteCount)) {
        m_Ok = false;
        // Jumping to the end makes IsReadEnd true, so a loop that runs until the end stops after a
        // failure.
        m_Position = m_Bytes.size();
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        // Widening before the shift matters, because shifting a 32-bit value by 32 or more is
        // undefined.
        value |= static_cast<uint64_t>(m_Bytes[m_Position + static_cast<std::size_t>(i)]) << (8 * i);
    }
    m_Position += static_cast<std::size_t>(byteCount);
    return value;
}

void FileFormReader::Read(float& value) {
    value = std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4)));
}

void FileFormReader::Read(double& value) {
    value = std::bit_cast<double>(ReadLittleEndian(8));
}

void FileFormReader::Read(std::string& value) {
    value.clear();
    uint64_t count = 0;
    for (int group = 0;; ++group) {
        // Five groups hold 35 bits, enough for the 32-bit count the writer emits.
        if (group == 5) {
            m_Ok = false;
            m_Position = m_Bytes.size();
            return;
        }
        const uint64_t byte = ReadLittleEndian(1);
        if (!m_Ok) {
            return;
        }
        count |= (byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    if (count > Remaining()) {
        m_Ok = false;
        m_Position = m_Bytes.size();
        return;
    }
    value.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), static_cast<std::size_t>(count));
    m_Position += static_cast<std::size_t>(count);
}
