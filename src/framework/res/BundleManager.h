#pragma once
/// Turns bundle names of one bundle tree into loaded bundles: reads the tree's manifest, loads a bundle's
/// missing dependencies before the bundle, keeps one reference-counted record per loaded bundle and unloads
/// a bundle, and drops one reference of each dependency, when its count falls to zero. The only place that
/// talks to the engine's bundle loading; everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/res/AssetBundleAsync.h"
#include "framework/res/BundleCommands.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace Engine {
class AssetBundle;
class AssetBundleManifest;
}  // namespace Engine

namespace BundleKit {

class AssetBundleDownloader;

/// Where the manifest came from.
enum class PrimaryManifestType { None = 0, Remote = 1, RemoteCached = 2 };

class BundleManager final : public std::enable_shared_from_this<BundleManager> {
public:
    static constexpr const char* MANIFEST_DOWNLOAD_IN_PROGRESS_KEY = "__manifest__";
    static constexpr const char* MANIFEST_PREFERENCE_KEY = "__bkm_manifest_version__";
    /// Debug lines of the managers and their download handlers; one switch for the class.
    static inline bool debugLoggingEnabled = true;

    struct AssetBundleContainer {
        /// Absent when the load failed: the failure stays recorded until the name is unloaded.
        std::shared_ptr<Engine::AssetBundle> AssetBundle;
        int32_t References = 1;
        std::vector<std::string> Dependencies;
    };
    struct DownloadInProgressContainer {
        int32_t References = 1;
        std::vector<BundleCallback> OnComplete;
    };

    /// Starts the download routines through `starter` (by default on the downloader component).
    static std::shared_ptr<BundleManager> Create(std::function<void(Engine::Routine)> starter = {});

    /// Replaces the base URIs (entry 0 the packaged folder of the tree, entry 1 its persistent folder); each
    /// gets a trailing "/" when it lacks one.
    BundleManager& SetBaseUri(const std::vector<std::string>& uris);
    static void DisableDebugLogging(bool disable) { debugLoggingEnabled = !disable; }

    /// Loads the manifest bundle and calls back with whether a manifest was read from it.
    void Initialize(const std::string& manifestName, bool getFreshManifest,
                    std::function<void(bool)> onComplete);

    /// Obtains the bundle and its dependencies, counts one reference and calls back with the bundle, or null.
    /// A bundle already recorded calls back before this returns.
    void GetBundle(const std::string& bundleName, bool fullPath, BundleCallback onComplete,
                   DownloadSettings settings = DownloadSettings::UseCacheIfAvailable);
    /// GetBundle at once, for readers that cannot wait a frame (the design tables): dependencies first and
    /// one reference counted, released through UnloadBundle as for GetBundle, but only local files are read
    /// (the patched copy before the packaged one). The result holds the bundle, or null when it could not
    /// be had (recorded as for GetBundle). Nothing, and no reference taken, before initialisation or while
    /// the bundle is still loading; both are logged.
    std::optional<std::shared_ptr<Engine::AssetBundle>> GetBundleNow(const std::string& bundleName);
    /// GetBundle as a waitable object.
    std::shared_ptr<AssetBundleAsync> GetBundleAsync(const std::string& bundleName, bool fullPath);
    /// Obtains the bundle, then starts loading the named scene out of it.
    std::shared_ptr<LevelLoadTask> LoadLevelAsync(const std::string& bundleName, const std::string& sceneName,
                                                  Engine::LoadSceneMode mode);
    /// Drops one reference (all of them with force) and unloads the bundle when none is left; its
    /// dependencies then lose the one reference it held on each.
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects, bool force);

    bool Initialized() const { return m_Initialized; }
    PrimaryManifestType PrimaryManifest() const { return m_PrimaryManifest; }
    const std::shared_ptr<Engine::AssetBundleManifest>& Manifest() const { return m_Manifest; }
    const std::vector<std::string>& baseUri() const { return m_BaseUri; }
    const std::shared_ptr<AssetBundleDownloader>& handler() const { return m_Handler; }
    const std::map<std::string, AssetBundleContainer>& activeBundles() const { return m_ActiveBundles; }
    const std::map<std::string, DownloadInProgressContainer>& downloadsInProgress() const {
        return m_DownloadsInProgress;
    }
    /// The names of the bundles this manager holds: loaded, recorded as failed, or loading (the manifest
    /// excepted), in name order. Every one of them waits for UnloadBundle calls.
    std::vector<std::string> HeldBundleNames() const;
    /// The references of a recorded or loading bundle; 0 when it is neither.
    int32_t ReferenceCount(const std::string& bundleName) const;
    /// The platform folder name, filled at construction.
    const std::string& platformName() const { return m_PlatformName; }

    explicit BundleManager(std::function<void(Engine::Routine)> starter);

private:
    void RequestManifest(const std::string& manifestName, bool getFreshManifest, BundleCallback onComplete);
    void LoadManifest(const std::string& manifestName, uint32_t version, size_t uriIndex);
    void ManifestLoaded(const std::string& manifestName, uint32_t version,
                        std::shared_ptr<Engine::AssetBundle> bundle);
    void Activate(const std::string& bundleName, std::shared_ptr<Engine::AssetBundle> bundle);
    std::vector<std::string> DirectDependencies(const std::string& bundleName) const;

    bool m_Initialized = false;
    std::shared_ptr<Engine::AssetBundleManifest> m_Manifest;
    PrimaryManifestType m_PrimaryManifest = PrimaryManifestType::None;
    std::vector<std::string> m_BaseUri;
    std::string m_PlatformName;
    std::shared_ptr<AssetBundleDownloader> m_Handler;
    std::function<void(Engine::Routine)> m_Starter;
    std::map<std::string, AssetBundleContainer> m_ActiveBundles;
    std::map<std::string, DownloadInProgressContainer> m_DownloadsInProgress;
};

}  // namespace BundleKit
