/*
 * Encodes and decodes values byte by byte with shifts, so the form does not depend on the
 * machine's byte order, and a reader that fails once stays failed.
 */
#include "battle/host/FileForm.h"

namespace BattleDll {

void FileFormWriter::WriteLittleEndian(uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i)
        m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A length of 300 is written as 0xAC 0x02: the low seven bits with the continue bit set, then 300
// >> 7 = 2.
void FileFormWriter::Write(std::string_view utf8) {
    auto count = static_cast<uint32_t>(utf8.size());
    while (count >= 0x80u) {
        m_Bytes.push_back(static_cast<uint8_t>(count | 0x80u));
        count >>= 7;
    }
    m_Bytes.push_back(static_cast<uint8_t>(count));
    m_Bytes.insert(m_Bytes.end(), utf8.begin(), utf8.end());
}

void FileFormWriter::PatchInt32(std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        m_Bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}

uint64_t FileFormReader::ReadLittleEndian(int byteCount) {
    // A failed read leaves the position where it was.
    if (!m_Ok || Remaining() < static_cast<std::size_t>(byteCount)) {
        m_Ok = false;
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i)
        value |= static_cast<uint64_t>(m_Bytes[m_Position + i]) << (8 * i);
    m_Position += byteCount;
    return value;
}

void FileFormReader::Read(std::string& value) {
    uint32_t count = 0;
    for (int group = 0;; ++group) {
        // Five groups carry 35 bits, enough for a 32-bit count, so a sixth is refused.
        if (group == 5) {
            m_Ok = false;
            return;
        }
        const auto byte = static_cast<uint8_t>(ReadLittleEndian(1));
        if (!m_Ok)
            return;
        count |= static_cast<uint32_t>(byte & 0x7Fu) << (7 * group);
        if ((byte & 0x80u) == 0)
            break;
    }
    // Comparing with Remaining avoids a sum that could wrap; on failure the caller's string is
    // left unchanged.
    if (count > Remaining()) {
        m_Ok = false;
        return;
    }
    value.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), count);
    m_Position += count;
}

}  // namespace BattleDll
