/*
 * Assembles the text of the hot-update module from its pieces. In the editor the pieces are plain
 * files; on a device they are bundles, either updated copies in the persistent folder or the ones
 * in the package. Updated copies are first checked against the local file list, by size and MD5.
 * If a check or the joining fails, the load starts over with packaged pieces. An image is returned
 * only when every piece gave text.
 */
#include "app/script/ModuleImage.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/patch/FileListInfo.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace Script {

namespace {
using Engine::Application;
using Engine::Debug;
using Engine::RuntimePlatform;

BundleTextReader& Reader() {
    // Built on first use, so the reader is ready whenever it is first asked for or replaced.
    static BundleTextReader reader = ReadEngineBundle;
    return reader;
}

// An empty file gives an empty string; nothing is returned only when the file cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af", and the 16 bytes of an MD5 become 32
        // characters.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

// Lets a digest written in upper case match the lower-case text of Md5Hex.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // For " ab\n" first is 1 and the last kept position 2, so 2 - 1 + 1 = 2 characters remain.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Log texts of the two hosts.
struct PieceLogs {
    // Chooses the wording only: the Interpreter style leaves paths out of the messages, other
    // styles add them.
    HostLogStyle style;
    void Updated(std::string_view piece, const std::string& path) const {
        Debug::Log(style == HostLogStyle::Interpreter
                       ? std::string(piece) + " 版本：热更版本"
                       : std::string(piece) + " 版本：热更版本, path is：" + path);
    }
    void Packaged(std::string_view piece, const std::string& path) const {
        Debug::Log(style == HostLogStyle::Interpreter ? std::string(piece) + " 版本：包内版本"
                                                      : std::string(piece) + " 版本：包内版本, path:" + path);
    }
    void Failed(const std::string& path) const {
        Debug::LogError(style == HostLogStyle::Interpreter ? std::string("load dll failed")
                                                           : "load dll failed ,path is:" + path);
    }
    void Loaded(const std::string& path) const {
        Debug::Log(style == HostLogStyle::Interpreter ? std::string("load dll ok")
                                                      : "load dll ok, path is:" + path);
    }
};
}  // namespace

void ModuleImage::SetBundleReader(BundleTextReader reader) {
    // An empty reader restores the default one, so Reader() never holds an empty function.
    Reader() = reader ? std::move(reader) : BundleTextReader(ReadEngineBundle);
}

std::string ModuleImage::PersistentBase() {
    std::string base = Trim(Application::PersistentDataPath());
    // The result always ends in '/', since callers append relative paths directly; an empty path
    // becomes "/".
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    return base;
}

// Relative to PersistentBase. A platform without a folder gets nothing, which makes Load give up
// before it looks for any piece.
std::optional<std::string> ModuleImage::PieceFolder() {
    switch (Application::Platform()) {
        case RuntimePlatform::Android:
            return "android/codeconfig/ui/animations/";
        case RuntimePlatform::IPhonePlayer:
            return "ios/codeconfig/ui/animations/";
        case RuntimePlatform::WindowsPlayer:
            return "windows/codeconfig/ui/animations/";
        default:
            return std::nullopt;
    }
}

std::string ModuleImage::PackagedPath(std::string_view piece) {
    const std::string file = std::string(piece) + ZEL::CoreTool::GetAssetbundleSuffix();
    switch (Application::Platform()) {
        case RuntimePlatform::Android:
            // The "!assets/" part addresses an entry inside the Android application package, not a
            // folder on disk.
            return Application::DataPath() + "!assets/android/codeconfig/ui/animations/" + file;
        case RuntimePlatform::IPhonePlayer:
            return Application::StreamingAssetsPath() + "/ios/codeconfig/ui/animations/" + file;
        default:
            return Application::DataPath() + "/StreamingAssets/windows/codeconfig/ui/animations/" + file;
    }
}

// The key of a piece in the file list, which has no platform prefix, unlike PieceFolder.
std::string ModuleImage::FileListName(std::string_view piece) {
    return "codeconfig/ui/animations/" + std::string(piece) + ZEL::CoreTool::GetAssetbundleSuffix();
}

