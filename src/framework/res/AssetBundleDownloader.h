#pragma once
/// The download handler of one bundle tree: reads a bundle through a bundle request, from the patched copy
/// in the persistent folder when there is one and the packaged copy otherwise, retries answers worth
/// retrying, and runs at most four loads at once (the rest wait in arrival order).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "framework/res/BundleCommands.h"
#include "platform/core/Routine.h"

namespace BundleKit {

class AssetBundleDownloader final : public ICommandHandler,
                                    public std::enable_shared_from_this<AssetBundleDownloader> {
public:
    /// Starts a frame-stepped routine (by default on the downloader component).
    using RoutineStarter = std::function<void(Engine::Routine)>;

    static constexpr int32_t MAX_SIMULTANEOUS_DOWNLOADS = 4;
    static constexpr int32_t MAX_RETRY_COUNT = 3;
    static constexpr double RETRY_WAIT_PERIOD = 1.0;
    static constexpr int64_t RETRY_ON_ERRORS[] = {503};

    /// `baseUri` and `externalUri`: the packaged and the persistent folder URIs of the tree, ending in "/".
    static std::shared_ptr<AssetBundleDownloader> Create(std::string baseUri, std::string externalUri,
                                                         RoutineStarter starter = {});

    /// Queues the command behind the concurrency gate.
    void Handle(AssetBundleDownloadCommand command) override;
    /// Reads a bundle of the tree at once, outside the gate, for readers that cannot wait a frame: the
    /// patched copy when there is one, else the packaged one. Only local files can be read so; anything
    /// else, or a file that is not a bundle, is logged and gives null.
    std::shared_ptr<Engine::AssetBundle> LoadNow(const std::string& bundleName) const;

    int32_t activeDownloads() const { return m_ActiveDownloads; }
    size_t queuedDownloads() const { return m_DownloadQueue.size(); }
    /// Once true every later request of this handler bypasses the bundle cache.
    bool cachingDisabled() const { return m_CachingDisabled; }

    AssetBundleDownloader(std::string baseUri, std::string externalUri, RoutineStarter starter);

private:
    struct Pending {
        AssetBundleDownloadCommand command;
        int32_t retryCount = 0;
    };

    /// Starts the load now when a slot is free, else queues it.
    void Gate(Pending pending);
    /// The URI of a command: the full path, else the patched copy when it exists, else the packaged one.
    std::string UriOf(const AssetBundleDownloadCommand& command) const;
    /// Frees a slot after an attempt that retries: the next queued load is not started by it.
    void FreeSlot() { --m_ActiveDownloads; }
    /// Frees a slot after a finished load and starts the oldest queued one.
    void FinishSlot();
    /// Frees the slot, waits the retry period and passes the load through the gate again.
    static Engine::Routine RetryLater(std::shared_ptr<AssetBundleDownloader> self, Pending pending);
    static Engine::Routine Download(std::shared_ptr<AssetBundleDownloader> self, Pending pending);

    std::string baseUri;
    std::string externalUri;
    RoutineStarter m_Starter;
    int32_t m_ActiveDownloads = 0;
    std::deque<Pending> m_DownloadQueue;
    bool m_CachingDisabled = false;
};

}  // namespace BundleKit
