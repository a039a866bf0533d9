#pragma once
/// Waitable results of the bundle manager: a routine `co_await`s them until they are done.
#include <memory>

#include "platform/core/AsyncOperation.h"

namespace Engine {
class AssetBundle;
}

namespace BundleKit {

/// A bundle requested through GetBundleAsync.
class AssetBundleAsync final : public Engine::AsyncOperation {
public:
    /// The bundle once done; null when it could not be had.
    std::shared_ptr<Engine::AssetBundle> AssetBundle;
    bool Failed = false;

    bool IsDone() const { return isDone(); }
    /// Ends the wait with the bundle, or failed without one.
    void Complete(std::shared_ptr<Engine::AssetBundle> bundle) {
        Failed = bundle == nullptr;
        AssetBundle = std::move(bundle);
        Finish();
    }

protected:
    void Step() override {}
};

/// A scene load out of a bundle started through LoadLevelAsync: done once the scene's own load has
/// started (or failed to).
class LevelLoadTask final : public Engine::AsyncOperation {
public:
    /// The scene's load once started; null when the task failed.
    std::shared_ptr<Engine::AsyncOperation> Operation;
    bool Failed = false;

    void Complete(std::shared_ptr<Engine::AsyncOperation> operation) {
        Failed = operation == nullptr;
        Operation = std::move(operation);
        Finish();
    }

protected:
    void Step() override {}
};

}  // namespace BundleKit
