#pragma once
/// The component that runs the bundle download routines: one instance, on its own object
/// "AssetBundleDownloaderCorebehaviour" that survives scene loads, made on first use.
#include "platform/core/Component.h"

namespace BundleKit {

class AssetBundleDownloaderCorebehaviour final : public Engine::Component {
public:
    /// The instance, made on first use.
    static AssetBundleDownloaderCorebehaviour* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace BundleKit
