#pragma once
/// The manifest of a bundle tree: every bundle in order with its content hash (MD5 of the bundle file)
/// and its direct dependencies. Read from the manifest bundle's "AssetBundleManifest" entry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Hash128.h"

namespace Engine {

class AssetBundleManifest final : public Asset {
public:
    struct BundleInfo {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies;
    };

    /// Parses and checks manifest JSON (a bundle listed twice, or needing itself through its dependencies,
    /// is a fault); on a fault logs an error and returns null.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string name, std::string_view text);
    /// The manifest JSON of the given bundles.
    static std::string Write(const std::vector<BundleInfo>& bundles);

    /// Every bundle name, in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// Direct dependencies in manifest order; none for an unknown name.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    /// Direct and indirect dependencies, each once, depth first in manifest order.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
    /// The bundle's hash; the all-zero hash for an unknown name.
    Hash128 GetAssetBundleHash(std::string_view bundle) const;

    AssetBundleManifest(std::string name, std::vector<BundleInfo> bundles)
        : Asset(std::move(name)), m_Bundles(std::move(bundles)) {}

private:
    const BundleInfo* Find(std::string_view bundle) const;
    bool DependsOnItself(std::string_view bundle) const;
    std::vector<BundleInfo> m_Bundles;
};

}  // namespace Engine
