#pragma once
/// The entry points of the two bundle trees: `ZEL::Res` for the main tree (models, effects, scenes,
/// sounds, shaders) and `ZEL::UIRes` for the UI tree under "codeconfig" (windows, head bars, images,
/// tables, texts and the module). Each owns one asset loader on "GameMain" and forwards to it; the UI facade
/// works only in bundle mode. Both keep the resource ids per owner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "framework/res/ResourceIdCollector.h"
#include "platform/core/SceneManager.h"

class AssetbundleLoader;

namespace ZEL {

class Res {
public:
    static constexpr int64_t IdNone = 0;

    /// Adds the main tree's loader to "GameMain" and initialises it with the manifest "<platform>.jpg".
    static void Initialize(std::function<void(bool)> callback);
    static ABRequestPtr LoadPrefabAsync(AssetType type, const std::string& abName,
                                        const std::string& assetName, AsyncLoadCallback callback,
                                        Variant userData = {});
    static ABRequestPtr LoadPrefabAsync(ABRequestPtr request);
    static void LoadPrefab(AssetType type, const std::string& abName, const std::string& assetName,
                           LoadCallback callback, ABRequestPtr handle = nullptr);
    static void LoadLevel(const std::string& abName, const std::string& assetName, Engine::LoadSceneMode mode,
                          std::function<void(bool)> callback);
    static void UnloadLevel(const std::string& abName);
    static void UnloadPrefab(const ABRequestPtr& request);
    static std::optional<std::string> LoadBytes(const std::string& path);
    static std::string GetDataPath();
    static std::optional<std::string> makeFullPath(const std::string& name);
    static void UnloadUnusedAssets();
    static void ResouceIdCollect(int64_t owner, int64_t id);
    static void ResouceIdReturn(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback);
    static void ResouceIdReturn(int64_t owner, const std::function<void(int64_t)>& callback);

    /// The loader; null before Initialize or once "GameMain" is gone.
    static AssetbundleLoader* Loader();
    /// The names of the bundles the main tree's manager holds (loaded, recorded as failed, or loading), in
    /// name order; empty before Initialize. What stays held for good (the shader list) shows here too, so
    /// a leak shows as a difference between two moments.
    static std::vector<std::string> HeldBundles();
    /// Forgets the loader and the id lists (tests).
    static void Reset();
};

class UIRes {
public:
    static constexpr int64_t IdNone = 0;
    /// Where the application's bundle-mode switch is read at initialisation (set by the shell).
    static inline std::function<bool()> BundleModeSource;

    /// In bundle mode, adds the UI tree's loader to "GameMain" and initialises it with inner folder
    /// "codeconfig" and manifest "codeconfig.jpg"; outside it nothing happens and no callback comes.
    static void Initialize(std::function<void(bool)> callback);
    static ABRequestPtr LoadPrefabAsync(AssetType type, const std::string& abName,
                                        const std::string& assetName, AsyncLoadCallback callback,
                                        Variant userData = {});
    static ABRequestPtr LoadPrefabAsync(ABRequestPtr request);
    static void LoadPrefab(AssetType type, const std::string& abName, const std::string& assetName,
                           LoadCallback callback, ABRequestPtr handle = nullptr);
    static void UnloadPrefab(const ABRequestPtr& request);
    static std::optional<std::string> LoadBytes(const std::string& path);
    /// Outside bundle mode logs "非AB模式没有该方法" and returns nothing.
    static std::optional<std::string> GetDataPath();
    /// "" outside bundle mode.
    static std::string makeFullPath(const std::string& name);
    static void ResouceIdCollect(int64_t owner, int64_t id);
    static void ResouceIdReturn(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback);
    static void ResouceIdReturn(int64_t owner, const std::function<void(int64_t)>& callback);

    static bool UseAB();
    static AssetbundleLoader* Loader();
    /// HeldBundles of the UI tree.
    static std::vector<std::string> HeldBundles();
    static void Reset();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::Res, "ZEL.Res");
TM_HOTFIX_TYPE_NAME(ZEL::UIRes, "ZEL.UIRes");
