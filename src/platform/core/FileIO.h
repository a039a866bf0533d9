#pragma once
/// Whole-file reads and replace-in-one-step writes, shared by every reader and writer of plain files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The bytes of a regular file; nothing when it is missing, not a regular file or cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

/// Writes to "<path>.tmp" and renames it over `path`, so a failed write never leaves a half file behind.
/// Creates the parent folder. On failure returns false, says why in `error` and removes the temporary file.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace Engine
