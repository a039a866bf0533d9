/*
 * Runs web requests and bundle requests against a small HTTP server inside the test process, so
 * status codes, stalls, ranges and body sizes are under the test's control. Each server test
 * starts a Loopback, registers a handler for a path, sends a request to that path and polls until
 * it is done before reading any result. Handlers run on the server's side while the test thread
 * polls, so what they share with the test is read once the request has ended. The bundle test also
 * has to run the runtime's frames while it waits.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/Runtime.h"
#include "platform/web/WebBundleRequest.h"
#include "platform/web/WebRequest.h"
#include "support/TempDir.h"

using Engine::WebRequest;
using Engine::WebRequestOptions;

namespace {
/// A loopback server on a free port, running on its own thread for the test's life.
class Loopback {
public:
    // Binds before the thread starts, so the port is known to Url() at once, and returns only when
    // the server is running. Handlers are added after that, so a test must register a path before
    // requesting it.
    Loopback() {
        m_Server.set_keep_alive_max_count(
            1);  // one request per connection: stop() never waits on an idle one
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Stopping makes the listening call return, which lets the join finish. The join is needed
    // because destroying a thread that is still joinable ends the program.
    ~Loopback() {
        m_Server.stop();
        m_Thread.join();
    }
    httplib::Server& server() { return m_Server; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

/// Polls the way a frame loop does, never blocking on the transfer itself.
void WaitDone(const WebRequest& request) {
    // Gives up after 1000 polls of 10 ms, about ten seconds, so a transfer that never ends fails
    // the test instead of hanging it.
    for (int frame = 0; frame < 1000 && !request.isDone(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(request.isDone());
}

// Repeats a to z, so index 26 is 'a' again. The cut points used below, 7000 and 1000, are not
// multiples of 26, so a lost or repeated piece would shift the letters that follow.
std::string Bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t index = 0; index < count; ++index) {
        bytes[index] = static_cast<char>('a' + index % 26);
    }
    return bytes;
}
}  // namespace

TEST(WebRequest, ChunkedBodyArrivesWhole) {
    Loopback loopback;
    const std::string body = Bytes(100000);
    loopback.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& response) {
        // Called again with a growing offset until done() is signalled. 100000 bytes make 14
        // pieces of 7000 and one of 2000, and the chunked form declares no total length in
        // advance.
        response.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            sink.write(body.data() + offset, std::min<size_t>(7000, body.size() - offset));
            return true;
        });
    });
    auto request = WebRequest::Get(loopback.Url("/chunked"));
    WaitDone(*request);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->text(), body);
    EXPECT_EQ(request->downloadedBytes(), 100000);
}

TEST(WebRequest, StatusesAboveFourHundredAreFailuresWithoutTransferError) {
    Loopback loopback;
    loopback.server().Get(
        "/none", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    auto request = WebRequest::Get(loopback.Url("/none"));
    WaitDone(*request);
    EXPECT_EQ(request->responseCode(), 404);
    // The exchange itself worked, so there is no error text; failed() has to take the status into
    // account as well.
    EXPECT_TRUE(request->error().empty());
    EXPECT_TRUE(request->failed());
}

TEST(WebRequest, TimeOutEndsAStalledTransfer) {
    Loopback loopback;
    loopback.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.set_content("late", "text/plain");
    });
    WebRequestOptions options;
    options.url = loopback.Url("/slow");
    // The handler stays silent for 1500 ms, so the request must end by this limit, with an error
    // and without the late text.
    options.timeoutMs = 200;
    auto request = WebRequest::Send(options);
    WaitDone(*request);
    EXPECT_FALSE(request->error().empty());
    EXPECT_TRUE(request->text().empty());
}

TEST(WebRequest, StallLimitEndsABodyThatStopsButNotOneThatKeepsComing) {
    Loopback loopback;
    // Set by the test and read by the handler on another thread, hence atomic. It lets the stalled
    // handler leave early instead of sitting out its whole wait.
    std::atomic<bool> done{false};
    // Half the body, then nothing for longer than the limit.
    loopback.server().Get("/stops", [&done](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(10, "text/plain",
                                      [&done](size_t offset, size_t, httplib::DataSink& sink) {
                                          // Sends 5 of the 10 declared bytes, and the next call
                                          // goes quiet for up to 400 * 10 ms = 4 s. Returning
                                          // false then gives the response up.
                                          if (offset == 0) {
                                              sink.write("12345", 5);
                                              return true;
                                          }
                                          for (int wait = 0; wait < 400 && !done; ++wait)
                                              std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                          return false;
                                      });
    });
    // A slow body whose bytes keep coming is no stall, though it takes longer than the limit.
    loopback.server().Get("/trickles", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(6, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            // Six bytes at 400 ms each take about 2400 ms in all, more than the 1000 ms limit, but
            // no single gap reaches it.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            static constexpr char kBody[] = "abcdef";
            sink.write(&kBody[offset], 1);
            return true;
        });
    });
    WebRequestOptions stops;
    stops.url = loopback.Url("/stops");
    stops.stallTimeoutMs = 1000;
    WebRequestOptions trickles = stops;
    trickles.url = loopback.Url("/trickles");
    const auto began = std::chrono::steady_clock::now();
    // Both transfers run side by side, so the slow one has to survive while the other is being
    // ended.
    auto stalled = WebRequest::Send(stops);
    auto slow = WebRequest::Send(trickles);
    WaitDone(*stalled);
    done = true;
    EXPECT_TRUE(stalled->failed());
    EXPECT_NE(stalled->error().find("no byte received for 1000 ms"), std::string::npos) << stalled->error();
    // The server would give up by itself only after 4 s, so finishing within 3.5 s shows that the
    // client's limit ended the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(3500));
    WaitDone(*slow);
    EXPECT_FALSE(slow->failed()) << slow->error();
    EXPECT_EQ(slow->text(), "abcdef");
}

TEST(WebRequest, DeclaredLengthAboveTheLimitIsRefused) {
    Loopback loopback;
    loopback.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Bytes(5000), "application/octet-stream");
    });
    TestSupport::TempDir folder;
    WebRequestOptions options;
    options.url = loopback.Url("/big");
    options.downloadPath = (folder.Path() / "big").string();
    // The response declares 5000 bytes, 1000 over this limit. The file check sets an upper bound
    // only, so it does not matter how much was written before the refusal.
    options.maxBytes = 4000;
    auto request = WebRequest::Send(options);
    WaitDone(*request);
    EXPECT_EQ(request->error(), "body longer than expected");
    EXPECT_LE(TestSupport::ReadFile(folder.Path() / "big").size(), 4000u);
}

TEST(WebRequest, RangeResumeAppendsTheRest) {
    Loopback loopback;
    const std::string whole = Bytes(3000);
    std::string askedRange;
    loopback.server().Get("/file", [&](const httplib::Request& request, httplib::Response& response) {
        askedRange = request.get_header_value("Range");
        response.set_content(whole, "application/octet-stream");  // the server cuts the range itself
    });
    TestSupport::TempDir folder;
    // The first 1000 bytes are already on disk. The request asks for the rest from offset 1000 and
    // must append the 2000 bytes it gets: truncating the file would leave 2000, and fetching
    // everything would leave 4000.
    const auto path = folder.Write("file", whole.substr(0, 1000));
    WebRequestOptions options;
    options.url = loopback.Url("/file");
    options.downloadPath = path.string();
    options.rangeFrom = 1000;
    auto request = WebRequest::Send(options);
    WaitDone(*request);
    EXPECT_EQ(askedRange, "bytes=1000-");
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(TestSupport::ReadFile(path), whole);
}

TEST(WebRequest, FileAddressesAreRead) {
    TestSupport::TempDir folder;
    const auto path = folder.Write("packaged.txt", "inside");
    auto request = WebRequest::Get("file://" + path.string());
    WaitDone(*request);
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->text(), "inside");
}

TEST(WebRequest, UnsupportedSchemesAreRefused) {
    auto request = WebRequest::Get("ftp://127.0.0.1/x");
    // A refused scheme is reported like any other ending: the request still becomes done and
    // carries an error, so callers need no separate path.
    WaitDone(*request);
    EXPECT_FALSE(request->error().empty());
}

TEST(WebBundleRequest, WebAddressesAreFetchedAndCachedByVersion) {
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    Loopback loopback;
    const std::string bytes =
        Engine::WriteBundle("ui/a.jpg", {{Engine::BundleEntryKind::Text, "a", "over the web"}});
    // Counts how often the server was really asked, which is how a cache hit becomes visible.
    int served = 0;
    loopback.server().Get("/ui/a.jpg", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content(bytes, "application/octet-stream");
    });
    loopback.server().Get(
        "/missing.jpg", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    // Sends a cached bundle request and runs frames until it is done, at most 500 of them. The
    // cache name comes from the path and the version is fixed at 3, so a second call with the same
    // path asks for the same cached item.
    auto fetch = [&](const std::string& path) {
        Engine::BundleRequestOptions options;
        options.uri = loopback.Url(path);
        options.cacheName = path;
        options.cacheMode = Engine::BundleRequestOptions::CacheMode::ByVersion;
        options.version = 3;
        auto request = Engine::BundleRequest::Send(options);
        for (int frame = 0; frame < 500 && !request->isDone(); ++frame) {
            runtime.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(request->isDone());
        return request;
    };
    for (int round = 0; round < 2; ++round) {
        auto request = fetch("/ui/a.jpg");
        std::string error;
        auto bundle = request->TakeBundle(error);
        ASSERT_NE(bundle, nullptr) << error;
        EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("a")->text(), "over the web");
        bundle->Unload(true);
    }
    EXPECT_EQ(served, 1);  // the second request came from the cache
    // A 404 is an answer from a server and counts as an HTTP error with its code. The refused
    // connection further down has no answer and counts as a network error.
    auto missing = fetch("/missing.jpg");
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_EQ(missing->responseCode(), 404);
    Engine::BundleRequestOptions refused;
    refused.uri = "http://127.0.0.1:1/a.jpg";  // nothing listens on port 1
    auto unreachable = Engine::BundleRequest::Send(refused);
    for (int frame = 0; frame < 500 && !unreachable->isDone(); ++frame) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(unreachable->isNetworkError());
    // Removes what the two rounds stored, while the runtime is still up.
    Engine::BundleCache::ClearCache();
    runtime.Shutdown();
}
