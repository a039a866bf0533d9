#pragma once
/// Line reading of whole text files for the module.
#include <optional>
#include <string>
#include <vector>

namespace GameDll {

/// One entry per line; lines end at LF, CR or CR LF, a final line break adds no empty line, and an empty
/// file gives one absent entry. None, after one error line, when the file cannot be read.
std::optional<std::vector<std::optional<std::string>>> ReadTextFileLines(const std::string& fileFullName);

}  // namespace GameDll
