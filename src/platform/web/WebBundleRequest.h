#pragma once
/// The web transport of bundle requests: an http or https URI is fetched by a web request and polled once
/// per frame; a status of 400 and above is an HTTP error, a transfer failure a network error.
#include <memory>

#include "platform/assets/BundleRequest.h"
#include "platform/web/WebRequest.h"

namespace Engine {

class WebBundleRequest final : public BundleRequest {
public:
    explicit WebBundleRequest(BundleRequestOptions options);
    /// True for the addresses this transport serves.
    static bool IsWebUri(const std::string& uri);

protected:
    void Step() override;

private:
    std::shared_ptr<WebRequest> m_Request;
};

}  // namespace Engine
