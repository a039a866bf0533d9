/*
 * Bundle requests move through two maps: a name waits in m_DownloadsInProgress with its callbacks
 * until its file has been handled, then Activate turns it into a record in m_ActiveBundles,
 * carrying over the references gathered meanwhile. The manifest has to be loaded first, because it
 * supplies the hashes and dependency lists and its loading creates m_Handler, which carries out
 * the file loads. GetBundle and GetBundleNow take references on a bundle and its dependencies;
 * UnloadBundle walks the same dependency lists to give them back. Callbacks can run before the
 * requesting call returns, so the maps are brought up to date before callbacks are run.
 */
#include "framework/res/BundleManager.h"

#include <algorithm>

#include "framework/res/AssetBundleDownloader.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace BundleKit {

namespace {
using Engine::Debug;

// The comma goes in front of an entry once something has been written: "a/" and "b/" give "a/,b/",
// and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& uris) {
    std::string joined;
    for (const auto& uri : uris) {
        joined += (joined.empty() ? "" : ",") + uri;
    }
    return joined;
}

constexpr const char* kNotInitialized = "BundleManager must be initialized before you can get a bundle.";
}  // namespace

// The manager has to be owned by a shared_ptr, because its callbacks reach it through
// weak_from_this(); on an object without such an owner that pointer is empty and the callbacks
// would find no manager.
std::shared_ptr<BundleManager> BundleManager::Create(std::function<void(Engine::Routine)> starter) {
    return std::make_shared<BundleManager>(std::move(starter));
}

// The starter is stored because each manifest attempt in LoadManifest creates a new downloader and
// passes it along.
BundleManager::BundleManager(std::function<void(Engine::Routine)> starter)
    : m_PlatformName(ZEL::CoreTool::GetRuntimePlatformName()), m_Starter(std::move(starter)) {}

// Entries are later used by position, so their order matters. "a" becomes "a/", "a/" stays as it
// is, and an empty entry becomes "/". Call this before Initialize, since LoadManifest builds the
// downloader from the first two entries.
BundleManager& BundleManager::SetBaseUri(const std::vector<std::string>& uris) {
    std::vector<std::string> fresh;
    for (const auto& uri : uris) {
        fresh.push_back(uri.ends_with('/') ? uri : uri + "/");
    }
    if (!m_BaseUri.empty()) {
        Debug::LogWarning("Overriding base uri from [" + Joined(m_BaseUri) + "] to [" + Joined(fresh) + "].");
    } else if (debugLoggingEnabled) {
        Debug::Log("Setting base uri to [" + Joined(fresh) + "].");
    }
    m_BaseUri = std::move(fresh);
    return *this;
}

// Each map is ordered by itself, but the names come out one map after the other, so the joined
// list needs its own sort: loaded "b" and loading "a" are gathered as "b", "a" and returned as
// "a", "b".
std::vector<std::string> BundleManager::HeldBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [name, container] : m_ActiveBundles) {
        names.push_back(name);
    }
    for (const auto& [name, loading] : m_DownloadsInProgress) {
        if (name != MANIFEST_DOWNLOAD_IN_PROGRESS_KEY) {
            names.push_back(name);
        }
    }
    std::ranges::sort(names);
    return names;
}

int32_t BundleManager::ReferenceCount(const std::string& bundleName) const {
    if (const auto active = m_ActiveBundles.find(bundleName); active != m_ActiveBundles.end()) {
        return active->second.References;
    }
    if (const auto loading = m_DownloadsInProgress.find(bundleName); loading != m_DownloadsInProgress.end()) {
        return loading->second.References;
    }
    return 0;
}

void BundleManager::Initialize(const std::string& manifestName, bool getFreshManifest,
                               std::function<void(bool)> onComplete) {
    if (m_BaseUri.empty()) {
        Debug::LogError("You need to set the base uri before you can initialize.");
        return;
    }
    // The callback holds a weak pointer, so a pending manifest load does not keep the manager
    // alive.
    const std::weak_ptr<BundleManager> weak = weak_from_this();
    RequestManifest(
        manifestName, getFreshManifest,
        [weak, onComplete = std::move(onComplete)](const std::shared_ptr<Engine::AssetBundle>& bundle) {
            const auto self = weak.lock();
            // The manifest bundle alone is not enough: a manifest has to have been read from it.
            const bool ready = self && bundle && self->m_Initialized;
            if (onComplete) {
                onComplete(ready);
            }
        });
}

