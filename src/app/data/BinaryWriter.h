#pragma once
/// Little-endian writer of primitive values onto a data file, at the file's shared position.
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/data/DataFile.h"
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class BinaryWriter {
public:
    explicit BinaryWriter(std::shared_ptr<DataFile> file) : m_File(std::move(file)) {}

    /// One byte, 1 or 0.
    void WriteBoolean(bool value);
    void WriteByte(uint8_t value);
    void WriteSByte(int8_t value);
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    /// IEEE single, 4 bytes.
    void WriteSingle(float value);
    /// IEEE double, 8 bytes.
    void WriteDouble(double value);
    /// UTF-8 bytes after their count in 7-bit groups, lowest group first.
    void WriteString(std::string_view utf8);
    /// Sends buffered bytes to the file; throws DataFileError when they cannot be written.
    void Flush();

    /// The file written to (shared with the reader of the same id).
    const std::shared_ptr<DataFile>& File() const { return m_File; }

private:
    void WriteLittleEndian(uint64_t value, size_t byteCount);

    std::shared_ptr<DataFile> m_File;
};

}  // namespace GameDll

/// The module knows the stream writers by the platform's name.
TM_HOTFIX_TYPE_NAME(GameDll::BinaryWriter, "System.IO.BinaryWriter");
