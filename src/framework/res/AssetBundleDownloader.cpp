/*
 * Turns bundle commands into bundle requests and reports each outcome through the command's
 * OnComplete. Handle passes a command to Gate, which starts the Download routine or queues the
 * command; Download ends in FinishSlot, which starts the oldest queued load, or in RetryLater,
 * which comes back through Gate. Every increment of m_ActiveDownloads in Gate needs exactly one
 * decrement, in FinishSlot or FreeSlot. The count and the queue are plain members without a lock,
 * so everything has to run on one thread. LoadNow stays outside this and reads a local file
 * directly.
 */
#include "framework/res/AssetBundleDownloader.h"

#include <algorithm>
#include <filesystem>

#include "framework/res/AssetBundleDownloaderCorebehaviour.h"
#include "framework/res/BundleManager.h"
#include "framework/res/BundleUris.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/BundleRequest.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace BundleKit {

namespace {
using Engine::BundleRequestOptions;
using Engine::Debug;

// The match is exact: 503 is tried again, 404 is not.
bool IsRetriedCode(int64_t code) {
    return std::ranges::find(AssetBundleDownloader::RETRY_ON_ERRORS, code) !=
           std::end(AssetBundleDownloader::RETRY_ON_ERRORS);
}

void StartOnComponent(Engine::Routine routine) {
    AssetBundleDownloaderCorebehaviour::Instance()->StartCoroutine(std::move(routine));
}
}  // namespace

std::shared_ptr<AssetBundleDownloader> AssetBundleDownloader::Create(std::string baseUri,
                                                                     std::string externalUri,
                                                                     RoutineStarter starter) {
    // Gate calls shared_from_this, which works only on an object owned by a shared_ptr; on an
    // instance built directly it would throw.
    return std::make_shared<AssetBundleDownloader>(std::move(baseUri), std::move(externalUri),
                                                   std::move(starter));
}

AssetBundleDownloader::AssetBundleDownloader(std::string baseUri, std::string externalUri,
                                             RoutineStarter starter)
    : baseUri(std::move(baseUri)),
      externalUri(std::move(externalUri)),
      m_Starter(starter ? std::move(starter) : RoutineStarter(StartOnComponent)) {}

void AssetBundleDownloader::Handle(AssetBundleDownloadCommand command) {
    Gate(Pending{std::move(command), 0});
}

std::shared_ptr<Engine::AssetBundle> AssetBundleDownloader::LoadNow(const std::string& bundleName) const {
    AssetBundleDownloadCommand command;
    command.BundleName = bundleName;
    const std::string uri = UriOf(command);
    const auto path = LocalPathOfUri(uri);
    if (!path) {
        Debug::LogError("Error downloading [" + uri + "]: [only local files can be read at once]");
        return nullptr;
    }
    auto bytes = Engine::ReadFileBytes(*path);
    if (!bytes) {
        Debug::LogError("Error downloading [" + uri + "]: [cannot read the file]");
        return nullptr;
    }
    auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(*bytes), uri);
    if (!bundle) {
        Debug::LogError("the file \"" + uri + "\" is not a loadable bundle");
    }
    return bundle;
}

void AssetBundleDownloader::Gate(Pending pending) {
    if (m_ActiveDownloads < MAX_SIMULTANEOUS_DOWNLOADS) {
        ++m_ActiveDownloads;
        m_Starter(Download(shared_from_this(), std::move(pending)));
        return;
    }
    m_DownloadQueue.push_back(std::move(pending));
}

void AssetBundleDownloader::FinishSlot() {
    // The decrement has to come first: from a full 4 the count drops to 3, so Gate starts the
    // popped load instead of putting it at the back of the queue.
    --m_ActiveDownloads;
    if (!m_DownloadQueue.empty()) {
        Pending next = std::move(m_DownloadQueue.front());
        m_DownloadQueue.pop_front();
        Gate(std::move(next));
    }
}

std::string AssetBundleDownloader::UriOf(const AssetBundleDownloadCommand& command) const {
    if (command.FullPath) {
        return command.BundleName;
    }
    const std::string patched = externalUri + command.BundleName;
    if (const auto path = LocalPathOfUri(patched)) {
        std::error_code error;
        // The error_code overload answers false instead of throwing when the path cannot be
        // examined. The lookup is repeated for each attempt, so a retry picks up a patched copy
        // that arrived during the wait.
        if (std::filesystem::is_regular_file(*path, error)) {
            return patched;
        }
    }
    return baseUri + command.BundleName;
}

