#pragma once
/// Little-endian reader of primitive values from a data file, at the file's shared position. Reading past
/// the end or a malformed string prefix throws DataFileError; on a closed file every read logs an error
/// and gives a zero value.
#include <cstdint>
#include <memory>
#include <string>

#include "app/data/DataFile.h"
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class BinaryReader {
public:
    explicit BinaryReader(std::shared_ptr<DataFile> file) : m_File(std::move(file)) {}

    /// One byte; any value but 0 is true.
    bool ReadBoolean();
    uint8_t ReadByte();
    int8_t ReadSByte();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    /// UTF-8 bytes after their count in 7-bit groups (at most five groups).
    std::string ReadString();

    /// The file read from (shared with the writer of the same id).
    const std::shared_ptr<DataFile>& File() const { return m_File; }

private:
    /// Fills `bytes` completely; false (zeros) when the file is closed.
    bool ReadExactly(uint8_t* bytes, size_t count);
    uint64_t ReadLittleEndian(size_t byteCount);

    std::shared_ptr<DataFile> m_File;
};

}  // namespace GameDll

/// The module knows the stream readers by the platform's name.
TM_HOTFIX_TYPE_NAME(GameDll::BinaryReader, "System.IO.BinaryReader");
