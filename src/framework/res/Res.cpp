/*
 * Static front ends for two separate resource trees, the main one and the UI one, each with its
 * own loader and id collector. Initialize adds a loader component to the "GameMain" object; later
 * loads and unloads fetch that loader and forward to it, or give a failure result when it is
 * missing. The UI tree has one more gate: outside bundle mode its loader counts as absent.
 * Initialisation therefore has to come before loading, and the bundle mode source has to be set
 * before the UI tree is initialised.
 */
#include "framework/res/Res.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/BundleManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace ZEL {

namespace {
using Engine::Debug;

struct Facade {
    // The loader is a component of "GameMain", so this is only a weak reference and has to be
    // checked at each use.
    Engine::WeakRef<AssetbundleLoader> loader;
    ResourceIdCollector collector;
};

Facade& MainTree() {
    static Facade facade;
    return facade;
}

struct UiFacade : Facade {
    // Stays false until UIRes::Initialize samples the mode source, so UI calls made earlier behave
    // as they do outside bundle mode.
    bool useAB = false;
};

UiFacade& UiTree() {
    static UiFacade facade;
    return facade;
}

/// Adds a loader to "GameMain" and starts it; false (and an error) when there is no "GameMain".
bool AddLoader(Facade& facade, const std::string& innerPath, const std::string& manifestName,
               std::function<void(bool)> callback) {
    Engine::GameObject* gameMain = Engine::GameObject::Find("GameMain");
    if (gameMain == nullptr) {
        // The callback is not called on this path; the false result and the log entry are the only
        // signs of failure.
        Debug::LogError("GameMain not find");
        return false;
    }
    auto* loader = gameMain->AddComponent<AssetbundleLoader>();
    // Stored before Initialize runs, so a callback fired from within it can already find the
    // loader through the facade.
    facade.loader = loader;
    loader->Initialize(innerPath, manifestName, std::move(callback));
    return true;
}

/// The loader, or null with an error: loads made before initialisation fail.
AssetbundleLoader* Require(const Facade& facade, const char* tree) {
    AssetbundleLoader* loader = facade.loader.Get();
    // A loader that has no manager yet counts as missing, so the forwarding methods can rely on
    // both.
    if (loader == nullptr || !loader->Manager()) {
        Debug::LogError(std::string(tree) + " has no bundle loader: initialise it before loading");
        return nullptr;
    }
    return loader;
}

void FailLoad(const LoadCallback& callback) {
    if (callback) {
        // Runs inside the caller's own load call, so the callback can fire before that call
        // returns.
        callback(ResData{nullptr, kNoLoadId, true});
    }
}

std::vector<std::string> HeldBy(const Facade& facade) {
    // Reads the loader directly instead of through Require, so asking for held bundles before
    // initialisation gives an empty list and logs no error.
    const AssetbundleLoader* loader = facade.loader.Get();
    return loader != nullptr && loader->Manager() ? loader->Manager()->HeldBundleNames()
                                                  : std::vector<std::string>{};
}

/// The UI loader in bundle mode; null outside it (without a word) or before initialisation (with an error).
AssetbundleLoader* UiLoader() {
    // Null has two causes here, and UseAB tells them apart.
    return UiTree().useAB ? Require(UiTree(), "ZEL.UIRes") : nullptr;
}
}  // namespace

void Res::Initialize(std::function<void(bool)> callback) {
    // The manifest name is the platform name plus the suffix, for example "android.jpg" on
    // Android.
    AddLoader(MainTree(), "", CoreTool::GetRuntimePlatformName() + CoreTool::GetAssetbundleSuffix(),
              std::move(callback));
}

// Without a loader the result is null and the callback is not called, so callers must check the
// returned request. LoadPrefab differs: it reports the same failure through its callback.
ABRequestPtr Res::LoadPrefabAsync(AssetType type, const std::string& abName, const std::string& assetName,
                                  AsyncLoadCallback callback, Variant userData) {
    AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res");
    return loader ? loader->LoadPrefabAsync(type, abName, assetName, std::move(callback), std::move(userData))
                  : nullptr;
}

ABRequestPtr Res::LoadPrefabAsync(ABRequestPtr request) {
    AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res");
    return loader ? loader->LoadPrefabAsync(std::move(request)) : nullptr;
}

void Res::LoadPrefab(AssetType type, const std::string& abName, const std::string& assetName,
                     LoadCallback callback, ABRequestPtr handle) {
    if (AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res")) {
        loader->LoadPrefab(type, abName, assetName, std::move(callback), std::move(handle));
    } else {
        // The callback is moved from only in the branch above, so it is still intact here.
        FailLoad(callback);
    }
}

void Res::LoadLevel(const std::string& abName, const std::string& assetName, Engine::LoadSceneMode mode,
                    std::function<void(bool)> callback) {
    if (AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res")) {
        loader->LoadLevel(abName, assetName, mode, std::move(callback));
    } else if (callback) {
        // A level load reports a missing loader as false, at once, provided a callback was given.
        callback(false);
    }
}

void Res::UnloadLevel(const std::string& abName) {
    TM_HOTFIX_SLOT(ZEL::Res, UnloadLevel, nullptr, abName);
    if (AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res")) {
        loader->UnloadLevel(abName);
    }
}

void Res::UnloadPrefab(const ABRequestPtr& request) {
    if (AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res")) {
        loader->UnloadPrefab(request);
    }
}

std::optional<std::string> Res::LoadBytes(const std::string& path) {
    AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res");
    // Nothing comes back both when the loader is missing and when it could not deliver; only the
    // first case is logged here.
    return loader ? loader->LoadBytes(path) : std::nullopt;
}

