/*
 * Keeps a registry of loaded bundles and hands out their contents by name. Loading reads the
 * bytes, has ReadBundleLayout check them, refuses a name already registered and adds the bundle to
 * the list behind Loaded(). Lookups go through FindEntry to Blob, which gives a view into the
 * bundle's own bytes, so contents are copied or parsed before they are handed out. Unload drops
 * the data and takes the bundle off the list. The asynchronous requests are queued and run the
 * same synchronous loads in their Step.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>

#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "platform/core/ObjectTemplate.h"

namespace Engine {

namespace {
// The list is built on first use, so it exists even for a caller that runs during static
// initialisation. It shares ownership: a bundle stays loaded until Unload even if the caller drops
// its pointer.
std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
    static std::vector<std::shared_ptr<AssetBundle>> loaded;
    return loaded;
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Debug::LogError("Unable to open bundle file \"" + path + "\"");
        return nullptr;
    }
    return LoadFromMemory(std::move(*bytes), path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string_view origin) {
    std::string error;
    auto layout = ReadBundleLayout(bytes, error);
    if (!layout) {
        Debug::LogError("Bundle \"" + std::string(origin) + "\" refused: " + error);
        return nullptr;
    }
    // The name compared is the one stored inside the bundle, not the path, so a copy of a loaded
    // bundle under another file name is refused too.
    for (const auto& loaded : Loaded()) {
        if (loaded->name() == layout->name) {
            Debug::LogError("Bundle \"" + std::string(origin) + "\" refused: a bundle named \"" +
                            layout->name + "\" is already loaded");
            return nullptr;
        }
    }
    auto bundle = std::make_shared<AssetBundle>(std::move(bytes), std::move(*layout));
    Loaded().push_back(bundle);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>(path);
    AsyncOperationQueue::Add(request);
    return request;
}

std::optional<std::string> AssetBundle::ReadTextEntryFromFile(const std::string& path,
                                                              std::string_view entryName) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Debug::LogError("Unable to open bundle file \"" + path + "\"");
        return std::nullopt;
    }
    std::string error;
    const auto layout = ReadBundleLayout(*bytes, error);
    if (!layout) {
        Debug::LogError("Bundle \"" + path + "\" refused: " + error);
        return std::nullopt;
    }
    for (const auto& entry : layout->entries) {
        // Name and kind are tested together, so an entry of that name but another kind is passed
        // over and the search goes on.
        if (entry.name == entryName &&
            (entry.kind == BundleEntryKind::Text || entry.kind == BundleEntryKind::Bytes)) {
            // Entry offsets count from blobStart: with blobStart 100, offset 20 and size 5, bytes
            // 120 to 124 are copied.
            return bytes->substr(layout->blobStart + entry.offset, entry.size);
        }
    }
    Debug::LogError("Bundle \"" + path + "\" holds no text asset \"" + std::string(entryName) + "\"");
    return std::nullopt;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Loaded();
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
    // Loops over a copy because each Unload erases its bundle from the registry, which would
    // invalidate iterators into the list itself.
    const auto loaded = Loaded();
    for (const auto& bundle : loaded) {
        bundle->Unload(unloadAllLoadedObjects);
    }
}

std::optional<std::string> AssetBundle::FindLoadedScene(std::string_view sceneName) {
    for (const auto& bundle : Loaded()) {
        const BundleEntry* entry = bundle->FindEntry(sceneName);
        if (entry != nullptr && entry->kind == BundleEntryKind::Scene) {
            // Copied, since the view from Blob is valid only while the bundle keeps its bytes.
            return std::string(bundle->Blob(*entry));
        }
    }
    return std::nullopt;
}

const BundleEntry* AssetBundle::FindEntry(std::string_view entryName) const {
    const auto& entries = m_Layout.entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [entryName](const BundleEntry& entry) {
        return entry.name == entryName;
    });
    return found == entries.end() ? nullptr : &*found;
}

std::string_view AssetBundle::Blob(const BundleEntry& entry) const {
    // The layout was checked against the file size when the bundle was read.
    return std::string_view(m_Bytes).substr(m_Layout.blobStart + entry.offset, entry.size);
}

// The name of a scene counts here too, although LoadAsset gives null for it.
bool AssetBundle::Contains(std::string_view assetName) const {
    return m_Loaded && FindEntry(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_Layout.entries) {
        if (entry.kind != BundleEntryKind::Scene) {
            names.push_back(entry.name);
        }
    }
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (const auto& entry : m_Layout.entries) {
        if (entry.kind == BundleEntryKind::Scene) {
            names.push_back(entry.name);
        }
    }
    return names;
}

bool AssetBundle::isStreamedSceneAssetBundle() const {
    // A bundle without entries does not count as a scene bundle, and so neither does an unloaded
    // one, whose entries are cleared.
    return !m_Layout.entries.empty() && GetAllAssetNames().empty();
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName) const {
    if (!m_Loaded) {
        Debug::LogError("Asset \"" + std::string(assetName) + "\" asked of the unloaded bundle \"" + name() +
                        "\"");
        return nullptr;
    }
    const BundleEntry* entry = FindEntry(assetName);
    if (entry == nullptr) {
        return nullptr;
    }
    const std::string qualified = name() + ":" + entry->name;
    switch (entry->kind) {
        case BundleEntryKind::Text:
        case BundleEntryKind::Bytes:
            return std::make_shared<TextAsset>(entry->name, std::string(Blob(*entry)));
        case BundleEntryKind::Template: {
            // Later loads return the template parsed first. One that fails to parse is not stored,
            // so the next request parses it and logs the error again.
            if (const auto parsed = m_Templates.find(entry->name); parsed != m_Templates.end()) {
                return parsed->second;
            }
            auto asset = ObjectTemplate::Parse(entry->name, Blob(*entry));
            if (!asset) {
                Debug::LogError("Template \"" + qualified + "\" could not be loaded");
                return nullptr;
            }
            m_Templates.emplace(entry->name, asset);
            return asset;
        }
        case BundleEntryKind::Manifest:
            return AssetBundleManifest::Parse(entry->name, Blob(*entry));
        case BundleEntryKind::Scene:
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) const {
    // The request shares ownership, so the bundle object outlives the wait; if it is unloaded
    // meanwhile, the load logs an error and gives null. shared_from_this needs a bundle already
    // held by a shared_ptr, as LoadFromMemory makes it.
    auto request = std::make_shared<AssetBundleRequest>(shared_from_this(), std::string(assetName));
    AsyncOperationQueue::Add(request);
    return request;
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    if (!m_Loaded) {
        return;
    }
    m_Loaded = false;
    m_Bytes.clear();
    m_Bytes.shrink_to_fit();
    // Only the entries go. The layout's name stays, so that LoadAsset can still name the bundle in
    // its error.
    m_Layout.entries.clear();
    m_Templates.clear();
    // Last: the registry may hold the only owner of this bundle.
    std::erase_if(Loaded(),
                  [this](const std::shared_ptr<AssetBundle>& bundle) { return bundle.get() == this; });
}

// The whole load happens in this one step. A refusal leaves the bundle null and still reaches
// Finish, so a failed request ends as well.
void AssetBundleCreateRequest::Step() {
    m_Bundle = AssetBundle::LoadFromFile(m_Path);
    Finish();
}

void AssetBundleRequest::Step() {
    m_Asset = m_Bundle->LoadAsset(m_AssetName);
    Finish();
}

}  // namespace Engine