// Manifest loads share one fixed key, so a request made while another is running only queues its
// callback and gets that load's outcome; its own name and fresh flag are not used.
void BundleManager::RequestManifest(const std::string& manifestName, bool getFreshManifest,
                                    BundleCallback onComplete) {
    const std::string key = MANIFEST_DOWNLOAD_IN_PROGRESS_KEY;
    if (auto loading = m_DownloadsInProgress.find(key); loading != m_DownloadsInProgress.end()) {
        ++loading->second.References;
        loading->second.OnComplete.push_back(std::move(onComplete));
        return;
    }
    m_DownloadsInProgress[key].OnComplete.push_back(std::move(onComplete));
    m_PrimaryManifest = PrimaryManifestType::Remote;
    // Without a fresh manifest the version is 1, which also rules out the retries in LoadManifest,
    // as they need a version of at least 2.
    uint32_t version = 1;
    if (getFreshManifest) {
        version = static_cast<uint32_t>(Engine::PlayerPrefs::GetInt(MANIFEST_PREFERENCE_KEY, 0)) + 1;
        // A cached version number could be answered from the cache, so the search moves on to one
        // that is not cached. With 4 stored, it starts at 5; if 5 is cached, 6 is requested.
        while (Engine::BundleCache::IsVersionCached(manifestName, version)) {
            ++version;
        }
    }
    LoadManifest(manifestName, version, 0);
}

// Makes one attempt and, on failure, calls itself for the next. uriIndex counts attempts and does
// not pick a URI, as both URIs go to each downloader. For version 5 the attempts are (5, 0), (5,
// 1), then (4, 1), given as version and uriIndex; if the last fails too, ManifestLoaded gets null.
void BundleManager::LoadManifest(const std::string& manifestName, uint32_t version, size_t uriIndex) {
    if (m_BaseUri.size() < 2) {
        Debug::LogError("The manifest \"" + manifestName + "\" needs two base uris to load from.");
        ManifestLoaded(manifestName, version, nullptr);
        return;
    }
    m_Handler = AssetBundleDownloader::Create(m_BaseUri[0], m_BaseUri[1], m_Starter);
    const std::weak_ptr<BundleManager> weak = weak_from_this();
    AssetBundleDownloadCommand command;
    command.BundleName = manifestName;
    command.Version = version;
    command.OnComplete = [weak, manifestName, version,
                          uriIndex](std::shared_ptr<Engine::AssetBundle> bundle) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (!bundle) {
            if (uriIndex + 1 < self->m_BaseUri.size() && version >= 2) {
                if (debugLoggingEnabled) {
                    Debug::Log("Unable to download manifest from [" + self->m_BaseUri[0] + "], attempting [" +
                               self->m_BaseUri[1] + "]");
                }
                self->LoadManifest(manifestName, version, uriIndex + 1);
                return;
            }
            // The step back to the previous version is taken once: setting RemoteCached here makes
            // this test fail on the next failure and ends the recursion.
            if (version >= 2 && self->m_PrimaryManifest != PrimaryManifestType::RemoteCached) {
                self->m_PrimaryManifest = PrimaryManifestType::RemoteCached;
                if (debugLoggingEnabled) {
                    Debug::Log(
                        "Unable to download manifest, attempting to use one previously downloaded (version "
                        "[" +
                        std::to_string(version) + "]).");
                }
                self->LoadManifest(manifestName, version - 1, uriIndex);
                return;
            }
        }
        self->ManifestLoaded(manifestName, version, std::move(bundle));
    };
    m_Handler->Handle(std::move(command));
}

// Ends every manifest load, successful or not. The manifest and m_Initialized are settled before
// the callbacks run, because the one made by Initialize reads m_Initialized to form its answer.
void BundleManager::ManifestLoaded(const std::string& manifestName, uint32_t version,
                                   std::shared_ptr<Engine::AssetBundle> bundle) {
    if (!bundle) {
        Debug::LogError("Unable to find the manifest \"" + manifestName +
                        "\": the bundle manager has no manifest.");
    } else {
        m_Manifest = bundle->LoadAsset<Engine::AssetBundleManifest>(Engine::ManifestEntryName);
        // Stores the version that really loaded, which after the step back is the lower one; the
        // next fresh request counts on from it.
        Engine::PlayerPrefs::SetInt(MANIFEST_PREFERENCE_KEY, static_cast<int>(version));
        Engine::BundleCache::ClearOtherCachedVersions(manifestName, version);
        if (!m_Manifest) {
            Debug::LogError("The manifest bundle \"" + manifestName + "\" holds no manifest.");
        }
    }
    if (m_Manifest) {
        m_Initialized = true;
    } else {
        m_PrimaryManifest = PrimaryManifestType::None;
    }
    // The entry is taken out before its callbacks run, so a callback that asks for the manifest
    // again starts a new load instead of growing the list being walked.
    auto loading = m_DownloadsInProgress.extract(MANIFEST_DOWNLOAD_IN_PROGRESS_KEY);
    if (!loading.empty()) {
        for (auto& callback : loading.mapped().OnComplete) {
            if (callback) {
                callback(bundle);
            }
        }
    }
    // Unloaded after the callbacks, which still receive the bundle. False keeps the objects loaded
    // from it, as m_Manifest goes on being used.
    if (bundle) {
        bundle->Unload(false);
    }
}

