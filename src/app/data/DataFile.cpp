/*
 * Keeps one position for reads and writes and gathers adjoining writes in memory. They go to the
 * file once 4096 bytes are pending, or on a non-adjoining write, a read, a flush or a close.
 * Transfers use pread and pwrite with explicit offsets, so the descriptor's own offset plays no
 * part. System failures throw DataFileError.
 */
#include "app/data/DataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/data/DataFileError.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {
constexpr size_t PendingLimit = 4096;

DataFileError SystemError(const std::string& what, const std::string& path) {
    return DataFileError(what + " " + path + ": " + std::strerror(errno));
}
}  // namespace

std::shared_ptr<DataFile> DataFile::Open(const std::string& path) {
    // Creates a missing file but keeps existing contents, as O_TRUNC is not given.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw SystemError("cannot open data file", path);
    }
    return std::shared_ptr<DataFile>(new DataFile(path, descriptor));
}

DataFile::DataFile(std::string path, int descriptor) : m_Path(std::move(path)), m_Descriptor(descriptor) {}

DataFile::~DataFile() {
    if (IsClosed()) {
        return;
    }
    // An exception leaving a destructor would end the program, so a failed last flush is logged
    // instead.
    try {
        Close();
    } catch (const DataFileError& error) {
        Engine::Debug::LogError(error.what());
    }
}

void DataFile::Write(const uint8_t* bytes, size_t count) {
    if (RefuseWhenClosed("write to") || count == 0) {
        return;
    }
    // With 8 bytes pending from 100, a write at 108 joins them; a write at 50 sends them out
    // first.
    const bool continuesPending = m_PendingStart + static_cast<int64_t>(m_Pending.size()) == m_Position;
    if (!m_Pending.empty() && !continuesPending) {
        Flush();
    }
    if (m_Pending.empty()) {
        m_PendingStart = m_Position;
    }
    m_Pending.insert(m_Pending.end(), bytes, bytes + count);
    m_Position += static_cast<int64_t>(count);
    if (m_Pending.size() >= PendingLimit) {
        Flush();
    }
}

size_t DataFile::Read(uint8_t* bytes, size_t count) {
    if (RefuseWhenClosed("read from")) {
        return 0;
    }
    // Pending bytes must reach the file first, or pread would return the old contents.
    Flush();
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_Descriptor, bytes + done, count - done, m_Position);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw SystemError("cannot read data file", m_Path);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
        m_Position += got;
    }
    return done;
}

// Only moves the position; pending bytes keep their own start offset and are not flushed here.
void DataFile::Seek(int64_t position) {
    if (RefuseWhenClosed("seek in")) {
        return;
    }
    m_Position = position;
}

void DataFile::Flush() {
    if (RefuseWhenClosed("flush") || m_Pending.empty()) {
        return;
    }
    size_t done = 0;
    while (done < m_Pending.size()) {
        const ssize_t put = ::pwrite(m_Descriptor, m_Pending.data() + done, m_Pending.size() - done,
                                     m_PendingStart + static_cast<int64_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // Keep what was not written, so a later flush can still deliver it.
            m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(done));
            m_PendingStart += static_cast<int64_t>(done);
            throw SystemError("cannot write data file", m_Path);
        }
        done += static_cast<size_t>(put);
    }
    m_Pending.clear();
}

void DataFile::Close() {
    if (IsClosed()) {
        return;
    }
    // The destructor runs even when Flush throws, so the descriptor is released either way and
    // unwritten bytes are dropped.
    struct Closer {
        DataFile& file;
        ~Closer() {
            ::close(file.m_Descriptor);
            file.m_Descriptor = -1;
            file.m_Pending.clear();
        }
    } closer{*this};
    Flush();
}

bool DataFile::RefuseWhenClosed(const char* operation) const {
    if (!IsClosed()) {
        return false;
    }
    Engine::Debug::LogError(std::string("cannot ") + operation + " closed data file " + m_Path);
    return true;
}

}  // namespace GameDll
