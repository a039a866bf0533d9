/*
 * Drives a bundle request over the web: construction sends the GET, and each step returns at once
 * until it ends, then reports one outcome to the base class.
 */
#include "platform/web/WebBundleRequest.h"

namespace Engine {

// The address is read back through the base class because the parameter has already been moved
// from.
WebBundleRequest::WebBundleRequest(BundleRequestOptions options)
    : BundleRequest(std::move(options)), m_Request(WebRequest::Get(this->options().uri)) {}

bool WebBundleRequest::IsWebUri(const std::string& uri) {
    return uri.starts_with("http://") || uri.starts_with("https://");
}

void WebBundleRequest::Step() {
    if (!m_Request->isDone()) {
        return;
    }
    if (!m_Request->error().empty()) {
        FailNetwork(m_Request->error());
    } else if (m_Request->responseCode() >= 400) {
        FailHttp(m_Request->responseCode(), "HTTP status " + std::to_string(m_Request->responseCode()),
                 m_Request->text());
    } else {
        Succeed(m_Request->text(), m_Request->responseCode());
    }
}

}  // namespace Engine
