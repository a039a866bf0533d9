#pragma once
/// A loaded bundle file (format in BundleFormat.h): its assets by name, and the scenes that
/// SceneManager finds in loaded bundles. At most one bundle of a given name is loaded at a time.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/AsyncOperation.h"

namespace Engine {

class AssetBundleCreateRequest;
class ObjectTemplate;
class AssetBundleRequest;

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    /// Loads a bundle file. A missing, unreadable, corrupt or already loaded bundle is refused with an
    /// error and gives null.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    /// The same from bytes already in memory; `origin` names them in errors.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string_view origin);
    /// Loads in a later frame; the request's `assetBundle()` is null when the load was refused.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    /// The bytes of one text or bytes entry of a bundle file, read without loading the bundle (so it also
    /// works while a bundle of that name is loaded). Nothing, with an error, for a missing or corrupt file
    /// or a missing entry.
    static std::optional<std::string> ReadTextEntryFromFile(const std::string& path,
                                                            std::string_view entryName);
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    /// Unloads every loaded bundle.
    static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);
    /// The description of a scene held by some loaded bundle, if any.
    static std::optional<std::string> FindLoadedScene(std::string_view sceneName);

    /// The bundle's name as written by the packer (its path in the tree).
    const std::string& name() const { return m_Layout.name; }
    bool isLoaded() const { return m_Loaded; }
    bool Contains(std::string_view assetName) const;
    /// Names of the assets (every entry but scenes), in file order.
    std::vector<std::string> GetAllAssetNames() const;
    /// Names of the scenes, in file order.
    std::vector<std::string> GetAllScenePaths() const;
    /// True when the bundle holds scenes only.
    bool isStreamedSceneAssetBundle() const;

    /// The named asset: a TextAsset for text and bytes entries, an ObjectTemplate for templates, an
    /// AssetBundleManifest for the manifest. Null for a missing name or a scene; null with an error for a
    /// malformed template or manifest, or when the bundle was unloaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName) const;
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) const {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    /// Loads the asset in a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName) const;

    /// Releases the bundle's data and forgets it. Assets already taken from it are independent values
    /// and stay usable either way.
    void Unload(bool unloadAllLoadedObjects);

    AssetBundle(std::string bytes, BundleLayout layout)
        : m_Bytes(std::move(bytes)), m_Layout(std::move(layout)) {}

private:
    const BundleEntry* FindEntry(std::string_view entryName) const;
    std::string_view Blob(const BundleEntry& entry) const;

    std::string m_Bytes;
    BundleLayout m_Layout;
    bool m_Loaded = true;
    /// Templates parsed so far, by entry name: a template is read-only, so its loads share one.
    mutable std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> m_Templates;
};

/// Asynchronous bundle load.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    explicit AssetBundleCreateRequest(std::string path) : m_Path(std::move(path)) {}
    /// The loaded bundle once done; null when refused.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return m_Bundle; }

protected:
    void Step() override;

private:
    std::string m_Path;
    std::shared_ptr<AssetBundle> m_Bundle;
};

/// Asynchronous asset load.
class AssetBundleRequest final : public AsyncOperation {
public:
    AssetBundleRequest(std::shared_ptr<const AssetBundle> bundle, std::string assetName)
        : m_Bundle(std::move(bundle)), m_AssetName(std::move(assetName)) {}
    /// The asset once done; null when there is none by that name.
    const std::shared_ptr<Asset>& asset() const { return m_Asset; }

protected:
    void Step() override;

private:
    std::shared_ptr<const AssetBundle> m_Bundle;
    std::string m_AssetName;
    std::shared_ptr<Asset> m_Asset;
};

}  // namespace Engine