// Confirms that an updated piece is the file the list describes. A missing or unreadable list, a
// missing entry or a mismatch all log an error and count as refusal.
bool ModuleImage::IsUpdatedCopyTrusted(std::string_view piece, const std::string& path) {
    // The list sits in the persistent platform folder, the one that holds "codeconfig/".
    const std::string folder = PieceFolder().value_or("");
    // Keeps the folder up to its first slash: in "android/codeconfig/..." the slash is at 7, so 8
    // characters, "android/", remain.
    const std::string listPath =
        PersistentBase() + folder.substr(0, folder.find('/') + 1) + "local_filelist.json";
    const auto listText = ReadWholeFile(listPath);
    if (!listText) {
        Debug::LogError("no local_filelist.json to check the updated module piece, using the packaged one: " +
                        path);
        return false;
    }
    PatchCommon::FileListInfo list;
    if (!list.ReadFileList(*listText)) {
        Debug::LogError("unreadable local_filelist.json, using the packaged module piece instead of: " +
                        path);
        return false;
    }
    const PatchCommon::PatchFileInfo* entry = list.Find(FileListName(piece));
    if (entry == nullptr) {
        Debug::LogError("updated module piece not in local_filelist.json, using the packaged one: " + path);
        return false;
    }
    const auto bytes = ReadWholeFile(path);
    // The size is compared first, so the hash is computed only for a file of the right length.
    if (!bytes || static_cast<int64_t>(bytes->size()) != entry->m_FileSize ||
        !EqualsIgnoringCase(Md5Hex(*bytes), entry->m_FileMd5)) {
        Debug::LogError("updated module piece does not match local_filelist.json, using the packaged one: " +
                        path);
        return false;
    }
    return true;
}

std::optional<std::string> ModuleImage::Load(HostLogStyle style) {
    // The editor reads loose ".bytes" files without the list check, and one missing or empty piece
    // voids the whole image.
    if (Application::IsEditor()) {
        std::string image;
        bool complete = true;
        for (std::string_view piece : ModulePieceNames) {
            const auto bytes = ReadWholeFile(Application::DataPath() + "/art/out/ui/animations/" +
                                             std::string(piece) + ".bytes");
            if (!bytes || bytes->empty()) {
                complete = false;
            } else {
                image += *bytes;
            }
        }
        return complete ? std::optional<std::string>(std::move(image)) : std::nullopt;
    }
    const auto folder = PieceFolder();
    if (!folder) {
        return std::nullopt;
    }
    // The updated pieces are one version: they are used together or not at all, so that an update with
    // one refused or unreadable piece never runs beside packaged pieces of another version.
    const std::string base = PersistentBase();
    std::array<std::optional<std::string>, ModulePieceNames.size()> updated;
    bool updateTrusted = true;
    bool anyUpdated = false;
    for (size_t i = 0; i < ModulePieceNames.size(); ++i) {
        const std::string_view piece = ModulePieceNames[i];
        std::string path = base + *folder + std::string(piece) + ZEL::CoreTool::GetAssetbundleSuffix();
        if (std::filesystem::exists(path)) {
            anyUpdated = true;
            // The check stands left of && so that it runs for each updated piece found, even after
            // an earlier refusal, and every bad one gets logged.
            updateTrusted = IsUpdatedCopyTrusted(piece, path) && updateTrusted;
            updated[i] = std::move(path);
        }
    }
    if (anyUpdated && updateTrusted) {
        // Pieces can pass the check and still fail to give text; control then falls through to the
        // packaged set.
        if (auto joined = JoinPieces(style, updated)) {
            return joined;
        }
    }
    if (anyUpdated) {
        Debug::LogError(
            "the updated module is refused as a whole; every module piece comes from the package");
    }
    // The empty braces leave every entry of the array unset, so each path comes from PackagedPath.
    return JoinPieces(style, {});
}

// Reads the pieces in the order of ModulePieceNames and appends their text with no separator. A
// set entry in `updated` gives the path; an unset one means the packaged copy.
std::optional<std::string> ModuleImage::JoinPieces(
    HostLogStyle style, const std::array<std::optional<std::string>, ModulePieceNames.size()>& updated) {
    const PieceLogs logs{style};
    std::string image;
    bool complete = true;
    for (size_t i = 0; i < ModulePieceNames.size(); ++i) {
        const std::string_view piece = ModulePieceNames[i];
        std::string path;
        if (updated[i]) {
            path = *updated[i];
            logs.Updated(piece, path);
        } else {
            path = PackagedPath(piece);
            logs.Packaged(piece, path);
        }
        const BundleText read = Reader()(path, std::string(piece));
        if (!read.bundleLoaded) {
            logs.Failed(path);
            complete = false;
            // The loop goes on after a failure so that one run logs all bad pieces, though the
            // image is already lost.
            continue;
        }
        logs.Loaded(path);
        // Here the bundle itself loaded, so the message names the missing or empty asset instead.
        if (!read.text || read.text->empty()) {
            Debug::LogError("module piece has no text asset " + std::string(piece) + ": " + path);
            complete = false;
            continue;
        }
        image += *read.text;
    }
    return complete ? std::optional<std::string>(std::move(image)) : std::nullopt;
}

}  // namespace Script
