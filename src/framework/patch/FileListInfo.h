#pragma once
/// The file list: one line per patchable file, "name,md5,size" (size in bytes, decimal).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"

namespace PatchCommon {

/// One entry of a file list.
struct PatchFileInfo {
    std::string m_FileName;  ///< path relative to the patch folder and the persistent folder, '/' separated
    std::string m_FileMd5;   ///< MD5 as text, compared as text
    int64_t m_FileSize = 0;  ///< bytes
};

class FileListInfo {
public:
    /// Replaces the list with the lines up to the first empty line or the end. A line with fewer than three
    /// fields or a size that is not an integer refuses the whole text: it returns false, logs the line and
    /// leaves the list as it was. A name that occurs twice keeps its first entry.
    [[nodiscard]] bool ReadFileList(std::string_view text);
    /// Every entry in insertion order, with '\' in names written as '/'.
    std::string WriteFileList() const;

    /// The entries in the order they were added.
    const std::vector<PatchFileInfo>& GetFileList() const { return m_FileInfos; }
    /// The entry of a name, or null.
    const PatchFileInfo* Find(std::string_view name) const;
    /// Adds an entry unless its name is already listed.
    void Add(PatchFileInfo info);
    /// Adds the entry, or replaces the MD5 and size of the entry of the same name.
    void Set(PatchFileInfo info);

private:
    /// Adds the lines of the text to this (empty) list; false at the first faulty line.
    bool ReadLines(std::string_view text);
    std::vector<PatchFileInfo> m_FileInfos;
    std::map<std::string, size_t, std::less<>> m_IndexByName;
};

}  // namespace PatchCommon

TM_HOTFIX_TYPE_NAME(PatchCommon::FileListInfo, "PatchCommon.FileListInfo");
TM_HOTFIX_TYPE_NAME(PatchCommon::PatchFileInfo, "PatchCommon.PatchFileInfo");
