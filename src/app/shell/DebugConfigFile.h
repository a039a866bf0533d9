#pragma once
/// The debug configuration file: five raw bytes, each one switch (non-zero reads as true); bytes after the
/// fifth are ignored.
#include <string>

namespace GameDll {

/// The five switches in file order.
struct DebugSwitches {
    bool enableLog = false;
    bool checkUnBoundClass = true;
    bool useQuillonDll = true;
    bool fixBug = true;
    bool pingGuoPreviewVersion = false;
};

class DebugConfigFile {
public:
    /// Reads the switches in file order into `switches`. No file: nothing changes, nothing is logged. A short
    /// or unreadable file logs its failure at error level; the switches read before it keep their new values.
    /// Unless the fifth switch is set, the first four are echoed as warnings after a complete read.
    static void Load(const std::string& path, DebugSwitches& switches);
    /// Creates or empties the file and writes the five switches; a failure is logged at error level.
    static void Create(const std::string& path, const DebugSwitches& switches);
};

}  // namespace GameDll
