#pragma once
/// File names that come from a downloaded list: only safe relative names reach the disk or a URL.
#include <string>
#include <string_view>

#include "framework/patch/FileListInfo.h"

namespace PatchCommon {

/// True for a relative name of '/'-separated parts, none empty, "." or "..", without '\\', ':', NUL or
/// other control characters, that names none of the patcher's own files.
bool IsSafePatchFileName(std::string_view name);
/// The first unsafe name of the list, or nothing when every name is safe.
std::optional<std::string> FindUnsafeFileName(const FileListInfo& list);
/// The name with every byte outside the unreserved set and '/' percent-encoded.
std::string PercentEncodePath(std::string_view name);

}  // namespace PatchCommon
