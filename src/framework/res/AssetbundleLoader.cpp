/*
 * Loads assets, texts and scenes out of bundles and balances the references this takes in the
 * bundle manager bkm. Initialize has to run first; bundle loads before it are refused.
 * Asynchronous loads of one bundle name are gathered in an ABReqList, which one Batch routine
 * serves with a single manager reference, while LoadPrefab takes one reference per call.
 * UnloadPrefab reads the request's kind and state to decide whether to cancel, to release, or to
 * leave the release to the pending callback. The path helpers need no manager and work on the
 * packaged and persistent folders.
 */
#include "framework/res/AssetbundleLoader.h"

#include <algorithm>
#include <filesystem>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/BundleManager.h"
#include "framework/res/BundleUris.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"

namespace {
using BundleKit::BundleManager;
using Engine::Debug;

/// A folder joined with the tree's inner folder, ending in "/".
std::string Combine(std::string folder, const std::string& inner) {
    // An empty folder gets no slash, which keeps the result from becoming a root path: "" with
    // "ui" gives "ui/", while "data" with "ui" gives "data/ui/".
    if (!folder.empty() && !folder.ends_with('/')) {
        folder += '/';
    }
    return inner.empty() ? folder : folder + inner + "/";
}

/// Both names present and inside the bundle folders; logs what is wrong.
bool CheckNames(const std::string& abName, const std::string& assetName) {
    if (abName.empty()) {
        Debug::LogError("assetbundle abName is empty or null");
        return false;
    }
    if (assetName.empty()) {
        Debug::LogError("assetbundle mainAssetName is empty or null");
        return false;
    }
    return BundleKit::CheckRelativeName(abName, "bundle name") &&
           BundleKit::CheckRelativeName(assetName, "asset name");
}

/// Loads need the bundle manager that Initialize makes.
bool CheckManager(const std::shared_ptr<BundleManager>& manager) {
    if (!manager) {
        Debug::LogError("AssetbundleLoader used before Initialize");
    }
    return manager != nullptr;
}

std::string FileStem(const std::string& path) {
    // Only the last extension goes: "maps/town.v2.ab" becomes "town.v2".
    return std::filesystem::path(path).stem().string();
}
}  // namespace

void AssetbundleLoader::ResetShared() {
    // Callback loads count down from -1 and asynchronous ones up from 1, so the sign of an id
    // tells the two kinds apart. Batch ids are a separate sequence.
    m_Id = -1;
    m_IdAsync = 1;
    m_AbRefId = 1;
    OnLoadYieldReturnNullInsert = nullptr;
    OnABloadInsert = nullptr;
    OnAssetLoadInsert = nullptr;
    OnLoadFinishInsert = nullptr;
}

std::string AssetbundleLoader::TreeFolder(const std::string& folder) const {
    return Combine(folder, m_ExtraInnerPath);
}

void AssetbundleLoader::Initialize(const std::string& innerPath, const std::string& manifestName,
                                   std::function<void(bool)> onComplete) {
    using ZEL::CoreTool;
    Engine::BundleCache::ClearCache();
    // Must precede the TreeFolder calls below, which append this inner path to both base folders.
    m_ExtraInnerPath = innerPath;
    bkm = BundleManager::Create();
    if (!Engine::PlayerPrefs::HasKey(BundleManager::MANIFEST_PREFERENCE_KEY)) {
        Engine::PlayerPrefs::SetInt(BundleManager::MANIFEST_PREFERENCE_KEY, 1);
    }
    bkm->SetBaseUri(
        {CoreTool::GeDataPathHeader().value_or("") + TreeFolder(CoreTool::GetDataPath().value_or("")),
         CoreTool::GetWebRequestDataPathHeader().value_or("") + TreeFolder(CoreTool::GetPersistentPath())});
    bkm->Initialize(manifestName, true, std::move(onComplete));
    BundleManager::DisableDebugLogging(true);
}

