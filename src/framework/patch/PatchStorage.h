#pragma once
/// The patcher's disk work: files are written beside their place and renamed over it, so a reader sees the
/// old file or the new one and never a part; the persistent folder is wiped only when it is a real one.
#include <optional>
#include <string>
#include <string_view>

#include "framework/patch/FileListInfo.h"

namespace PatchCommon {

/// Writes `bytes` to `path` through "<path>_temp" and a rename, making the folder when missing. An error
/// text, or nothing on success.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);
/// Nothing when the file at `path` has the entry's size and then its MD5 (letter case ignored); else why not.
std::optional<std::string> CheckFileMatches(const std::string& path, const PatchFileInfo& entry);
/// The same check on bytes in memory.
std::optional<std::string> CheckBytesMatch(std::string_view bytes, const PatchFileInfo& entry);
/// An error unless `folder` is a non-empty absolute path.
std::optional<std::string> CheckPersistentFolder(const std::string& folder);
/// Deletes the folder with everything in it, refused for an empty or relative path. An error text, or
/// nothing on success.
std::optional<std::string> WipeFolder(const std::string& folder);
/// True when both are the same MD5 text, letter case ignored.
bool SameMd5(std::string_view left, std::string_view right);

}  // namespace PatchCommon
