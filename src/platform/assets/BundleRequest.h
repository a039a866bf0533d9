#pragma once
/// Bundle requests by URI, the engine's way of fetching a bundle file. A request is stepped once per
/// frame until done; then it holds a response code, an HTTP or network error, or the bundle bytes. The
/// transport behind it is replaceable: local files (LocalBundleRequest.h) and http or https addresses
/// (web/WebBundleRequest.h) by default. Cached requests go through BundleCache first.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Hash128.h"
#include "platform/core/AsyncOperation.h"

namespace Engine {

class AssetBundle;

/// What to fetch and how the cache takes part.
struct BundleRequestOptions {
    enum class CacheMode { None, ByVersion, ByHash };

    std::string uri;
    /// The bundle's name in its tree: the key under which the cache keeps it.
    std::string cacheName;
    CacheMode cacheMode = CacheMode::None;
    uint32_t version = 0;
    Hash128 hash;
};

class BundleRequest : public AsyncOperation {
public:
    using Transport = std::function<std::shared_ptr<BundleRequest>(const BundleRequestOptions&)>;

    explicit BundleRequest(BundleRequestOptions options) : m_Options(std::move(options)) {}

    /// Starts a request: a cached request whose version or hash the cache holds is served from it,
    /// anything else goes to the transport.
    static std::shared_ptr<BundleRequest> Send(BundleRequestOptions options);
    /// Replaces the transport; null restores the local-file one.
    static void SetTransport(Transport transport);

    const BundleRequestOptions& options() const { return m_Options; }
    /// The response code; 0 when no response came.
    int64_t responseCode() const { return m_ResponseCode; }
    /// A response came with a code of 400 or more.
    bool isHttpError() const { return m_HttpError; }
    /// No response came (unreachable, unreadable, refused).
    bool isNetworkError() const { return m_NetworkError; }
    const std::string& error() const { return m_Error; }
    /// The bundle made from the response bytes. Null, with the reason in `error`, when there are no bytes
    /// or they are not a loadable bundle. The bytes are handed over: a second call gives null.
    std::shared_ptr<AssetBundle> TakeBundle(std::string& error);

protected:
    /// Ends the request with a response. A cached request's bytes are kept in the cache once they have made
    /// a bundle, unless they are not `cacheable` (a local file is its own cache).
    void Succeed(std::string bytes, int64_t responseCode = 200, bool cacheable = true);
    /// Ends with an HTTP error response (code 400 or more), optionally with a body.
    void FailHttp(int64_t responseCode, std::string error, std::string body = {});
    /// Ends with no response.
    void FailNetwork(std::string error);

private:
    BundleRequestOptions m_Options;
    int64_t m_ResponseCode = 0;
    bool m_HttpError = false;
    bool m_NetworkError = false;
    bool m_Cacheable = true;
    std::string m_Error;
    std::optional<std::string> m_Bytes;
};

}  // namespace Engine
