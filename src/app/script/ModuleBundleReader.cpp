#include <vector>

#include "app/script/ModuleImage.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"

namespace Script {

BundleText ReadEngineBundle(const std::string& path, const std::string& assetName) {
    BundleText result;
    std::shared_ptr<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(path);
    if (!bundle) {
        return result;
    }
    result.bundleLoaded = true;
    if (auto text = bundle->LoadAsset<Engine::TextAsset>(assetName)) {
        result.text = text->bytes();
    }
    // The pieces' bundles stay loaded for the rest of the process.
    static std::vector<std::shared_ptr<Engine::AssetBundle>> kept;
    kept.push_back(std::move(bundle));
    return result;
}

}  // namespace Script
