#pragma once
/// The append-only debug log file "log.txt" in the writable persistent folder.
#include <string>
#include <string_view>

namespace GameDll {

/// Full path of the debug log file.
std::string DebugLogFilePath();

/// Appends text and a line end as one line; the file is opened and closed within the call. On failure
/// logs "无法创建日志文件" with the cause and returns false; the next call tries again.
bool AppendDebugLogLine(std::string_view text);

}  // namespace GameDll
