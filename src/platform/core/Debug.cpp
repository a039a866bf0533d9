/*
 * Passes log lines to the standard error stream and to the registered sinks, one at a time under a
 * single mutex. The level helpers lead to Write, which checks the global switch first; the log
 * file and LogCapture are ordinary sinks, added through AddSink and removed by handle. The
 * switches are atomics read without the lock, while the sink list and the handle counter are used
 * only under it.
 */
#include "platform/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace Engine {

namespace {
std::atomic<bool> g_Enabled{true};
std::atomic<bool> g_ConsoleEcho{true};
std::atomic<bool> g_DebugLevel{false};
// Starts at 1, which leaves 0 free to mean that no log file is open.
int g_NextHandle = 1;

struct LogFile {
    int sink = 0;  // the sink owns the stream and closes it when removed
};

LogFile& TheLogFile() {
    static LogFile file;
    return file;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Debug:
            return "Debug";
    }
    return "Info";
}

std::mutex& Debug::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Debug::SinkEntry>& Debug::Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Debug::LogDebug(std::string_view text) {
    if (g_DebugLevel.load()) {
        Write(LogLevel::Debug, text);
    }
}
void Debug::SetDebugLevel(bool on) {
    g_DebugLevel.store(on);
}
bool Debug::IsDebugLevel() {
    return g_DebugLevel.load();
}

void Debug::Write(LogLevel level, std::string_view text) {
    if (!g_Enabled.load()) {
        return;
    }
    std::lock_guard lock(Mutex());
    if (g_ConsoleEcho.load()) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Sinks run with the mutex held, and it is not recursive: a sink must not log, add sinks or
    // remove them.
    for (const auto& entry : Sinks()) {
        entry.sink(level, text);
    }
}

void Debug::SetEnabled(bool enabled) {
    g_Enabled.store(enabled);
}
bool Debug::IsEnabled() {
    return g_Enabled.load();
}
void Debug::SetConsoleEcho(bool echo) {
    g_ConsoleEcho.store(echo);
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(Mutex());
    int handle = g_NextHandle++;
    Sinks().push_back({handle, std::move(sink)});
    return handle;
}

void Debug::RemoveSink(int handle) {
    std::lock_guard lock(Mutex());
    auto& sinks = Sinks();
    std::erase_if(sinks, [handle](const SinkEntry& e) { return e.handle == handle; });
}

LogCapture::LogCapture() {
    m_Handle = Debug::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress on another thread, so no sink call can reach this object once
    // it returns.
    Debug::RemoveSink(m_Handle);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> texts;
    for (const auto& line : m_Lines) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    // Takes no lock here: Count locks the same mutex, which one thread cannot take twice.
    return Count(level, fragment) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(m_Mutex);
    int count = 0;
    for (const auto& line : m_Lines) {
        // An empty fragment is found in every text, so it counts all lines of the level.
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

bool Debug::OpenLogFile(const std::string& path) {
    // Done before the open, so a failed open also ends the previous log file.
    CloseLogFile();
    // Shared because a std::function needs a copyable callable and a stream cannot be copied; the
    // sink's share keeps the file open after this method returns.
    auto stream = std::make_shared<std::ofstream>(path, std::ios::app | std::ios::binary);
    if (!stream->is_open()) {
        LogError("The log file \"" + path + "\" could not be opened");
        return false;
    }
    // The sink runs under the log's lock, so the stream needs no lock of its own.
    TheLogFile().sink = AddSink([stream](LogLevel level, std::string_view text) {
        *stream << '[' << LogLevelName(level) << "] " << text << '\n';
        stream->flush();
    });
    return true;
}

void Debug::CloseLogFile() {
    LogFile& file = TheLogFile();
    if (file.sink != 0) {
        // Destroys the sink and with it the last hold on the stream, which closes the file.
        RemoveSink(file.sink);
        file.sink = 0;
    }
}

}  // namespace Engine
