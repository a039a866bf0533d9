/*
 * Chooses what serves a bundle request, records how it ended and turns its bytes into a bundle.
 * Send tries the cache, then an installed transport, then the web or local one, and queues the
 * request it gets. The request later ends through Succeed, FailHttp or FailNetwork, after which
 * TakeBundle consumes the bytes. The cache is filled only there, once the bytes have proved
 * loadable.
 */
#include "platform/assets/BundleRequest.h"

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/LocalBundleRequest.h"
#include "platform/web/WebBundleRequest.h"

namespace Engine {

namespace {
using CacheMode = BundleRequestOptions::CacheMode;

// An empty function means that no transport is installed, and Send then picks by URI.
BundleRequest::Transport& CurrentTransport() {
    static BundleRequest::Transport transport;
    return transport;
}

/// Serves a cached request from the bytes the cache holds.
class CachedBundleRequest final : public BundleRequest {
public:
    CachedBundleRequest(BundleRequestOptions options, std::string bytes)
        : BundleRequest(std::move(options)), m_Cached(std::move(bytes)) {}

protected:
    // Ends with the default code 200 and stays cacheable, so TakeBundle stores the bytes again
    // under the same key. That restores the entry if the cache was cleared in the meantime.
    void Step() override { Succeed(std::move(m_Cached)); }

private:
    std::string m_Cached;
};

// A zero version or hash finds nothing here, so such a request goes on to a transport even in a
// cached mode.
std::optional<std::string> FromCache(const BundleRequestOptions& options) {
    switch (options.cacheMode) {
        case CacheMode::ByVersion:
            return BundleCache::FindVersion(options.cacheName, options.version);
        case CacheMode::ByHash:
            return BundleCache::FindHash(options.cacheName, options.hash);
        case CacheMode::None:
            break;
    }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<BundleRequest> BundleRequest::Send(BundleRequestOptions options) {
    std::shared_ptr<BundleRequest> request;
    // The lookup comes before an installed transport, so a cache hit never reaches that transport.
    // The options are moved only inside the chosen branch, after the lookup and the URI test have
    // read them.
    if (auto cached = FromCache(options)) {
        request = std::make_shared<CachedBundleRequest>(std::move(options), std::move(*cached));
    } else if (const auto& transport = CurrentTransport()) {
        request = transport(options);
    } else if (WebBundleRequest::IsWebUri(options.uri)) {
        request = std::make_shared<WebBundleRequest>(std::move(options));
    } else {
        request = std::make_shared<LocalBundleRequest>(std::move(options));
    }
    AsyncOperationQueue::Add(request);
    return request;
}

void BundleRequest::SetTransport(Transport transport) {
    CurrentTransport() = std::move(transport);
}

std::shared_ptr<AssetBundle> BundleRequest::TakeBundle(std::string& error) {
    if (!m_Bytes) {
        error = "no bundle bytes in the response to \"" + m_Options.uri + "\"";
        return nullptr;
    }
    std::string bytes = std::move(*m_Bytes);
    m_Bytes.reset();
    // Only bytes that make a bundle are kept, so a damaged download is fetched again next time.
    std::optional<std::string> toCache;
    if (m_Options.cacheMode != CacheMode::None && !m_HttpError && m_Cacheable) {
        // Copied now because the load below is given the original by move.
        toCache = bytes;
    }
    auto bundle = AssetBundle::LoadFromMemory(std::move(bytes), m_Options.uri);
    if (!bundle) {
        error = "the response to \"" + m_Options.uri + "\" is not a loadable bundle";
        return nullptr;
    }
    if (toCache) {
        if (m_Options.cacheMode == CacheMode::ByVersion) {
            BundleCache::StoreVersion(m_Options.cacheName, m_Options.version, std::move(*toCache));
        } else {
            // Only ByHash gets here, as toCache stays empty for None.
            BundleCache::StoreHash(m_Options.cacheName, m_Options.hash, std::move(*toCache));
        }
    }
    return bundle;
}

// The fields are set before Finish, so whoever sees the request finished also sees its result.
// FailHttp and FailNetwork keep the same order.
void BundleRequest::Succeed(std::string bytes, int64_t responseCode, bool cacheable) {
    m_ResponseCode = responseCode;
    m_Cacheable = cacheable;
    m_Bytes = std::move(bytes);
    Finish();
}

void BundleRequest::FailHttp(int64_t responseCode, std::string error, std::string body) {
    m_ResponseCode = responseCode;
    m_HttpError = true;
    m_Error = std::move(error);
    // An empty body leaves m_Bytes unset, so TakeBundle reports missing bytes. A body that is
    // present can still be tried as a bundle, but m_HttpError keeps it out of the cache.
    if (!body.empty()) {
        m_Bytes = std::move(body);
    }
    Finish();
}

void BundleRequest::FailNetwork(std::string error) {
    m_NetworkError = true;
    m_Error = std::move(error);
    Finish();
}

}  // namespace Engine
