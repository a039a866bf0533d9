/*
 * Performs GET transfers on a single worker thread through one libcurl multi handle. Send queues a
 * request under a mutex and wakes the worker, whose loop opens the target file if there is one,
 * adds an easy handle and drives the running transfers together. Callbacks store the body and
 * enforce the size limit, the stall limit and aborts. When a transfer ends, its status and error
 * are written first and the done flag last, so a caller may read the results only after seeing
 * that flag; the byte counter is atomic and can be polled earlier.
 */
#include "platform/web/WebRequest.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

namespace {
/// One transfer on the worker: the request and what only the worker touches.
struct Transfer {
    // Shared ownership keeps the request alive until its transfer ends, even when the caller drops
    // its own pointer.
    std::shared_ptr<WebRequest> request;
    std::FILE* file = nullptr;
    CURL* easy = nullptr;
    // Like `stalled`, set by a callback because libcurl itself reports just a general write or
    // abort error; Complete turns the flag into a specific message.
    bool overLimit = false;
    bool wroteAny = false;
    bool stalled = false;
    /// When the last body byte arrived (the start until the first).
    std::chrono::steady_clock::time_point lastByteAt;
    std::string range;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};
}  // namespace

/// The worker thread and its multi handle. Made on the first request; the library is initialised on the
/// calling thread before the worker exists, and the worker is joined at process exit.
class WebTransfers {
public:
    static WebTransfers& Instance() {
        static WebTransfers transfers;
        return transfers;
    }

    void Add(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(m_Mutex);
            m_Pending.push_back(std::move(request));
        }
        // Must follow the push, so that the woken worker finds the request. A wake-up sent while
        // the worker is not polling is kept by libcurl and ends its next poll at once.
        curl_multi_wakeup(m_Multi);
    }

