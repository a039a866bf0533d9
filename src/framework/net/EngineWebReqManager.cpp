/*
 * Starts web requests and keeps each with its callback in one list, which Update polls every
 * frame. Finished entries leave the list before their callbacks run. The texture and bundle calls
 * are built on Get: they wrap the caller's callback in one that decodes the body first. Destroying
 * the component aborts what is still running.
 */
#include "framework/net/EngineWebReqManager.h"

#include "platform/assets/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace ZEL {

Engine::WeakRef<EngineWebReqManager> EngineWebReqManager::m_Instance;

EngineWebReqManager* EngineWebReqManager::GetInstance() {
    // When the weak reference yields no live component, a new object is made below and remembered
    // instead.
    if (EngineWebReqManager* instance = m_Instance.Get()) {
        return instance;
    }
    Engine::GameObject* object = Engine::GameObject::Create("EngineWebReqManager");
    Engine::Object::DontDestroyOnLoad(object);
    EngineWebReqManager* instance = object->AddComponent<EngineWebReqManager>();
    m_Instance = instance;
    return instance;
}

void EngineWebReqManager::Get(std::string url, Callback actionResult) {
    m_Running.push_back({Engine::WebRequest::Get(std::move(url)), std::move(actionResult)});
}

void EngineWebReqManager::DownloadFile(std::string url, std::string downloadFilePathAndName,
                                       Callback actionResult, int64_t maxBytes) {
    Engine::WebRequestOptions options;
    options.url = std::move(url);
    options.downloadPath = std::move(downloadFilePathAndName);
    options.maxBytes = maxBytes;
    m_Running.push_back({Engine::WebRequest::Send(std::move(options)), std::move(actionResult)});
}

void EngineWebReqManager::GetTexture(std::string url,
                                     std::function<void(std::shared_ptr<Engine::Texture2D>)> actionResult) {
    Get(std::move(url), [actionResult = std::move(actionResult)](const Engine::WebRequest& request) {
        std::shared_ptr<Engine::Texture2D> texture;
        // After a failure nothing is decoded and the pointer stays null, but the caller is still
        // called.
        if (!request.failed()) {
            std::string error;
            texture = Engine::Texture2D::Decode(request.url(), request.text(), error);
        }
        if (actionResult) {
            actionResult(std::move(texture));
        }
    });
}

void EngineWebReqManager::GetAssetBundle(
    std::string url, std::function<void(std::shared_ptr<Engine::AssetBundle>)> actionResult) {
    Get(std::move(url), [actionResult = std::move(actionResult)](const Engine::WebRequest& request) {
        std::shared_ptr<Engine::AssetBundle> bundle;
        if (!request.failed()) {
            // Loading happens inside the callback, while the request and its body are still valid.
            bundle = Engine::AssetBundle::LoadFromMemory(request.text(), request.url());
        }
        if (actionResult) {
            actionResult(std::move(bundle));
        }
    });
}

void EngineWebReqManager::Update() {
    // Callbacks may start new requests: take the finished ones out first.
    std::vector<Running> finished;
    // Erasing moves the next entry into the same index, so the index advances only when nothing
    // was removed. With A and B done and C running, index 0 is taken twice before C is passed.
    // Finished requests keep their starting order.
    for (size_t index = 0; index < m_Running.size();) {
        if (m_Running[index].request->isDone()) {
            finished.push_back(std::move(m_Running[index]));
            m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
    for (Running& running : finished) {
        if (running.callback) {
            // The local list shares ownership of the request, which keeps it alive through this
            // call.
            running.callback(*running.request);
        }
    }
}

void EngineWebReqManager::OnDestroy() {
    // Callbacks of aborted requests are dropped with the list and do not run.
    for (Running& running : m_Running) {
        running.request->Abort();
    }
    m_Running.clear();
}

}  // namespace ZEL