ABRequestPtr AssetbundleLoader::LoadPrefabAsync(ZEL::AssetType type, const std::string& abName,
                                                const std::string& assetName, ZEL::AsyncLoadCallback callback,
                                                Variant userData) {
    // A refusal is told by the null return alone: the callback is not called, here or in the
    // overload.
    if (!CheckNames(abName, assetName)) {
        return nullptr;
    }
    auto request = std::make_shared<ABRequest>();
    request->assetType = type;
    request->mainAssetName = assetName;
    request->sharpFunc = std::move(callback);
    request->UserData = std::move(userData);
    request->abName = abName;
    return LoadPrefabAsync(std::move(request));
}

ABRequestPtr AssetbundleLoader::LoadPrefabAsync(ABRequestPtr request) {
    if (!request || !CheckManager(bkm)) {
        return nullptr;
    }
    // A handle is good for one load. It leaves Created when queued and no method here sets it
    // back, so a repeated load needs a new request.
    if (request->state != ABRequest::State::Created) {
        Debug::LogError("load handle of \"" + request->abName + "\" queued twice");
        return nullptr;
    }
    // A full path must lie inside one of the manager's base folders, while other names must be
    // relative. A request handed in directly has not passed CheckNames, so the names are tested
    // here even though the other overload has done it.
    const bool namesOk =
        request->fullPath
            ? BundleKit::IsInsideFolders(request->abName, bkm ? bkm->baseUri() : std::vector<std::string>{})
            : BundleKit::IsSafeRelativeName(request->abName);
    if (!namesOk || !BundleKit::IsSafeRelativeName(request->mainAssetName)) {
        Debug::LogError("load refused, not a name inside the bundle folders: " + request->abName + " " +
                        request->mainAssetName);
        return nullptr;
    }
    request->LoadIndex = m_IdAsync++;
    request->kind = ABRequest::Kind::Async;
    request->state = ABRequest::State::Queued;
    // A batch already waiting for this bundle takes the request along. Loads of "a.ab", "a.ab" and
    // "b.ab" in that order on fresh counters get load ids 1, 2 and 3, but batch ids 1, 1 and 2.
    if (auto pending = m_LoadRequests.find(request->abName); pending != m_LoadRequests.end()) {
        request->abRefId = pending->second->m_ABRefId;
        pending->second->m_ABReqs.push_back(request);
        return request;
    }
    auto batch = std::make_shared<ABReqList>();
    batch->m_ABRefId = m_AbRefId++;
    request->abRefId = batch->m_ABRefId;
    batch->m_ABReqs.push_back(request);
    m_LoadRequests[request->abName] = batch;
    StartCoroutine(Batch(request->abName, batch, request->fullPath));
    return request;
}

// Compares the batch itself, not just the name: after every request was cancelled, a new load can
// register a fresh batch under the same name, which the old routine must neither serve nor erase.
bool AssetbundleLoader::IsRegistered(const std::string& abName,
                                     const std::shared_ptr<ABReqList>& batch) const {
    const auto pending = m_LoadRequests.find(abName);
    return pending != m_LoadRequests.end() && pending->second == batch;
}

