/*
 * Builds the log file's path and appends single lines to it, reporting each failure through the
 * engine log and the return value.
 */
#include "app/debug/DebugLogFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"

namespace GameDll {

std::string DebugLogFilePath() {
    return ZEL::CoreTool::GetPersistentPath() + "log.txt";
}

bool AppendDebugLogLine(std::string_view text) {
    if (ZEL::CoreTool::GetPersistentPath().empty()) {
        Engine::Debug::LogError("无法创建日志文件: no persistent folder on this platform");
        return false;
    }
    const std::string path = DebugLogFilePath();
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) {
        Engine::Debug::LogError(std::string("无法创建日志文件") + path + ": " + std::strerror(errno));
        return false;
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.put('\n');
    // Closing explicitly pushes the buffered bytes out, so a write error shows in the stream state
    // tested next; the destructor would drop it silently.
    file.close();
    if (!file) {
        Engine::Debug::LogError(std::string("无法创建日志文件") + path + ": write failed");
        return false;
    }
    return true;
}

}  // namespace GameDll