Engine::Routine AssetBundleDownloader::RetryLater(std::shared_ptr<AssetBundleDownloader> self,
                                                  Pending pending) {
    // The slot is freed without starting a queued load: the retry takes a slot again through the gate.
    self->FreeSlot();
    co_await Engine::WaitForSeconds{RETRY_WAIT_PERIOD};
    ++pending.retryCount;
    self->Gate(std::move(pending));
}

// The handler is passed as a shared_ptr by value and lives in the coroutine frame, so it outlasts
// the suspensions even if its owner lets go of it.
Engine::Routine AssetBundleDownloader::Download(std::shared_ptr<AssetBundleDownloader> self,
                                                Pending pending) {
    const AssetBundleDownloadCommand& command = pending.command;
    BundleRequestOptions options;
    options.uri = self->UriOf(command);
    options.cacheName = command.BundleName;
    options.version = command.Version;
    options.hash = command.Hash;
    // A valid hash wins over a version: version 5 without a hash caches by version, version 5 with
    // a hash caches by hash, and version 0 without a hash is not cached at all.
    if (self->m_CachingDisabled || (command.Version == 0 && !command.Hash.isValid())) {
        options.cacheMode = BundleRequestOptions::CacheMode::None;
    } else if (!command.Hash.isValid()) {
        options.cacheMode = BundleRequestOptions::CacheMode::ByVersion;
    } else {
        options.cacheMode = BundleRequestOptions::CacheMode::ByHash;
    }
    if (BundleManager::debugLoggingEnabled) {
        switch (options.cacheMode) {
            case BundleRequestOptions::CacheMode::None:
                Debug::Log("Requesting bundle [" + options.uri + "]");
                break;
            case BundleRequestOptions::CacheMode::ByVersion:
                Debug::Log(
                    "Requesting bundle [" + options.uri + "] version [" + std::to_string(options.version) +
                    "], cached: " +
                    (Engine::BundleCache::IsVersionCached(options.cacheName, options.version) ? "yes" : "no"));
                break;
            case BundleRequestOptions::CacheMode::ByHash:
                Debug::Log("Requesting bundle [" + options.uri + "] hash [" + options.hash.ToString() +
                           "], cached: " +
                           (Engine::BundleCache::IsHashCached(options.cacheName, options.hash) ? "yes" : "no"));
                break;
        }
    }
    // Kept because options is moved into Send, while the messages below still need the URI.
    const std::string uri = options.uri;
    auto request = Engine::BundleRequest::Send(std::move(options));
    co_await request;

    // The count starts at 0 and is tested before RetryLater raises it, so 0, 1 and 2 retry and 3
    // does not: a load makes at most four attempts when the server keeps answering 503.
    if (request->isHttpError() && IsRetriedCode(request->responseCode()) &&
        pending.retryCount < MAX_RETRY_COUNT) {
        Debug::LogWarning("Retrying [" + uri + "] in [1] seconds...");
        request.reset();
        co_await RetryLater(self, std::move(pending));
        co_return;
    }

    std::shared_ptr<Engine::AssetBundle> bundle;
    if (request->isNetworkError()) {
        Debug::LogError("Error downloading [" + uri + "]: [" + request->error() + "]");
    } else {
        std::string takeError;
        bundle = request->TakeBundle(takeError);
        if (!bundle) {
            Debug::LogError(takeError);
            Debug::LogError(uri);
        }
        if (!bundle && !request->isHttpError() && request->error().empty()) {
            if (self->m_CachingDisabled) {
                Debug::LogWarning(
                    "There was no error downloading [" + uri +
                    "] but the bundle is null.  Caching has already been disabled, not sure there's "
                    "anything else that can be done.  Returning...");
            } else {
                Debug::LogWarning(
                    "There was no error downloading [" + uri +
                    "] but the bundle is null.  Assuming there's something wrong with the cache "
                    "folder, retrying with cache disabled now and for future requests...");
                // Set before the retry so that the next attempt uses CacheMode::None; if that also
                // yields null, the branch above ends the load, so this cannot loop.
                self->m_CachingDisabled = true;
                request.reset();
                co_await RetryLater(self, std::move(pending));
                co_return;
            }
        }
    }
    request.reset();
    if (command.OnComplete) {
        // The slot is still held here, so a command issued from the callback while four loads are
        // active joins the queue, and FinishSlot then starts the oldest one.
        command.OnComplete(bundle);
    }
    self->FinishSlot();
}

}  // namespace BundleKit
