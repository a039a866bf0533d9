#pragma once
/// Loads assets and scenes out of one bundle tree and hands them out through load handles. Asynchronous
/// loads of one bundle made close together form one batch that shares one bundle load and calls back one
/// by one in request order, never inside the requesting call; callback loads call back as soon as the
/// bundle is there. A bundle stays loaded while any handle of it is held, and is unloaded when the last
/// one is released. The system has two loaders on "GameMain": the main tree and the UI tree.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

namespace BundleKit {
class BundleManager;
}

class AssetbundleLoader final : public Engine::Component {
public:
    /// Id counters shared by both loaders: callback loads count down from -1, asynchronous and scene loads
    /// up from 1, batches up from 1.
    static inline int64_t m_Id = -1;
    static inline int64_t m_IdAsync = 1;
    static inline int64_t m_AbRefId = 1;
    /// Test hooks fired at four points of every batch.
    static inline std::function<void()> OnLoadYieldReturnNullInsert;
    static inline std::function<void()> OnABloadInsert;
    static inline std::function<void()> OnAssetLoadInsert;
    static inline std::function<void()> OnLoadFinishInsert;

    /// Sets up the tree: inner folder ("" or "codeconfig") and manifest bundle name; the callback gets
    /// whether the manifest was read.
    void Initialize(const std::string& innerPath, const std::string& manifestName,
                    std::function<void(bool)> onComplete);

    /// Queues an asynchronous load; null (and an error) when a name is empty or leaves the bundle folders.
    ABRequestPtr LoadPrefabAsync(ZEL::AssetType type, const std::string& abName, const std::string& assetName,
                                 ZEL::AsyncLoadCallback callback, Variant userData);
    /// Queues a load the caller prepared (type, names, callback, user data, full-path flag); null when its
    /// names leave the bundle folders.
    ABRequestPtr LoadPrefabAsync(ABRequestPtr request);
    /// Callback load: calls back once the bundle is there (at once for a loaded bundle), with a failed result
    /// when it cannot be had. With a handle, the load is released through UnloadPrefab.
    void LoadPrefab(ZEL::AssetType type, const std::string& abName, const std::string& assetName,
                    ZEL::LoadCallback callback, ABRequestPtr handle = nullptr);
    /// The bytes of a text asset, read at once through the bundle manager for readers that cannot wait a
    /// frame (the design tables): the bundle's reference is handed back before this returns. Nothing (and
    /// a log line) before initialisation, for a refused name, or a missing bundle or asset.
    std::optional<std::string> LoadTextNow(const std::string& abName, const std::string& assetName);
    /// Loads the bundle's scene (named after the bundle file) replacing the loaded scenes, makes it active
    /// and calls back with whether it loaded.
    void LoadLevel(const std::string& abName, const std::string& assetName, Engine::LoadSceneMode mode,
                   std::function<void(bool)> callback);
    /// Unloads a scene bundle at once, whatever its count.
    void UnloadLevel(const std::string& abName);
    /// Releases a delivered load or cancels a pending one.
    void UnloadPrefab(const ABRequestPtr& request);
    /// The bytes of the text asset named after a bundle file (without extension) inside the bundle folders;
    /// nothing, with an error, for a path outside them or a missing or faulty bundle or asset.
    std::optional<std::string> LoadBytes(const std::string& path) const;
    /// Packaged-folder header + packaged folder (without the inner folder), computed once.
    const std::string& GetDataPath();
    /// The persistent copy of a file of the tree when it exists, else its packaged path; nothing for an
    /// empty name or one that leaves the tree.
    std::optional<std::string> makeFullPath(const std::string& name) const;
    /// LoadBytes and makeFullPath of the tree with that inner folder, for readers that run before the
    /// facades are initialised (the design tables, the module's pieces).
    static std::optional<std::string> TreeBytes(const std::string& innerPath, const std::string& path);
    static std::optional<std::string> TreeFullPath(const std::string& innerPath, const std::string& name);
    /// Gives every material under the object the shader of its name that the engine finds.
    static void RecoveryShader(Engine::GameObject* root);
    /// Assets here are values freed as soon as nothing refers to them, so there is nothing left to unload.
    static void UnloadUnusedAssets() {}

    void OnApplicationQuit() override;

    /// This tree's bundle manager; null before Initialize.
    const std::shared_ptr<BundleKit::BundleManager>& Manager() const { return bkm; }
    const std::map<std::string, std::shared_ptr<ABReqList>>& LoadRequests() const { return m_LoadRequests; }
    const std::map<std::string, std::map<int64_t, int32_t>>& AssetRefs() const { return m_AssetRefs; }
    const std::map<std::string, int32_t>& AssetSyncRefs() const { return m_AssetSyncRefs; }
    /// Restarts the shared id counters and clears the hooks (tests).
    static void ResetShared();

private:
    Engine::Routine Batch(std::string abName, std::shared_ptr<ABReqList> batch, bool fullPath);
    Engine::Routine Level(std::string abName, std::function<void(bool)> callback);
    bool IsRegistered(const std::string& abName, const std::shared_ptr<ABReqList>& batch) const;
    /// Lowers a batch's count; at zero the batch's bundle reference goes back to the manager.
    void ReleaseBatchRef(const std::string& abName, int64_t batchId);
    std::string TreeFolder(const std::string& folder) const;

    std::string m_ExtraInnerPath;
    std::shared_ptr<BundleKit::BundleManager> bkm;
    std::map<std::string, std::shared_ptr<ABReqList>> m_LoadRequests;
    /// Per bundle and batch: one for the batch's walk while it runs, one per delivered load still held.
    std::map<std::string, std::map<int64_t, int32_t>> m_AssetRefs;
    /// Per bundle: callback loads made with a handle and still held.
    std::map<std::string, int32_t> m_AssetSyncRefs;
    std::optional<std::string> m_DataPath;
};

TM_HOTFIX_TYPE_NAME(AssetbundleLoader, "AssetbundleLoader");