// Direct dependencies are enough, because each dependency is obtained with its own. If A needs B
// and B needs C, A's record lists B and B's record lists C.
std::vector<std::string> BundleManager::DirectDependencies(const std::string& bundleName) const {
    return m_Manifest ? m_Manifest->GetDirectDependencies(bundleName) : std::vector<std::string>{};
}

void BundleManager::GetBundle(const std::string& bundleName, bool fullPath, BundleCallback onComplete,
                              DownloadSettings settings) {
    if (!m_Initialized) {
        Debug::LogError(kNotInitialized);
        if (onComplete) {
            onComplete(nullptr);
        }
        return;
    }
    if (auto active = m_ActiveBundles.find(bundleName); active != m_ActiveBundles.end()) {
        ++active->second.References;
        // The pointer is copied before the callback runs, since the callback may unload this
        // bundle and erase the record.
        const auto bundle = active->second.AssetBundle;
        if (onComplete) {
            onComplete(bundle);
        }
        return;
    }
    // Joins the running load: three requests before it ends give a count of 3 and three callbacks,
    // and need three UnloadBundle calls.
    if (auto loading = m_DownloadsInProgress.find(bundleName); loading != m_DownloadsInProgress.end()) {
        ++loading->second.References;
        loading->second.OnComplete.push_back(std::move(onComplete));
        return;
    }
    // Recorded before any loading starts, so a request for the same name arriving meanwhile joins
    // this one instead of loading the file twice.
    m_DownloadsInProgress[bundleName].OnComplete.push_back(std::move(onComplete));

    const std::weak_ptr<BundleManager> weak = weak_from_this();
    AssetBundleDownloadCommand command;
    command.BundleName = bundleName;
    command.FullPath = fullPath;
    // Without a hash the command stays at all zero, meaning none; that is the case for full paths
    // and for callers that decline the cache.
    if (settings == DownloadSettings::UseCacheIfAvailable && !fullPath) {
        command.Hash = m_Manifest->GetAssetBundleHash(bundleName);
    }
    command.OnComplete = [weak, bundleName](std::shared_ptr<Engine::AssetBundle> bundle) {
        if (const auto self = weak.lock()) {
            self->Activate(bundleName, std::move(bundle));
        } else if (bundle) {
            bundle->Unload(true);  // the manager is gone: nobody will ever unload it
        }
    };

    // The missing dependencies are collected before any is requested, because the countdown needs
    // their final number: a request can call back at once, and a count still growing could reach
    // zero too early.
    std::vector<std::string> missing;
    for (const auto& dependency : DirectDependencies(bundleName)) {
        // One reference on the loaded dependency is enough; its own record already holds the
        // references on what it needs in turn.
        if (auto active = m_ActiveBundles.find(dependency); active != m_ActiveBundles.end()) {
            ++active->second.References;
        } else {
            missing.push_back(dependency);
        }
    }
    if (missing.empty()) {
        m_Handler->Handle(std::move(command));
        return;
    }
    // The main file load starts once the last missing dependency has called back, failed or not.
    auto remaining = std::make_shared<size_t>(missing.size());
    // Each dependency's callback may be the last to run, so they share one command, and the one
    // that brings the count to zero moves it out. With two missing, the count goes 2, 1, 0 and the
    // file is requested once.
    auto shared = std::make_shared<AssetBundleDownloadCommand>(std::move(command));
    for (const auto& dependency : missing) {
        GetBundle(dependency, fullPath,
                  [weak, remaining, shared](const std::shared_ptr<Engine::AssetBundle>&) {
                      if (--*remaining != 0) {
                          return;
                      }
                      if (const auto self = weak.lock()) {
                          self->m_Handler->Handle(std::move(*shared));
                      }
                  });
    }
}

