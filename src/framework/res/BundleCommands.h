#pragma once
/// What the bundle manager hands its download handler: one command per bundle file to load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/Hash128.h"

namespace Engine {
class AssetBundle;
}

namespace BundleKit {

using BundleCallback = std::function<void(std::shared_ptr<Engine::AssetBundle>)>;

/// Whether a bundle request may be served by the bundle cache.
enum class DownloadSettings { UseCacheIfAvailable = 0, DoNotUseCache = 1 };

/// One bundle file to load.
struct AssetBundleDownloadCommand {
    std::string BundleName;
    /// `BundleName` is already a complete path or URI.
    bool FullPath = false;
    /// Content hash; all zero means none.
    Engine::Hash128 Hash;
    /// 0 means none.
    uint32_t Version = 0;
    /// Called once with the bundle, or null when it could not be loaded.
    BundleCallback OnComplete;
};

/// Carries out download commands.
class ICommandHandler {
public:
    virtual ~ICommandHandler() = default;
    virtual void Handle(AssetBundleDownloadCommand command) = 0;
};

}  // namespace BundleKit
