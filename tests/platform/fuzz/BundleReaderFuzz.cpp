// Fuzz entry for the bundle container: the input is a bundle file. A refused file must leave nothing
// loaded; an accepted one must hand out every asset and scene it lists without reading outside its bytes,
// and unload cleanly. The manifest parser gets the same bytes as manifest text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/Debug.h"

namespace {
void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto bundle = Engine::AssetBundle::LoadFromMemory(bytes, "fuzz.jpg")) {
        for (const auto& name : bundle->GetAllAssetNames()) {
            Check(bundle->Contains(name));
            bundle->LoadAsset(name);
        }
        for (const auto& scene : bundle->GetAllScenePaths()) {
            Check(Engine::AssetBundle::FindLoadedScene(scene).has_value());
        }
        bundle->Unload(true);
    }
    Check(Engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    Engine::AssetBundleManifest::Parse("fuzz", bytes);
    return 0;
}