private:
    WebTransfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Multi = curl_multi_init();
        // Started in the constructor's body, when the multi handle exists and the members declared
        // after the thread, such as the mutex and the stop flag, are initialised.
        m_Worker = std::thread([this] { Run(); });
    }
    ~WebTransfers() {
        m_Stop.store(true);
        curl_multi_wakeup(m_Multi);
        // The worker uses the multi handle until it returns, and removes the remaining easy
        // handles on its way out, so the join has to come before the cleanup.
        m_Worker.join();
        curl_multi_cleanup(m_Multi);
        curl_global_cleanup();
    }

    // Receives a piece of the body on the worker. Returning a count other than the one offered
    // makes libcurl end the transfer with a write error, which is how the refusals below work.
    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        WebRequest& request = *transfer->request;
        const int64_t received = request.m_Received.load(std::memory_order_relaxed);
        const int64_t limit = request.m_Options.maxBytes;
        // Tested before anything is stored, so the kept body never passes the limit: with a limit
        // of 100 and 90 received, 10 more bytes are accepted and 11 are refused. A negative limit
        // turns the test off.
        if (limit >= 0 && received + static_cast<int64_t>(bytes) > limit) {
            transfer->overLimit = true;
            return 0;
        }
        if (transfer->file) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 400) {
                return bytes;  // an error page never lands in the file being downloaded
            }
            // A server that ignores the range sends the whole file: start the file again. It is open for
            // appending, so every write lands at the (new) end.
            const bool restart = !transfer->wroteAny && request.m_Options.rangeFrom > 0 && status == 200;
            // Possible only before the first write, while the stream has nothing buffered. With
            // 500 bytes on disk and a 200 answer to a request from byte 500, the file is cut to 0
            // and refilled from the start.
            if (restart && ftruncate(fileno(transfer->file), 0) != 0) {
                return 0;
            }
        }
        transfer->wroteAny = true;
        transfer->lastByteAt = std::chrono::steady_clock::now();
        if (transfer->file) {
            if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
                return 0;
            }
        } else {
            request.m_Body.append(data, bytes);
        }
        // A plain load and store are enough because the worker alone writes the counter; other
        // threads just read it.
        request.m_Received.store(received + static_cast<int64_t>(bytes), std::memory_order_relaxed);
        return bytes;
    }

    /// Called at least about once a second while a transfer runs, also while nothing arrives.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        const int64_t stallLimit = transfer->request->m_Options.stallTimeoutMs;
        // A non-zero return aborts the transfer. With a limit of 5000, a gap of 5001 ms since the
        // last stored byte ends it, while a limit of 0 leaves stalls unchecked.
        if (stallLimit > 0 &&
            std::chrono::steady_clock::now() - transfer->lastByteAt > std::chrono::milliseconds(stallLimit)) {
            transfer->stalled = true;
            return 1;
        }
        return transfer->request->m_AbortRequested.load(std::memory_order_relaxed) ? 1 : 0;
    }

    void Start(std::shared_ptr<WebRequest> request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        const WebRequestOptions& options = transfer->request->m_Options;
        if (!options.downloadPath.empty()) {
            transfer->file = std::fopen(options.downloadPath.c_str(), options.rangeFrom > 0 ? "ab" : "wb");
            if (!transfer->file) {
                // Ends the request before it has a handle: it never enters the running map, and
                // its status stays 0.
                Finish(*transfer, "cannot open " + options.downloadPath);
                return;
            }
        }
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
        // Keeps libcurl from using signals for time-outs, which is required in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // Narrower than the list for the first address: a redirect may not lead to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnWrite);
        // The raw pointer stays valid when the owner is moved into the map below, since only the
        // unique_ptr moves and not the Transfer.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransfers::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        // The progress callback runs only with this switched off; without it neither stalls nor
        // aborts would be noticed.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (options.rangeFrom > 0) {
            // A plain range rather than a resume: a server that answers 200 with the whole file is accepted.
            transfer->range = std::to_string(options.rangeFrom) + "-";
            curl_easy_setopt(easy, CURLOPT_RANGE, transfer->range.c_str());
        }
        if (options.maxBytes >= 0) {
            // Refuses a body whose declared length is too long before it is read; OnWrite covers
            // bodies that declare none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        }
        if (options.timeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
        }
        if (options.stallTimeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.stallTimeoutMs));
        }
        // Set before the handle is added, because a default time point would count as a stall at
        // the first progress call.
        transfer->lastByteAt = std::chrono::steady_clock::now();
        curl_multi_add_handle(m_Multi, easy);
        m_Running.emplace(easy, std::move(transfer));
    }

    void Finish(Transfer& transfer, std::string error) {
        if (transfer.file) {
            std::fclose(transfer.file);
            transfer.file = nullptr;
        }
        WebRequest& request = *transfer.request;
        request.m_Error = std::move(error);
        // The release store pairs with the acquire load in isDone. It has to stay last, after the
        // file is closed and the error set, since the caller may read both as soon as it sees the
        // flag.
        request.m_Done.store(true, std::memory_order_release);
    }

    void Complete(CURL* easy, CURLcode code) {
        auto found = m_Running.find(easy);
        Transfer& transfer = *found->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.request->m_ResponseCode = status;
        std::string error;
        // The flags are tested ahead of the general code, which would otherwise hide the reason.
        // An HTTP status such as 404 is no transfer error here: the message stays empty and the
        // caller checks the status.
        if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            error = "body longer than expected";
        } else if (transfer.stalled) {
            error =
                "no byte received for " + std::to_string(transfer.request->m_Options.stallTimeoutMs) + " ms";
        } else if (code != CURLE_OK) {
            error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        curl_multi_remove_handle(m_Multi, easy);
        // The easy handle holds pointers into the Transfer, so it is freed before the erase
        // destroys that object.
        curl_easy_cleanup(easy);
        Finish(transfer, std::move(error));
        m_Running.erase(found);
    }

    void Run() {
        while (!m_Stop.load()) {
            std::deque<std::shared_ptr<WebRequest>> pending;
            {
                std::lock_guard lock(m_Mutex);
                // Swapping empties the queue in one short lock, so opening files in Start does not
                // hold up a thread that is adding a request.
                pending.swap(m_Pending);
            }
            for (auto& request : pending) {
                Start(std::move(request));
            }
            int running = 0;
            curl_multi_perform(m_Multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    Complete(message->easy_handle, message->data.result);
                }
            }
            // Sleeps until there is socket activity, a wake-up or 100 ms have passed, which keeps
            // the loop from spinning.
            curl_multi_poll(m_Multi, nullptr, 0, 100, nullptr);
        }
        for (auto& [easy, transfer] : m_Running) {
            curl_multi_remove_handle(m_Multi, easy);
            curl_easy_cleanup(easy);
            Finish(*transfer, "shut down");
        }
        m_Running.clear();
    }

    CURLM* m_Multi = nullptr;
    std::thread m_Worker;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;  // guards m_Pending, the one hand-off between the main thread and the worker
    std::deque<std::shared_ptr<WebRequest>> m_Pending;
    std::map<CURL*, std::unique_ptr<Transfer>> m_Running;  // worker only
};

std::shared_ptr<WebRequest> WebRequest::Send(WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(std::move(options));
    WebTransfers::Instance().Add(request);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    WebRequestOptions options;
    options.url = std::move(url);
    return Send(std::move(options));
}

}  // namespace Engine
