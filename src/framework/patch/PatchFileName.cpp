/*
 * Checks the names of a downloaded file list before they become paths, and encodes names for use
 * in a URL. The list check applies the single-name check to entry after entry and stops at the
 * first refusal.
 */
#include "framework/patch/PatchFileName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace PatchCommon {

namespace {
// The patcher's own bookkeeping files: a list entry must never overwrite them.
constexpr std::array<std::string_view, 4> OwnFiles = {"local_versionconfig.json", "local_filelist.json",
                                                      "versionconfig.json",
                                                      "zel_www_zel/downloadfilelist.json"};
}  // namespace

bool IsSafePatchFileName(std::string_view name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    for (const unsigned char c : name) {
        // The byte is unsigned, so bytes from 0x80 up are not taken for control characters and
        // UTF-8 names pass.
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') {
            return false;
        }
    }
    size_t start = 0;
    // The bound includes the end so that a trailing slash is caught: for "a/" the second round
    // starts at 2, the size of the name, finds an empty part and refuses it.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // Without letter case: on a case-insensitive store "Local_FileList.json" is the list itself.
    const auto sameLetters = [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    };
    for (std::string_view own : OwnFiles) {
        // The whole name is compared, so "sub/versionconfig.json" is still allowed.
        if (std::ranges::equal(name, own, sameLetters)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> FindUnsafeFileName(const FileListInfo& list) {
    for (const PatchFileInfo& info : list.GetFileList()) {
        if (!IsSafePatchFileName(info.m_FileName)) {
            return info.m_FileName;
        }
    }
    return std::nullopt;
}

std::string PercentEncodePath(std::string_view name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // High half first, then low half: '#' is 0x23 and becomes "%23". The unsigned byte
            // keeps both indexes within 0 to 15.
            encoded += Hex[c >> 4];
            encoded += Hex[c & 0xF];
        }
    }
    return encoded;
}

}  // namespace PatchCommon