// Turns a finished load into a record, also when the bundle is null, so later requests get the
// recorded failure without another try. The record is in place before the callbacks run, so a
// callback can already release its reference.
void BundleManager::Activate(const std::string& bundleName, std::shared_ptr<Engine::AssetBundle> bundle) {
    auto loading = m_DownloadsInProgress.extract(bundleName);
    // GetBundleNow comes here without a waiting entry and counts as one reference; otherwise the
    // count includes the requests that joined during the load.
    const int32_t references = loading.empty() ? 1 : loading.mapped().References;
    if (auto active = m_ActiveBundles.find(bundleName); active != m_ActiveBundles.end()) {
        Debug::LogWarning(
            "Attempted to activate a bundle that was already active.  Not sure how this happened, attempting "
            "to "
            "fail gracefully.");
        ++active->second.References;
    } else {
        m_ActiveBundles.emplace(bundleName,
                                AssetBundleContainer{bundle, references, DirectDependencies(bundleName)});
    }
    if (loading.empty()) {
        return;
    }
    for (auto& callback : loading.mapped().OnComplete) {
        if (callback) {
            callback(bundle);
        }
    }
}

// An empty optional means no reference was taken and nothing is to be released; an optional
// holding null is a recorded failure whose reference still has to be given back.
std::optional<std::shared_ptr<Engine::AssetBundle>> BundleManager::GetBundleNow(
    const std::string& bundleName) {
    if (!m_Initialized) {
        Debug::LogError(kNotInitialized);
        return std::nullopt;
    }
    if (auto active = m_ActiveBundles.find(bundleName); active != m_ActiveBundles.end()) {
        ++active->second.References;
        return active->second.AssetBundle;
    }
    if (m_DownloadsInProgress.contains(bundleName)) {
        Debug::LogError("The bundle \"" + bundleName + "\" is still loading and cannot be had at once.");
        return std::nullopt;
    }
    // A dependency that fails still counts as had, as for GetBundle: the record holds its reference.
    for (const auto& dependency : DirectDependencies(bundleName)) {
        GetBundleNow(dependency);
    }
    auto bundle = m_Handler->LoadNow(bundleName);
    Activate(bundleName, bundle);
    return bundle;
}

// For a bundle already recorded, the returned object is complete before the caller sees it.
std::shared_ptr<AssetBundleAsync> BundleManager::GetBundleAsync(const std::string& bundleName,
                                                                bool fullPath) {
    auto async = std::make_shared<AssetBundleAsync>();
    if (!m_Initialized) {
        Debug::LogError(kNotInitialized);
        async->Complete(nullptr);
        return async;
    }
    GetBundle(bundleName, fullPath,
              [async](std::shared_ptr<Engine::AssetBundle> bundle) { async->Complete(std::move(bundle)); });
    return async;
}

// The task completes in every outcome of the bundle request, with a null operation when the bundle
// or the scene load could not be had. The reference taken on the bundle stays until UnloadBundle
// is called.
std::shared_ptr<LevelLoadTask> BundleManager::LoadLevelAsync(const std::string& bundleName,
                                                             const std::string& sceneName,
                                                             Engine::LoadSceneMode mode) {
    auto task = std::make_shared<LevelLoadTask>();
    GetBundle(bundleName, false,
              [task, bundleName, sceneName, mode](const std::shared_ptr<Engine::AssetBundle>& bundle) {
                  std::shared_ptr<Engine::AsyncOperation> operation;
                  if (bundle) {
                      operation = Engine::SceneManager::LoadSceneAsync(sceneName, mode);
                  }
                  if (!operation) {
                      Debug::LogError("Error while loading the scene " + sceneName + " from " + bundleName);
                  }
                  task->Complete(std::move(operation));
              });
    return task;
}

// Looks at recorded bundles only, so a call made while the name is still loading changes nothing;
// release after the callback has come.
void BundleManager::UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects, bool force) {
    const auto active = m_ActiveBundles.find(bundleName);
    if (bundleName.empty() || active == m_ActiveBundles.end()) {
        return;
    }
    // With a count of 3, two calls lower it to 1 and stop here; the third brings it to 0 and goes
    // on to unload. A forced call skips the count altogether.
    if (!force && --active->second.References >= 1) {
        return;
    }
    // The record is moved out before it is erased, because its bundle and dependency list are
    // still needed below, while the recursive calls erase further records from the same map.
    AssetBundleContainer container = std::move(active->second);
    m_ActiveBundles.erase(active);
    if (container.AssetBundle) {
        container.AssetBundle->Unload(unloadAllLoadedObjects);
    }
    // Each dependency gave this bundle one reference when it was loaded; only that one is handed back, so a
    // forced unload never takes a shared dependency away from the bundles that still use it.
    for (const auto& dependency : container.Dependencies) {
        UnloadBundle(dependency, unloadAllLoadedObjects, false);
    }
}

}  // namespace BundleKit
