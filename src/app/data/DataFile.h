#pragma once
/// One open data file, readable and writable, with one position shared by its reader and writer. Writes
/// gather in a buffer that reaches the disk on Flush, on Close, before a read, or when it grows past 4 KiB.
/// After Close every use logs an error and does nothing, so holders of a closed file's writer stay safe.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameDll {

class DataFile {
public:
    /// Opens the file for reading and writing, creating it empty when missing; existing content is kept.
    /// Throws DataFileError when it cannot be opened.
    static std::shared_ptr<DataFile> Open(const std::string& path);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    /// Writes bytes at the position and moves it on; never shortens the file. Throws DataFileError when the
    /// buffer cannot be written out.
    void Write(const uint8_t* bytes, size_t count);
    /// Reads up to `count` bytes at the position and moves it on; returns the number read (less at the end).
    size_t Read(uint8_t* bytes, size_t count);
    /// Moves the shared position.
    void Seek(int64_t position);
    int64_t Position() const { return m_Position; }
    /// Writes the buffered bytes to the file; on failure they stay buffered and DataFileError is thrown.
    void Flush();
    /// Flushes, then closes; the file is closed even when the flush throws.
    void Close();
    bool IsClosed() const { return m_Descriptor < 0; }
    const std::string& Path() const { return m_Path; }
    /// When closed, logs the refused operation ("write to", "read from"...) and returns true.
    bool RefuseWhenClosed(const char* operation) const;

private:
    DataFile(std::string path, int descriptor);

    std::string m_Path;
    int m_Descriptor;
    int64_t m_Position = 0;
    int64_t m_PendingStart = 0;
    std::vector<uint8_t> m_Pending;
};

}  // namespace GameDll
