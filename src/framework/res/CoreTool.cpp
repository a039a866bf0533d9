/*
 * Picks folders, URL prefixes and fixed names according to the platform the engine reports. The
 * folder getters fill one shared cache on first use and answer from it afterwards, so they notice
 * a platform change only after ResetCachedPaths, while the prefix getters ask for the platform on
 * each call. In the editor the data path is built on the streaming assets build path, which is
 * built on the build path, so a single call can fill three cache entries. A complete address is a
 * prefix, a folder and a name joined as text, which is why the folders end in '/'.
 */
#include "framework/res/CoreTool.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"

namespace ZEL {

namespace {
using Engine::Application;
using Engine::RuntimePlatform;

// An empty optional means "not computed yet". That keeps it apart from the "" which
// GetPersistentPath stores as a real result.
struct CachedPaths {
    std::optional<std::string> dataPath;
    std::optional<std::string> persistentPath;
    std::optional<std::string> buildPath;
    std::optional<std::string> buildStreamingAssetsPath;
    std::optional<std::string> developTablePath;
};

CachedPaths& Cache() {
    // Built on the first call, so the cache is ready even when a getter runs during the static
    // initialisation of another source file.
    static CachedPaths cache;
    return cache;
}

bool g_LoadAssetBundleManifest = false;

bool IsEditor(RuntimePlatform platform) {
    return platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor;
}
}  // namespace

std::string CoreTool::GetRuntimePlatformName() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetRuntimePlatformName, nullptr);
    switch (Application::Platform()) {
        case RuntimePlatform::IPhonePlayer:
            return "ios";
        case RuntimePlatform::WindowsPlayer:
            return "windows";
        case RuntimePlatform::OSXPlayer:
            return "mac";
        // The editors land here too and use "android", in line with the android folders that
        // GetDataPath and GetPersistentPath choose for them.
        default:
            return "android";
    }
}

std::optional<std::string> CoreTool::GetDataPath() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetDataPath, nullptr);
    auto& cache = Cache();
    if (cache.dataPath) {
        return cache.dataPath;
    }
    const auto platform = Application::Platform();
    if (platform == RuntimePlatform::Android) {
        cache.dataPath = Application::DataPath() + "!/assets/android/";
    } else if (platform == RuntimePlatform::IPhonePlayer) {
        cache.dataPath = Application::StreamingAssetsPath() + "/ios/";
    } else if (IsEditor(platform)) {
        cache.dataPath = GetBuildStreamingAssetsPath() + "android/";
    } else if (platform == RuntimePlatform::WindowsPlayer) {
        cache.dataPath = Application::DataPath() + "/StreamingAssets/windows/";
    }
    // When no branch matched, the entry is still empty, so nothing is returned and the next call
    // tries the platform again.
    return cache.dataPath;
}

// The result refers to the string inside the cache, so it must not be kept across
// ResetCachedPaths; the same holds for the build and table folders below.
const std::string& CoreTool::GetPersistentPath() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetPersistentPath, nullptr);
    auto& cache = Cache();
    if (!cache.persistentPath) {
        const auto platform = Application::Platform();
        const auto& root = Application::PersistentDataPath();
        if (platform == RuntimePlatform::Android || IsEditor(platform)) {
            cache.persistentPath = root + "/android/";
        } else if (platform == RuntimePlatform::IPhonePlayer) {
            cache.persistentPath = root + "/ios/";
        } else if (platform == RuntimePlatform::WindowsPlayer) {
            cache.persistentPath = root + "/windows/";
        } else {
            // Storing "" fills the optional, which the dereference at the end relies on for a
            // platform without a branch.
            cache.persistentPath = "";
        }
    }
    return *cache.persistentPath;
}

std::optional<std::string> CoreTool::GeDataPathHeader() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GeDataPathHeader, nullptr);
    const auto platform = Application::Platform();
    if (platform == RuntimePlatform::Android) {
        return "jar:file://";
    }
    if (platform == RuntimePlatform::IPhonePlayer || IsEditor(platform)) {
        // An empty prefix means the path is used as it stands, whereas nullopt means that no
        // prefix is defined, so callers have to tell the two apart.
        return "";
    }
    return std::nullopt;
}

std::optional<std::string> CoreTool::GetWebRequestDataPathHeader() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetWebRequestDataPathHeader, nullptr);
    const auto platform = Application::Platform();
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer ||
        IsEditor(platform) || platform == RuntimePlatform::WindowsPlayer) {
        return "file://";
    }
    return std::nullopt;
}

// Gives the same answers as GetWebRequestDataPathHeader except on Android, where the built-in
// files lie inside an archive and need the jar form.
std::optional<std::string> CoreTool::GetWWWDataPathHeader() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetWWWDataPathHeader, nullptr);
    const auto platform = Application::Platform();
    if (platform == RuntimePlatform::Android) {
        return "jar:file://";
    }
    if (platform == RuntimePlatform::IPhonePlayer || IsEditor(platform) ||
        platform == RuntimePlatform::WindowsPlayer) {
        return "file://";
    }
    return std::nullopt;
}

const std::string& CoreTool::GetBuildPath() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetBuildPath, nullptr);
    auto& cache = Cache();
    if (!cache.buildPath) {
        // Climbs three levels from the data path: "/w/client/game/Assets" leads to
        // "/w/brannock_common/build/". The ".." parts stay in the string and are left for the file
        // system to resolve.
        cache.buildPath = Application::DataPath() + "/../../../brannock_common/build/";
    }
    return *cache.buildPath;
}

const std::string& CoreTool::GetBuildStreamingAssetsPath() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetBuildStreamingAssetsPath, nullptr);
    auto& cache = Cache();
    if (!cache.buildStreamingAssetsPath) {
        cache.buildStreamingAssetsPath = GetBuildPath() + "StreamingAssets/";
    }
    return *cache.buildStreamingAssetsPath;
}

const std::string& CoreTool::GetDevelopTablePath() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetDevelopTablePath, nullptr);
    auto& cache = Cache();
    if (!cache.developTablePath) {
        cache.developTablePath = Application::DataPath() + "/../../../brannock_common/public/Tables/";
    }
    return *cache.developTablePath;
}

const std::string& CoreTool::GetAssetbundleSuffix() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetAssetbundleSuffix, nullptr);
    // A constant outside the cache, so this reference stays valid through ResetCachedPaths.
    static const std::string suffix = ".jpg";
    return suffix;
}

const std::string& CoreTool::GetBackDownloadFlag() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetBackDownloadFlag, nullptr);
    static const std::string flag = "zel_www_zel";
    return flag;
}

const std::string& CoreTool::GetBackDownloadFileName() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetBackDownloadFileName, nullptr);
    static const std::string name = "downloadfilelist.json";
    return name;
}

bool CoreTool::IsLoadAssetBundleManifest() {
    return g_LoadAssetBundleManifest;
}
void CoreTool::SetLoadAssetBundleManifest(bool value) {
    g_LoadAssetBundleManifest = value;
}

void CoreTool::ResetCachedPaths() {
    // Replaces all five entries at once; the manifest flag is separate state and keeps its value.
    Cache() = CachedPaths{};
}

}  // namespace ZEL
