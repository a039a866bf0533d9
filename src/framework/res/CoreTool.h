#pragma once
/// Platform folders and fixed names: every file path and bundle path of the client is built from these.
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Engine {
class Component;
class GameObject;
class TextAsset;
}  // namespace Engine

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

    /// The JSON of a bundle file's text asset read through the main tree's byte read; null (and an error)
    /// when it cannot be read or parsed.
    static nlohmann::json LoadJson(const std::string& path);
    /// The asset's bytes as UTF-8 JSON; null (and an error) when missing or faulty.
    static nlohmann::json ConvertToJson(const Engine::TextAsset* asset);
    static nlohmann::json ConvertToJson(const std::string& text);

    /// Seconds since 1970-01-01 00:00 UTC, rounded to the nearest (halves to even).
    static int64_t GetTimeStampSec();
    /// The local date and time `seconds` after 1970-01-01 00:00 UTC.
    static std::tm StampToDateTimeSec(int64_t seconds);
    /// Milliseconds of wall-clock time from the local form of 1970-01-01 00:00 UTC to a local date and time.
    static int64_t DateTimeToStampMS(const std::tm& localTime);

    /// The joystick axes "Horizontal" and "Vertical".
    static float GetInputAxisX();
    static float GetInputAxisY();

    /// Adds a component of a registered type to the component's object; null for no component.
    static Engine::Component* AddComponent(Engine::Component* component, const std::string& typeName);
    /// Sets the layer of that name on the root and, with children, on every object below it (inactive
    /// ones included).
    static void SetLayer(Engine::GameObject* root, bool withChildren, const std::string& layerName);

    static bool IsLoadAssetBundleManifest();
    static void SetLoadAssetBundleManifest(bool value);

    /// Forgets every cached folder, so the next call computes it again (tests change platforms).
    static void ResetCachedPaths();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::CoreTool, "ZEL.CoreTool");