Engine::Routine AssetbundleLoader::Batch(std::string abName, std::shared_ptr<ABReqList> batch,
                                         bool fullPath) {
    // The one-frame wait lets further loads of the bundle join the batch, and lets the caller
    // receive its handle before its callback can run.
    co_await Engine::NextFrame{};
    if (OnLoadYieldReturnNullInsert) {
        Debug::Log("OnLoadYieldReturnNull");
        OnLoadYieldReturnNullInsert();
    }
    if (!IsRegistered(abName, batch)) {
        co_return;  // every load was cancelled before the bundle was asked for
    }
    const int64_t batchId = batch->m_ABRefId;
    auto async = bkm->GetBundleAsync(abName, fullPath);
    co_await async;
    // The walk holds the batch's bundle reference until it ends.
    ++m_AssetRefs[abName][batchId];
    if (OnABloadInsert) {
        Debug::Log("OnABload");
        OnABloadInsert();
    }
    if (IsRegistered(abName, batch)) {
        // Requests appended meanwhile are served by this walk too.
        for (size_t i = 0; i < batch->m_ABReqs.size(); ++i) {
            // Indexed access and a copied pointer, since a load may append to the vector or a
            // cancel may blank this slot while the routine is suspended below.
            const ABRequestPtr request = batch->m_ABReqs[i];
            if (!request) {
                continue;
            }
            ZEL::ResData result;
            result.m_Id = request->LoadIndex;
            // m_Failed reports a missing bundle. The other branch does not set it, so the callback
            // has to look at m_Obj too.
            if (!async->AssetBundle) {
                Debug::LogWarning("资源加载失败，资源是：" + request->mainAssetName);
                result.m_Failed = true;
            } else {
                auto load = async->AssetBundle->LoadAssetAsync(request->mainAssetName);
                co_await load;
                result.m_Obj = ZEL::OfType(*async->AssetBundle, load->asset(), request->assetType);
            }
            if (batch->m_ABReqs[i] != request) {
                continue;  // cancelled during the asset load: dropped without a callback
            }
            // Counted and marked before the callback, which may unload its own request. A failed
            // load is counted as well, so its handle also has to be passed to UnloadPrefab.
            ++m_AssetRefs[abName][batchId];
            request->state = ABRequest::State::Delivered;
            // Taking the callback out of the request means it runs once and its captures are freed
            // after the call, even if the handle lives on.
            if (auto callback = std::exchange(request->sharpFunc, nullptr)) {
                callback(result, request->UserData);
            }
        }
    }
    if (OnAssetLoadInsert) {
        Debug::Log("OnAssetLoad");
        OnAssetLoadInsert();
    }
    if (IsRegistered(abName, batch)) {
        m_LoadRequests.erase(abName);
        if (OnLoadFinishInsert) {
            Debug::Log("OnLoadFinish");
            OnLoadFinishInsert();
        }
    }
    // Drops the walk's own reference. If every load was cancelled while the bundle was coming,
    // this was the only one and the bundle is released now.
    ReleaseBatchRef(abName, batchId);
}

// Counts down one batch and gives the manager its single reference back at zero. With two
// delivered loads the count is 3 including the walk; the walk's end leaves 2, and the second
// UnloadPrefab reaches 0 and unloads.
void AssetbundleLoader::ReleaseBatchRef(const std::string& abName, int64_t batchId) {
    const auto bundle = m_AssetRefs.find(abName);
    const auto batch =
        bundle == m_AssetRefs.end() ? decltype(bundle->second.end()){} : bundle->second.find(batchId);
    if (bundle == m_AssetRefs.end() || batch == bundle->second.end()) {
        Debug::LogWarning("释放错误，没有该引用：" + abName + " " + std::to_string(batchId));
        return;
    }
    if (--batch->second > 0) {
        return;
    }
    // The name is still needed after these erases, so callers must not pass a reference to the
    // map's own key.
    bundle->second.erase(batch);
    if (bundle->second.empty()) {
        m_AssetRefs.erase(bundle);
    }
    bkm->UnloadBundle(abName, true, false);
}

void AssetbundleLoader::LoadPrefab(ZEL::AssetType type, const std::string& abName,
                                   const std::string& assetName, ZEL::LoadCallback callback,
                                   ABRequestPtr handle) {
    // A refused load still reports, at once and with kNoLoadId, and leaves the handle as it was.
    if (!CheckManager(bkm) || !CheckNames(abName, assetName)) {
        if (callback) {
            callback(ZEL::ResData{nullptr, ZEL::kNoLoadId, true});
        }
        return;
    }
    const int64_t id = m_Id--;
    if (handle) {
        handle->abName = abName;
        handle->LoadIndex = id;
        handle->kind = ABRequest::Kind::Callback;
        handle->state = ABRequest::State::Queued;
        // Counted before the manager call: a loaded bundle calls back inside it, and may be released there.
        ++m_AssetSyncRefs[abName];
    }
    // The bundle may arrive after this component was destroyed, hence the weak reference. It is
    // used only to return the manager's reference, so a load that was not released still gets its
    // callback.
    const Engine::WeakRef<AssetbundleLoader> weak(this);
    bkm->GetBundle(abName, false,
                   [weak, type, abName, assetName, id, handle,
                    callback = std::move(callback)](const std::shared_ptr<Engine::AssetBundle>& bundle) {
                       AssetbundleLoader* self = weak.Get();
                       if (handle && handle->state == ABRequest::State::Released) {
                           // Released before the bundle came: hand its reference straight back.
                           if (self) {
                               self->bkm->UnloadBundle(abName, true, false);
                           }
                           return;
                       }
                       if (handle) {
                           // Set before the callback, so that an UnloadPrefab made inside it
                           // returns the manager's reference directly.
                           handle->state = ABRequest::State::Delivered;
                       }
                       ZEL::ResData result;
                       result.m_Id = id;
                       if (!bundle) {
                           Debug::LogWarning("mainAssetName:" + assetName + " the bundle " + abName +
                                             " could not be loaded");
                           result.m_Failed = true;
                       } else {
                           result.m_Obj = ZEL::OfType(*bundle, bundle->LoadAsset(assetName), type);
                       }
                       if (callback) {
                           callback(result);
                       }
                   });
}

