/*
 * Parses the patcher's file lists, looks entries up by name and writes them back as text.
 * ReadFileList takes lines from LinesUntilEmpty, splits each at its commas and adds the entries.
 * The entries stand in a vector that keeps their order, while a map from name to vector index
 * serves the lookups, so both must change together.
 */
#include "framework/patch/FileListInfo.h"

#include <charconv>

#include "app/hotfix/HotFixSlot.h"
#include "framework/patch/LinesUntilEmpty.h"
#include "platform/core/Debug.h"

namespace PatchCommon {

namespace {
// Keeps empty fields: "a,,5" gives "a", "" and "5", and an empty line gives one empty part. The
// views point into the line, so they must not outlive its text.
std::vector<std::string_view> SplitCommas(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        parts.push_back(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}
}  // namespace

bool FileListInfo::ReadFileList(std::string_view text) {
    TM_HOTFIX_SLOT(PatchCommon::FileListInfo, ReadFileList, this, text);
    // A refused list must not cost the entries already held: read into a fresh list, keep it on success.
    FileListInfo parsed;
    if (!parsed.ReadLines(text)) {
        return false;
    }
    *this = std::move(parsed);
    return true;
}

bool FileListInfo::ReadLines(std::string_view text) {
    LinesUntilEmpty lines(text);
    while (const std::optional<std::string_view> read = lines.Next()) {
        const std::string_view line = *read;
        const auto parts = SplitCommas(line);
        int64_t size = 0;
        const std::string_view sizeText = parts.size() >= 3 ? parts[2] : std::string_view{};
        const auto [end2, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
        // The number must fill its whole field: for "12x" the parse stops before the x and the
        // line is refused. Fields after the third are ignored.
        if (parts.size() < 3 || error != std::errc{} || end2 != sizeText.data() + sizeText.size() ||
            sizeText.empty()) {
            Engine::Debug::LogError("file list line refused: " + std::string(line));
            return false;
        }
        Add(PatchFileInfo{std::string(parts[0]), std::string(parts[1]), size});
    }
    return true;
}

std::string FileListInfo::WriteFileList() const {
    TM_HOTFIX_SLOT(PatchCommon::FileListInfo, WriteFileList, this);
    std::string text;
    for (const PatchFileInfo& info : m_FileInfos) {
        std::string name = info.m_FileName;
        for (char& c : name) {
            // Only the written copy of the name changes; the entry and its map key keep their
            // spelling.
            if (c == '\\') {
                c = '/';
            }
        }
        text += name + "," + info.m_FileMd5 + "," + std::to_string(info.m_FileSize) + "\n";
    }
    return text;
}

const PatchFileInfo* FileListInfo::Find(std::string_view name) const {
    TM_HOTFIX_SLOT(PatchCommon::FileListInfo, Find, this, name);
    auto it = m_IndexByName.find(name);
    // The pointer leads into the vector, so a later Add that makes it grow invalidates it.
    return it == m_IndexByName.end() ? nullptr : &m_FileInfos[it->second];
}

void FileListInfo::Add(PatchFileInfo info) {
    if (m_IndexByName.contains(info.m_FileName)) {
        return;
    }
    // The size before the push is the index the new entry is about to get.
    m_IndexByName.emplace(info.m_FileName, m_FileInfos.size());
    m_FileInfos.push_back(std::move(info));
}

void FileListInfo::Set(PatchFileInfo info) {
    if (auto it = m_IndexByName.find(info.m_FileName); it != m_IndexByName.end()) {
        // Replaced in place, so the index in the map and the position in the written list stay
        // valid.
        m_FileInfos[it->second] = std::move(info);
        return;
    }
    Add(std::move(info));
}

}  // namespace PatchCommon
