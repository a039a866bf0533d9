#pragma once
/// Platform folders and fixed names: every file path and bundle path of the client is built from these.
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class CoreTool {
public:
    /// Folder name of the running platform: "android", "ios", "windows" or "mac".
    static std::string GetRuntimePlatformName();
    /// Folder of the packaged (built-in) data, computed once; none on an unknown platform.
    static std::optional<std::string> GetDataPath();
    /// Writable data folder, computed once; "" on an unknown platform.
    static const std::string& GetPersistentPath();
    /// Prefix of built-in file reads.
    static std::optional<std::string> GeDataPathHeader();
    /// Prefix of the engine's web requests for local files.
    static std::optional<std::string> GetWebRequestDataPathHeader();
    /// Prefix of the patcher's reads of built-in files.
    static std::optional<std::string> GetWWWDataPathHeader();

    /// Editor build folders, computed once.
    static const std::string& GetBuildPath();
    static const std::string& GetBuildStreamingAssetsPath();
    static const std::string& GetDevelopTablePath();

    /// ".jpg": every bundle file is its bundle path followed by this.
    static const std::string& GetAssetbundleSuffix();
    /// "zel_www_zel": file-list entries with this in their name are left to the background download.
    static const std::string& GetBackDownloadFlag();
    /// "downloadfilelist.json": the background download's own file list.
    static const std::string& GetBackDownloadFileName();

    static bool IsLoadAssetBundleManifest();
    static void SetLoadAssetBundleManifest(bool value);

    /// Forgets every cached folder, so the next call computes it again (tests change platforms).
    static void ResetCachedPaths();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::CoreTool, "ZEL.CoreTool");