std::optional<std::string> AssetbundleLoader::LoadTextNow(const std::string& abName,
                                                          const std::string& assetName) {
    if (!CheckManager(bkm) || !CheckNames(abName, assetName)) {
        return std::nullopt;
    }
    const auto held = bkm->GetBundleNow(abName);
    // Nothing is handed back in this case; a held result whose bundle is null still goes through
    // UnloadBundle below.
    if (!held) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    if (const auto& bundle = *held) {
        if (const auto text = bundle->LoadAsset<Engine::TextAsset>(assetName)) {
            // Copied out, because the bundle is released before the function returns.
            bytes = text->bytes();
        } else {
            Debug::LogWarning("mainAssetName:" + assetName + " the bundle " + abName + " holds no such text");
        }
    } else {
        Debug::LogWarning("mainAssetName:" + assetName + " the bundle " + abName + " could not be loaded");
    }
    bkm->UnloadBundle(abName, true, false);
    return bytes;
}

void AssetbundleLoader::UnloadPrefab(const ABRequestPtr& request) {
    if (!request) {
        return;
    }
    const std::string& abName = request->abName;
    const ABRequest::State previous = request->state;
    if (previous == ABRequest::State::Created || previous == ABRequest::State::Released) {
        Debug::LogWarning("释放错误，没有该引用：" + abName + " " + std::to_string(request->abRefId));
        return;
    }
    // Recorded before anything else: the callback of a pending LoadPrefab tests this state to
    // learn that it must only return its reference.
    request->state = ABRequest::State::Released;
    if (request->kind == ABRequest::Kind::Callback) {
        if (auto counter = m_AssetSyncRefs.find(abName);
            counter != m_AssetSyncRefs.end() && --counter->second <= 0) {
            m_AssetSyncRefs.erase(counter);
        }
        // A pending load hands its reference back when its bundle arrives.
        if (previous == ABRequest::State::Delivered) {
            bkm->UnloadBundle(abName, true, false);
        }
        return;
    }
    if (previous == ABRequest::State::Delivered) {
        ReleaseBatchRef(abName, request->abRefId);
        return;
    }
    const auto pending = m_LoadRequests.find(abName);
    if (pending == m_LoadRequests.end()) {
        return;  // its batch ended without delivering it (the loader's walk was stopped)
    }
    auto& entries = pending->second->m_ABReqs;
    for (auto& entry : entries) {
        if (!entry) {
            Debug::LogWarning("req == null" + abName);
            continue;
        }
        if (entry == request) {
            // Blanked rather than erased, so the index in Batch keeps pointing at the same
            // request. With [A, B] both queued, cancelling A leaves [null, B]; cancelling B too
            // removes the batch.
            entry = nullptr;
            break;
        }
    }
    if (std::ranges::all_of(entries, [](const ABRequestPtr& entry) { return entry == nullptr; })) {
        m_LoadRequests.erase(pending);
    }
}

void AssetbundleLoader::LoadLevel(const std::string& abName, const std::string& /*assetName*/,
                                  Engine::LoadSceneMode /*mode*/, std::function<void(bool)> callback) {
    // The mode and asset name are not used: Level loads with LoadSceneMode::Single and derives the
    // scene name from the bundle's.
    if (!CheckManager(bkm) || !BundleKit::CheckRelativeName(abName, "scene bundle name")) {
        if (callback) {
            callback(false);
        }
        return;
    }
    ++m_IdAsync;  // a scene load takes an asynchronous id, though its handle is not kept
    StartCoroutine(Level(abName, std::move(callback)));
}

