/*
 * Turns bundle URIs into local paths and decides, from the text alone, whether a name stays below
 * the folder it is joined to. The folder check strips the scheme from both sides, then applies the
 * same name test to whatever follows the folder prefix. Nothing here reads the file system or
 * keeps state.
 */
#include "framework/res/BundleUris.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace BundleKit {

std::optional<std::string> LocalPathOfUri(std::string_view uri) {
    constexpr std::string_view filePrefix = "file://";
    if (uri.starts_with(filePrefix)) {
        return std::string(uri.substr(filePrefix.size()));
    }
    if (uri.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(uri);
}

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // compare below 0x20 and be refused.
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, the size, and finds an empty part.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool CheckRelativeName(std::string_view name, std::string_view what) {
    if (IsSafeRelativeName(name)) {
        return true;
    }
    Engine::Debug::LogError(std::string(what) +
                            " refused, not a name inside the bundle folders: " + std::string(name));
    return false;
}

bool IsInsideFolders(std::string_view pathOrUri, const std::vector<std::string>& folders) {
    const auto path = LocalPathOfUri(pathOrUri);
    if (!path) {
        return false;
    }
    for (const auto& folderUri : folders) {
        const auto folder = LocalPathOfUri(folderUri);
        // The closing '/' is required because a plain prefix test would let "/data/ab" match
        // "/data/abc/x".
        if (!folder || folder->empty() || folder->back() != '/') {
            continue;
        }
        if (path->starts_with(*folder) &&
            IsSafeRelativeName(std::string_view(*path).substr(folder->size()))) {
            return true;
        }
    }
    return false;
}

}  // namespace BundleKit
