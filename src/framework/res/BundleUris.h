#pragma once
/// Bundle URIs and the names that may be joined onto them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BundleKit {

/// The local file a URI designates: the path of a "file://" URI or a plain path; nothing for any other
/// scheme.
std::optional<std::string> LocalPathOfUri(std::string_view uri);

/// A name that stays inside the folder it is joined to: '/'-separated parts, none empty, "." or "..",
/// without '\\', ':' or control characters.
bool IsSafeRelativeName(std::string_view name);

/// IsSafeRelativeName, logging the error "<what> refused, not a name inside the bundle folders: <name>"
/// when it is not.
bool CheckRelativeName(std::string_view name, std::string_view what);

/// True when a full path or "file://" URI designates a file inside one of the folders (given as URIs or
/// paths), reached by safe names only.
bool IsInsideFolders(std::string_view pathOrUri, const std::vector<std::string>& folders);

}  // namespace BundleKit