std::string Res::GetDataPath() {
    TM_HOTFIX_SLOT(ZEL::Res, GetDataPath, nullptr);
    AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res");
    return loader ? loader->GetDataPath() : std::string();
}

std::optional<std::string> Res::makeFullPath(const std::string& name) {
    AssetbundleLoader* loader = Require(MainTree(), "ZEL.Res");
    return loader ? loader->makeFullPath(name) : std::nullopt;
}

void Res::UnloadUnusedAssets() {
    AssetbundleLoader::UnloadUnusedAssets();
}

void Res::ResouceIdCollect(int64_t owner, int64_t id) {
    // The collector does not depend on the loader, so ids can be recorded before Initialize has
    // run.
    MainTree().collector.Collect(owner, id);
}

void Res::ResouceIdReturn(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback) {
    MainTree().collector.Return(owner, id, callback);
}

void Res::ResouceIdReturn(int64_t owner, const std::function<void(int64_t)>& callback) {
    MainTree().collector.ReturnAll(owner, callback);
}

AssetbundleLoader* Res::Loader() {
    return MainTree().loader.Get();
}

std::vector<std::string> Res::HeldBundles() {
    return HeldBy(MainTree());
}

void Res::Reset() {
    // Drops the loader reference and the collected ids without running a return callback. The
    // loader component itself is not removed from "GameMain" here, and loads fail until Initialize
    // is called again.
    MainTree() = Facade{};
}

void UIRes::Initialize(std::function<void(bool)> callback) {
    // An unset source means no bundle mode. The answer is taken once, so a later change in the
    // source has no effect until Initialize runs again.
    UiTree().useAB = BundleModeSource && BundleModeSource();
    if (!UiTree().useAB) {
        // Outside bundle mode no loader is created and the callback is not called, so callers must
        // not wait for it.
        return;
    }
    // Gives the inner path "codeconfig" and the manifest name "codeconfig.jpg", which sets this
    // tree apart from the main one with its empty inner path.
    AddLoader(UiTree(), "codeconfig", "codeconfig" + CoreTool::GetAssetbundleSuffix(), std::move(callback));
}

ABRequestPtr UIRes::LoadPrefabAsync(AssetType type, const std::string& abName, const std::string& assetName,
                                    AsyncLoadCallback callback, Variant userData) {
    AssetbundleLoader* loader = UiLoader();
    return loader ? loader->LoadPrefabAsync(type, abName, assetName, std::move(callback), std::move(userData))
                  : nullptr;
}

ABRequestPtr UIRes::LoadPrefabAsync(ABRequestPtr request) {
    AssetbundleLoader* loader = UiLoader();
    return loader ? loader->LoadPrefabAsync(std::move(request)) : nullptr;
}

void UIRes::LoadPrefab(AssetType type, const std::string& abName, const std::string& assetName,
                       LoadCallback callback, ABRequestPtr handle) {
    // Tested separately because UiLoader returns null in both cases. Outside bundle mode the
    // callback stays uncalled, whereas a missing loader in bundle mode is reported through
    // FailLoad.
    if (!UiTree().useAB) {
        return;
    }
    if (AssetbundleLoader* loader = UiLoader()) {
        loader->LoadPrefab(type, abName, assetName, std::move(callback), std::move(handle));
    } else {
        FailLoad(callback);
    }
}

void UIRes::UnloadPrefab(const ABRequestPtr& request) {
    if (AssetbundleLoader* loader = UiLoader()) {
        loader->UnloadPrefab(request);
    }
}

std::optional<std::string> UIRes::LoadBytes(const std::string& path) {
    AssetbundleLoader* loader = UiLoader();
    return loader ? loader->LoadBytes(path) : std::nullopt;
}

std::optional<std::string> UIRes::GetDataPath() {
    // Checked before UiLoader, which says nothing outside bundle mode; here the wrong mode is
    // logged as an error.
    if (!UiTree().useAB) {
        Debug::LogError("非AB模式没有该方法");
        return std::nullopt;
    }
    AssetbundleLoader* loader = UiLoader();
    return loader ? std::optional<std::string>(loader->GetDataPath()) : std::nullopt;
}

std::string UIRes::makeFullPath(const std::string& name) {
    AssetbundleLoader* loader = UiLoader();
    // Folds a missing loader and a name without a full path into "", where Res::makeFullPath
    // returns nullopt for both.
    return loader ? loader->makeFullPath(name).value_or("") : std::string();
}

void UIRes::ResouceIdCollect(int64_t owner, int64_t id) {
    // Ids are kept apart from those of the main tree, so an id collected here has to be returned
    // through UIRes as well.
    UiTree().collector.Collect(owner, id);
}

void UIRes::ResouceIdReturn(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback) {
    UiTree().collector.Return(owner, id, callback);
}

void UIRes::ResouceIdReturn(int64_t owner, const std::function<void(int64_t)>& callback) {
    UiTree().collector.ReturnAll(owner, callback);
}

bool UIRes::UseAB() {
    return UiTree().useAB;
}

AssetbundleLoader* UIRes::Loader() {
    return UiTree().loader.Get();
}

std::vector<std::string> UIRes::HeldBundles() {
    return HeldBy(UiTree());
}

void UIRes::Reset() {
    // Bundle mode goes back to false along with the loader reference and the collected ids.
    UiTree() = UiFacade{};
    // The source must be set again before the next Initialize, or the UI tree stays out of bundle
    // mode.
    BundleModeSource = nullptr;
}

}  // namespace ZEL
