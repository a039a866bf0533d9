#pragma once
/// The engine's web requests: GET of an http, https or file address into memory or into a file. Transfers
/// run on one worker thread that owns every transfer handle; the main thread sends a request and polls it
/// once per frame, so nothing on the main thread ever waits for the network.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

struct WebRequestOptions {
    std::string url;
    std::string downloadPath;  ///< when set, the body goes into this file (replaced), not into memory
    int64_t rangeFrom = 0;     ///< above 0: ask for the bytes from here on, appended to `downloadPath`
    int64_t maxBytes = -1;     ///< 0 or more: refuse a declared or received body longer than this
    int64_t timeoutMs = 0;     ///< above 0: the whole transfer's limit
    int64_t stallTimeoutMs =
        0;  ///< above 0: fail when no body byte arrives for this long (from the start on)
};

class WebRequest {
public:
    /// Queues the request; it starts on the worker at once.
    static std::shared_ptr<WebRequest> Send(WebRequestOptions options);
    /// A plain GET into memory.
    static std::shared_ptr<WebRequest> Get(std::string url);

    const std::string& url() const { return m_Options.url; }
    /// True once the transfer has ended; the results below are valid from then on.
    bool isDone() const { return m_Done.load(std::memory_order_acquire); }
    /// Bytes of the body received so far (any thread may read it at any time).
    int64_t downloadedBytes() const { return m_Received.load(std::memory_order_relaxed); }
    /// The HTTP status, 0 for a file address or when no response came.
    long responseCode() const { return m_ResponseCode; }
    /// Empty unless the transfer itself failed (connection, certificate, time-out, refused length, write).
    const std::string& error() const { return m_Error; }
    /// A transfer failure or an HTTP status of 400 and above.
    bool failed() const { return !m_Error.empty() || m_ResponseCode >= 400; }
    /// The body, when it was not written to a file.
    const std::string& text() const { return m_Body; }
    /// Asks the worker to stop the transfer; it then ends with an error.
    void Abort() { m_AbortRequested.store(true, std::memory_order_relaxed); }

    explicit WebRequest(WebRequestOptions options) : m_Options(std::move(options)) {}

private:
    friend class WebTransfers;
    WebRequestOptions m_Options;
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_AbortRequested{false};
    std::atomic<int64_t> m_Received{0};
    // Written by the worker only, before m_Done is published.
    long m_ResponseCode = 0;
    std::string m_Error;
    std::string m_Body;
};

}  // namespace Engine
