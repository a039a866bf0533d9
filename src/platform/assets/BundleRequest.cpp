#include "platform/assets/BundleRequest.h"

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/LocalBundleRequest.h"
#include "platform/web/WebBundleRequest.h"

namespace Engine {

namespace {
using CacheMode = BundleRequestSpec::CacheMode;

BundleRequest::Transport& CurrentTransport() {
    static BundleRequest::Transport transport;
    return transport;
}

/// Serves a cached request from the bytes the cache holds.
class CachedBundleRequest final : public BundleRequest {
public:
    CachedBundleRequest(BundleRequestSpec spec, std::string bytes)
        : BundleRequest(std::move(spec)), m_Cached(std::move(bytes)) {}

protected:
    void Step() override { Succeed(std::move(m_Cached)); }

private:
    std::string m_Cached;
};

std::optional<std::string> FromCache(const BundleRequestSpec& spec) {
    switch (spec.cacheMode) {
        case CacheMode::ByVersion:
            return BundleCache::FindVersion(spec.cacheName, spec.version);
        case CacheMode::ByHash:
            return BundleCache::FindHash(spec.cacheName, spec.hash);
        case CacheMode::None:
            break;
    }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<BundleRequest> BundleRequest::Send(BundleRequestSpec spec) {
    std::shared_ptr<BundleRequest> request;
    if (auto cached = FromCache(spec)) {
        request = std::make_shared<CachedBundleRequest>(std::move(spec), std::move(*cached));
    } else if (const auto& transport = CurrentTransport()) {
        request = transport(spec);
    } else if (WebBundleRequest::IsWebUri(spec.uri)) {
        request = std::make_shared<WebBundleRequest>(std::move(spec));
    } else {
        request = std::make_shared<LocalBundleRequest>(std::move(spec));
    }
    AsyncOperationQueue::Add(request);
    return request;
}

void BundleRequest::SetTransport(Transport transport) {
    CurrentTransport() = std::move(transport);
}

std::shared_ptr<AssetBundle> BundleRequest::TakeBundle(std::string& error) {
    if (!m_Bytes) {
        error = "no bundle bytes in the response to \"" + m_Spec.uri + "\"";
        return nullptr;
    }
    std::string bytes = std::move(*m_Bytes);
    m_Bytes.reset();
    // Only bytes that make a bundle are kept, so a damaged download is fetched again next time.
    std::optional<std::string> toCache;
    if (m_Spec.cacheMode != CacheMode::None && !m_HttpError && m_Cacheable) {
        toCache = bytes;
    }
    auto bundle = AssetBundle::LoadFromMemory(std::move(bytes), m_Spec.uri);
    if (!bundle) {
        error = "the response to \"" + m_Spec.uri + "\" is not a loadable bundle";
        return nullptr;
    }
    if (toCache) {
        if (m_Spec.cacheMode == CacheMode::ByVersion) {
            BundleCache::StoreVersion(m_Spec.cacheName, m_Spec.version, std::move(*toCache));
        } else {
            BundleCache::StoreHash(m_Spec.cacheName, m_Spec.hash, std::move(*toCache));
        }
    }
    return bundle;
}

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
