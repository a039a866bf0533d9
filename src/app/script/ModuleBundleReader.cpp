#include "app/script/ModuleImage.h"
#include "platform/core/Debug.h"

namespace Script {

BundleText ReadEngineBundle(const std::string& path, const std::string& /*assetName*/) {
    Engine::Debug::LogError("bundle container not available yet: " + path);
    return {};
}

}  // namespace Script
