#pragma once
/// The process-wide runner of the engine's web requests: each operation returns at once, and the callback
/// runs on the main thread in the frame after the request has ended, failures included. A request handed to
/// a callback is valid during the callback only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/web/WebRequest.h"

namespace Engine {
class AssetBundle;
class Texture2D;
}  // namespace Engine

namespace ZEL {

class EngineWebReqManager : public Engine::Component {
public:
    using Callback = std::function<void(const Engine::WebRequest&)>;

    /// Made on first use on the kept-alive object "EngineWebReqManager".
    static EngineWebReqManager* GetInstance();

    /// GET of url into memory.
    void Get(std::string url, Callback actionResult);
    /// GET of url written to the file as it arrives (an existing file is replaced); at most `maxBytes`
    /// bytes when that is 0 or more.
    void DownloadFile(std::string url, std::string downloadFilePathAndName, Callback actionResult,
                      int64_t maxBytes = -1);

    /// GET of url decoded as a texture; null after a network or HTTP error or for bytes that are no image.
    void GetTexture(std::string url, std::function<void(std::shared_ptr<Engine::Texture2D>)> actionResult);
    /// GET of url loaded as a bundle; null after a network or HTTP error or for bytes that are no bundle.
    void GetAssetBundle(std::string url,
                        std::function<void(std::shared_ptr<Engine::AssetBundle>)> actionResult);

    void Update() override;
    void OnDestroy() override;

private:
    struct Running {
        std::shared_ptr<Engine::WebRequest> request;
        Callback callback;
    };
    std::vector<Running> m_Running;
    static Engine::WeakRef<EngineWebReqManager> m_Instance;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::EngineWebReqManager, "ZEL.EngineWebReqManager");
