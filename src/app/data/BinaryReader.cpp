/*
 * Decodes primitive values from a DataFile. Integers and floating-point values are assembled by
 * ReadLittleEndian, strings by ReadString, and both fetch their bytes through ReadExactly, which
 * also deals with closed and short files.
 */
#include "app/data/BinaryReader.h"

#include <bit>
#include <cstring>

#include "app/data/DataFileError.h"

namespace GameDll {

bool BinaryReader::ReadBoolean() {
    return ReadByte() != 0;
}

uint8_t BinaryReader::ReadByte() {
    return static_cast<uint8_t>(ReadLittleEndian(1));
}
int8_t BinaryReader::ReadSByte() {
    // The cast reinterprets the byte, so 0xFF reads as -1.
    return static_cast<int8_t>(ReadLittleEndian(1));
}
int16_t BinaryReader::ReadInt16() {
    return static_cast<int16_t>(ReadLittleEndian(2));
}
uint16_t BinaryReader::ReadUInt16() {
    return static_cast<uint16_t>(ReadLittleEndian(2));
}
int32_t BinaryReader::ReadInt32() {
    return static_cast<int32_t>(ReadLittleEndian(4));
}
uint32_t BinaryReader::ReadUInt32() {
    return static_cast<uint32_t>(ReadLittleEndian(4));
}
int64_t BinaryReader::ReadInt64() {
    return static_cast<int64_t>(ReadLittleEndian(8));
}
uint64_t BinaryReader::ReadUInt64() {
    return ReadLittleEndian(8);
}
float BinaryReader::ReadSingle() {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4)));
}
double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadLittleEndian(8));
}

std::string BinaryReader::ReadString() {
    uint32_t length = 0;
    for (int group = 0;; ++group) {
        if (group == 5) {
            throw DataFileError("malformed string length in data file " + m_File->Path());
        }
        uint8_t byte = 0;
        if (!ReadExactly(&byte, 1)) {
            return {};
        }
        // Each byte adds seven bits, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. A clear
        // top bit ends the prefix.
        length |= static_cast<uint32_t>(byte & 0x7f) << (7 * group);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    // The fifth group is shifted by 28 and can reach bit 31, so lengths beyond the signed 32-bit
    // range are refused.
    if (length > 0x7fffffffu) {
        throw DataFileError("malformed string length in data file " + m_File->Path());
    }
    // Read in slices, so a corrupt length cannot demand a huge allocation before the end is seen.
    std::string text;
    uint8_t slice[4096];
    while (text.size() < length) {
        const size_t want = std::min<size_t>(sizeof(slice), length - text.size());
        if (!ReadExactly(slice, want)) {
            return {};
        }
        text.append(reinterpret_cast<const char*>(slice), want);
    }
    return text;
}

bool BinaryReader::ReadExactly(uint8_t* bytes, size_t count) {
    if (m_File->RefuseWhenClosed("read from")) {
        std::memset(bytes, 0, count);
        return false;
    }
    // DataFile::Read returns a short count only at the end of the file, so a partial value throws
    // instead of being returned.
    if (m_File->Read(bytes, count) < count) {
        throw DataFileError("end of data file " + m_File->Path());
    }
    return true;
}

uint64_t BinaryReader::ReadLittleEndian(size_t byteCount) {
    uint8_t bytes[8] = {};
    // The result can be ignored: a closed file leaves zeros, which decode to 0. Bytes 0x34 0x12
    // give 0x1234.
    ReadExactly(bytes, byteCount);
    uint64_t value = 0;
    for (size_t i = 0; i < byteCount; ++i) {
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

}  // namespace GameDll