Engine::Routine AssetbundleLoader::Level(std::string abName, std::function<void(bool)> callback) {
    co_await Engine::NextFrame{};
    const std::string sceneName = FileStem(abName);
    auto task = bkm->LoadLevelAsync(abName, sceneName, Engine::LoadSceneMode::Single);
    while (!task->isDone()) {
        co_await Engine::WaitForEndOfFrame{};
    }
    bool loaded = false;
    // The task ends once the scene's load has begun, so that load is awaited separately. Operation
    // is null after a failure and must not be touched then.
    if (!task->Failed) {
        while (!task->Operation->isDone()) {
            co_await Engine::WaitForEndOfFrame{};
        }
        const Engine::Scene scene = Engine::SceneManager::GetSceneByName(sceneName);
        loaded = scene.IsValid() && scene.isLoaded() && Engine::SceneManager::SetActiveScene(scene);
    }
    if (!loaded) {
        // Nobody will unload a level that never came: its bundle reference goes back now.
        bkm->UnloadBundle(abName, true, false);
    }
    if (callback) {
        callback(loaded);
    }
}

void AssetbundleLoader::UnloadLevel(const std::string& abName) {
    TM_HOTFIX_SLOT(AssetbundleLoader, UnloadLevel, this, abName);
    // The reference of a level that did load stays held until this call.
    if (bkm) {
        bkm->UnloadBundle(abName, true, true);
    }
}

std::optional<std::string> AssetbundleLoader::LoadBytes(const std::string& path) const {
    return TreeBytes(m_ExtraInnerPath, path);
}

std::optional<std::string> AssetbundleLoader::TreeBytes(const std::string& innerPath,
                                                        const std::string& path) {
    const std::vector<std::string> folders = {Combine(ZEL::CoreTool::GetDataPath().value_or(""), innerPath),
                                              Combine(ZEL::CoreTool::GetPersistentPath(), innerPath)};
    const auto localPath = BundleKit::LocalPathOfUri(path);
    if (!localPath || !BundleKit::IsInsideFolders(path, folders)) {
        Debug::LogError("bundle file refused, not inside the bundle folders: " + path);
        return std::nullopt;
    }
    // The entry is named after the file: "cfg/items.ab" is searched for "items".
    return Engine::AssetBundle::ReadTextEntryFromFile(*localPath, FileStem(path));
}

const std::string& AssetbundleLoader::GetDataPath() {
    if (!m_DataPath) {
        m_DataPath =
            ZEL::CoreTool::GeDataPathHeader().value_or("") + ZEL::CoreTool::GetDataPath().value_or("");
    }
    return *m_DataPath;
}

std::optional<std::string> AssetbundleLoader::makeFullPath(const std::string& name) const {
    return TreeFullPath(m_ExtraInnerPath, name);
}

std::optional<std::string> AssetbundleLoader::TreeFullPath(const std::string& innerPath,
                                                           const std::string& name) {
    if (name.empty() || !BundleKit::CheckRelativeName(name, "bundle file name")) {
        return std::nullopt;
    }
    const std::string patched = Combine(ZEL::CoreTool::GetPersistentPath(), innerPath) + name;
    std::error_code error;
    // A patched copy is returned as a plain path, the packaged one below with the data path header
    // in front, so callers must handle both forms.
    if (std::filesystem::is_regular_file(patched, error)) {
        return patched;
    }
    return ZEL::CoreTool::GeDataPathHeader().value_or("") +
           Combine(ZEL::CoreTool::GetDataPath().value_or(""), innerPath) + name;
}

void AssetbundleLoader::RecoveryShader(Engine::GameObject* root) {
    if (root == nullptr) {
        return;
    }
    for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(true)) {
        for (auto& material : renderer->materials()) {
            if (!material || !material->shader()) {
                continue;
            }
            // Looks the current shader up by name and binds the one found; a name that Find does
            // not know leaves the material as it was.
            if (auto found = Engine::Shader::Find(material->shader()->name())) {
                material->SetShader(std::move(found));
            }
        }
    }
}

void AssetbundleLoader::OnApplicationQuit() {
    Debug::Log("AssetbundleLoader " + (m_ExtraInnerPath.empty() ? std::string("main") : m_ExtraInnerPath) +
               " tree: application quit");
}
