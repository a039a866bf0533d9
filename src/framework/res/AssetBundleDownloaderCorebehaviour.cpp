/*
 * Keeps one live component for running routines. Instance returns the one remembered in Slot or
 * builds it; Awake registers the first component to arrive and destroys the object of a later one.
 */
#include "framework/res/AssetBundleDownloaderCorebehaviour.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

namespace BundleKit {

namespace {
Engine::WeakRef<AssetBundleDownloaderCorebehaviour>& Slot() {
    static Engine::WeakRef<AssetBundleDownloaderCorebehaviour> slot;
    return slot;
}
}  // namespace

AssetBundleDownloaderCorebehaviour* AssetBundleDownloaderCorebehaviour::Instance() {
    if (auto* instance = Slot().Get()) {
        return instance;
    }
    auto* object = Engine::GameObject::Create("AssetBundleDownloaderCorebehaviour");
    Engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<AssetBundleDownloaderCorebehaviour>();
}

void AssetBundleDownloaderCorebehaviour::Awake() {
    if (Slot()) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Slot() = Engine::WeakRef<AssetBundleDownloaderCorebehaviour>(this);
    Engine::Application::SetRunInBackground(true);
}

void AssetBundleDownloaderCorebehaviour::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the reference to
    // the registered instance.
    if (Slot().Get() == this) {
        Slot() = {};
    }
}

}  // namespace BundleKit
