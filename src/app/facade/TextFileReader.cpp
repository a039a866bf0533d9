#include "app/facade/TextFileReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Debug.h"

namespace GameDll {

std::optional<std::vector<std::optional<std::string>>> ReadTextFileLines(const std::string& fileFullName) {
    // A folder opens as a stream here but is no text file: refuse it like any file that cannot be read.
    std::error_code error;
    if (std::filesystem::is_directory(fileFullName, error)) {
        Engine::Debug::LogError("ReadTxtFile could not open '" + fileFullName + "': it is a folder");
        return std::nullopt;
    }
    std::ifstream file(fileFullName, std::ios::binary);
    if (!file) {
        Engine::Debug::LogError("ReadTxtFile could not open '" + fileFullName + "': " + std::strerror(errno));
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Engine::Debug::LogError("ReadTxtFile read error in '" + fileFullName + "'");
        return std::nullopt;
    }
    size_t position = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        position = 3;

    std::vector<std::optional<std::string>> lines;
    // Read a line, then test for the end: an empty file yields one absent line.
    do {
        if (position >= content.size()) {
            lines.emplace_back(std::nullopt);
            break;
        }
        const size_t end = content.find_first_of("\r\n", position);
        if (end == std::string::npos) {
            lines.emplace_back(content.substr(position));
            position = content.size();
            break;
        }
        lines.emplace_back(content.substr(position, end - position));
        position = end + 1;
        if (content[end] == '\r' && position < content.size() && content[position] == '\n')
            ++position;
    } while (position < content.size());
    return lines;
}

}  // namespace GameDll
