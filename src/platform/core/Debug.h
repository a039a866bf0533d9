#pragma once
/// Engine log: three levels and a debug level that is off unless asked for, a global on/off switch, sinks that
/// tests and the log file read.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Debug };

/// Name of a level as it is printed ("Info", "Warning", "Error", "Debug").
const char* LogLevelName(LogLevel level);

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Information line.
    static void Log(std::string_view text);
    /// Warning line.
    static void LogWarning(std::string_view text);
    /// Error line.
    static void LogError(std::string_view text);
    /// Debug line, for what must not reach an ordinary log (a player's location, say): dropped unless the
    /// debug level is switched on.
    static void LogDebug(std::string_view text);
    /// The debug level's switch (off by default).
    static void SetDebugLevel(bool on);
    static bool IsDebugLevel();
    /// Writes one line at the given level; dropped while the log is switched off.
    static void Write(LogLevel level, std::string_view text);

    /// The global switch; when off nothing reaches any sink.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    /// Echo of every line to the standard error stream (on by default).
    static void SetConsoleEcho(bool echo);

    /// Adds a sink; returns its handle for RemoveSink. Sinks may be called from any thread.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

    /// Appends every later line to a file ("[Level] text" per line, flushed each time), replacing any log
    /// file opened before; false (and an error) when the file cannot be opened.
    static bool OpenLogFile(const std::string& path);
    /// Stops writing the log file.
    static void CloseLogFile();

private:
    struct SinkEntry {
        int handle;
        Sink sink;
    };
    static std::mutex& Mutex();
    static std::vector<SinkEntry>& Sinks();
};

/// Collects every line written while it lives; the tests read it.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    /// Texts of the lines at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some line at the level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// Lines at the level containing the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<Line> m_Lines;
    int m_Handle;
};

}  // namespace Engine
