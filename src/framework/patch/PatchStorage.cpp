/*
 * Writes, checks and deletes files for the patcher, reporting a failure as a text in the return
 * value, where nothing means success. File checks go from cheap to costly: the size on disk, then
 * the content, then its MD5. Wiping a folder first passes the check for an absolute path.
 */
#include "framework/patch/PatchStorage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/assets/Hash128.h"
#include "platform/core/FileIO.h"

namespace PatchCommon {

namespace fs = std::filesystem;

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // The temporary file lies in the same folder, so the rename stays within one file system.
    const std::string temporary = path + "_temp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a late write error, such as a full disk, into the stream state before it
        // is tested. The block then closes the file ahead of the rename.
        file.flush();
        if (!file) {
            fs::remove(temporary, error);
            return "cannot write " + temporary;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return "cannot move " + temporary + " to " + path;
    }
    return std::nullopt;
}

bool SameMd5(std::string_view left, std::string_view right) {
    // Texts of different length are never equal, so a cut-off MD5 does not match.
    return std::ranges::equal(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::optional<std::string> CheckBytesMatch(std::string_view bytes, const PatchFileInfo& entry) {
    if (static_cast<int64_t>(bytes.size()) != entry.m_FileSize) {
        return "size " + std::to_string(bytes.size()) + " instead of " + std::to_string(entry.m_FileSize);
    }
    if (!SameMd5(Engine::Hash128::Compute(bytes).ToString(), entry.m_FileMd5)) {
        return "MD5 differs from " + entry.m_FileMd5;
    }
    return std::nullopt;
}

std::optional<std::string> CheckFileMatches(const std::string& path, const PatchFileInfo& entry) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        return "cannot read " + path;
    }
    // Tested before reading, so a file of the wrong size is never loaded into memory.
    if (static_cast<int64_t>(size) != entry.m_FileSize) {
        return "size " + std::to_string(size) + " instead of " + std::to_string(entry.m_FileSize);
    }
    const std::optional<std::string> bytes = Engine::ReadFileBytes(path);
    if (!bytes) {
        return "cannot read " + path;
    }
    return CheckBytesMatch(*bytes, entry);
}

std::optional<std::string> CheckPersistentFolder(const std::string& folder) {
    if (folder.empty() || !fs::path(folder).is_absolute()) {
        return "the persistent folder \"" + folder + "\" is empty or not absolute";
    }
    return std::nullopt;
}

std::optional<std::string> WipeFolder(const std::string& folder) {
    if (auto refused = CheckPersistentFolder(folder)) {
        return refused;
    }
    std::error_code error;
    // A folder that does not exist is no error here; the wipe then counts as done.
    fs::remove_all(folder, error);
    if (error) {
        return error.message();
    }
    return std::nullopt;
}

}  // namespace PatchCommon
