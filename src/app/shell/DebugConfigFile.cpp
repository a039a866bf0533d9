/*
 * Stores five switches as five bytes and reads them back, with the position in the file as the
 * only link between byte and switch. Load and Create therefore list the switches in the same
 * order, and a change to one list must be made in the other. Neither returns a result, so failures
 * show only in the log.
 */
#include "app/shell/DebugConfigFile.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Debug.h"

namespace GameDll {

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void DebugConfigFile::Load(const std::string& path, DebugSwitches& switches) {
    // This form of the check does not throw; a path that cannot be examined counts as a missing
    // file.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Debug::LogError("cannot open the debug configuration file: " + path);
        return;
    }
    // Pointers into the caller's struct, so each byte takes effect as it is read. A file of two
    // bytes, 1 and 0, sets enableLog true and checkUnBoundClass false, then stops with the other
    // three unchanged.
    bool* fields[] = {&switches.enableLog, &switches.checkUnBoundClass, &switches.useQuillonDll,
                      &switches.fixBug, &switches.pingGuoPreviewVersion};
    int read = 0;
    for (bool* field : fields) {
        char byte = 0;
        if (!file.get(byte)) {
            Engine::Debug::LogError("debug configuration file ends after " + std::to_string(read) +
                                    " bytes, 5 expected: " + path);
            return;
        }
        *field = byte != 0;
        ++read;
    }
    if (!switches.pingGuoPreviewVersion) {
        Engine::Debug::LogWarning(std::string("是否显示Log：") + BoolText(switches.enableLog));
        Engine::Debug::LogWarning(std::string("是否检测边界：") + BoolText(switches.checkUnBoundClass));
        Engine::Debug::LogWarning(std::string("是否使用Quillon：") + BoolText(switches.useQuillonDll));
        Engine::Debug::LogWarning(std::string("是否修复错误：") + BoolText(switches.fixBug));
    }
}

void DebugConfigFile::Create(const std::string& path, const DebugSwitches& switches) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Engine::Debug::LogError("cannot create the debug configuration file: " + path);
        return;
    }
    const char bytes[] = {static_cast<char>(switches.enableLog),
                          static_cast<char>(switches.checkUnBoundClass),
                          static_cast<char>(switches.useQuillonDll), static_cast<char>(switches.fixBug),
                          static_cast<char>(switches.pingGuoPreviewVersion)};
    // The flush pushes buffered bytes out now, so a failure that appears only then is still
    // logged.
    if (!file.write(bytes, sizeof(bytes)) || !file.flush()) {
        Engine::Debug::LogError("cannot write the debug configuration file: " + path);
    }
}

}  // namespace GameDll
