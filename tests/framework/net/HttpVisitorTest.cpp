/*
 * Runs the HTTP clients against a real web server on loopback, which answers from its own thread
 * while the test thread steps the engine's frames. HttpVisitor and the request manager make
 * progress only as frames run, so their tests alternate a frame with a short sleep until a
 * callback arrives. The resumable download blocks instead and needs no frames. The clock is
 * manual, which lets a timeout of five seconds pass in far less real time.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/net/DownLoadFile.h"
#include "framework/net/EngineWebReqManager.h"
#include "framework/net/HttpVisitor.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace {
// The image contains zero bytes, so it can't be handled as a C string. The route that serves it
// takes the length from sizeof, less one for the terminator.
constexpr char OnePixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87"
    "\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Starts the server before any request is made and stops it after the runtime. The routes cover
// plain text, an image, a bundle, a resumable file, an empty reply and one that stalls until it is
// released.
class HttpVisitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With one request per connection the server closes each connection after its reply, so no
        // idle one is left to hold up the stop in TearDown.
        server.set_keep_alive_max_count(1);
        server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("答案 42", "text/plain");
        });
        server.Get("/dot.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(OnePixelPng, sizeof OnePixelPng - 1), "image/png");
        });
        server.Get("/ui/a.jpg", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                Engine::WriteBundle("ui/a.jpg", {{Engine::BundleEntryKind::Text, "a", "bundled"}}),
                "application/octet-stream");
        });
        server.Get("/download/(.*)", [](const httplib::Request& request, httplib::Response& response) {
            // The match is on the decoded name with its space, so a client has to percent-encode
            // the name in the URL to get the file. The handler supplies the full 3000 bytes, and
            // httplib cuts them down when the request asks for a range.
            if (request.matches[1] != "big file.bin") {
                response.status = 404;
                return;
            }
            response.set_content(std::string(1000, 'a') + std::string(2000, 'b'), "application/octet-stream");
        });
        server.Get("/empty",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // The handler occupies a server thread until TearDown sets the flag. The client
            // therefore gets neither an answer nor a closed connection, which leaves its own time
            // limit as the only way out.
            while (!released) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            response.set_content("late", "text/plain");
        });
        // Binding comes first so that the port is known before the thread starts. The wait below
        // keeps a request, or an early stop, from arriving before the server is running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        visitor = Engine::GameObject::Create("Http")->AddComponent<ZEL::HttpVisitor>();
    }
    void TearDown() override {
        // The stalled handler must be let go before the server stops, since its thread would
        // otherwise never end and the join would hang.
        released = true;
        runtime.Shutdown();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    /// Starts a request and runs frames until it has called back; the calls are counted.
    std::shared_ptr<ZEL::HttpVisitor::HttpModel> Visit(const std::string& path, int maxFrames = 600) {
        auto model = std::make_shared<ZEL::HttpVisitor::HttpModel>();
        model->m_Url = Url(path);
        // The callback captures the fixture and counts its calls, so a test can tell one call from
        // two. Since the loop below ends as soon as calls is not 0, Visit suits one request per
        // test.
        model->m_CallBack = [this](ZEL::HttpVisitor::HttpModel&) { ++calls; };
        visitor->Visitor(model);
        for (int frame = 0; frame < maxFrames && calls == 0; ++frame) {
            runtime.Frame();
            // The sleep gives the server thread real time to answer. The engine's clock doesn't
            // see it, as it moves by 1/60 s per frame whatever the real time is.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The extra frames would expose a second callback and give the visitor time to drop its
        // finished worker.
        for (int frame = 0; frame < 5; ++frame) {
            runtime.Frame();
        }
        return model;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Written by the test thread and polled by a server thread, hence atomic.
    std::atomic<bool> released{false};
    ZEL::HttpVisitor* visitor = nullptr;
    int calls = 0;
};
}  // namespace

TEST_F(HttpVisitorTest, BodyArrivesAsText) {
    auto model = Visit("/text");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model->m_Content, "答案 42");
    EXPECT_TRUE(model->m_Error.empty());
    EXPECT_TRUE(visitor->m_Workers.empty());
}

// 204 is a success in HTTP, yet the visitor reports it in m_Error by name. Callers can't take a
// filled m_Error to mean that the server failed.
TEST_F(HttpVisitorTest, OtherStatusesCallBackWithTheirName) {
    auto model = Visit("/empty");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model->m_Error, "NoContent");
    EXPECT_TRUE(model->m_Content.empty());
}

TEST_F(HttpVisitorTest, ARequestThatNeverAnswersTimesOutOnceAfterFiveSeconds) {
    // 1/60 s per frame: five seconds are 300 frames.
    auto model = Visit("/stall");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model->m_Error, "time out");
    // The limit falls at about frame 300, and Visit runs five more frames, which ends near 305 /
    // 60 = 5.08 s. The upper bound of 5.2 s is frame 312, so it leaves only a few frames to spare.
    EXPECT_GE(runtime.manualClock()->NowSeconds(), 5.0);
    EXPECT_LT(runtime.manualClock()->NowSeconds(), 5.2);
}

// The callback gets the request whatever its outcome, so callers have to look at the response code
// themselves. A 404 arrives through the same path as a success.
TEST_F(HttpVisitorTest, TheRequestManagerCallsBackOnFailureToo) {
    int done = 0;
    long status = 0;
    ZEL::EngineWebReqManager::GetInstance()->Get(Url("/missing"), [&](const Engine::WebRequest& request) {
        ++done;
        status = request.responseCode();
    });
    for (int frame = 0; frame < 600 && done == 0; ++frame) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(status, 404);
}

TEST_F(HttpVisitorTest, TexturesAreDecodedAndErrorsGiveNone) {
    std::vector<std::shared_ptr<Engine::Texture2D>> textures;
    auto* manager = ZEL::EngineWebReqManager::GetInstance();
    // The three cases are a valid image, a 404 and a 200 whose body is no image. The last two must
    // both call back with null, so a caller waiting on the callback is never left hanging.
    for (const char* path : {"/dot.png", "/missing.png", "/text"}) {
        manager->GetTexture(Url(path), [&](std::shared_ptr<Engine::Texture2D> texture) {
            textures.push_back(std::move(texture));
        });
    }
    for (int frame = 0; frame < 600 && textures.size() < 3; ++frame) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(textures.size(), 3u);
    // The requests run side by side and may finish in any order, so the test counts the textures
    // that were decoded and doesn't rely on positions.
    const auto decoded =
        std::ranges::count_if(textures, [](const auto& texture) { return texture != nullptr; });
    EXPECT_EQ(decoded, 1);
    for (const auto& texture : textures) {
        if (texture) {
            EXPECT_EQ(texture->width(), 1);
            EXPECT_EQ(texture->height(), 1);
        }
    }
}

TEST_F(HttpVisitorTest, BundlesAreLoadedAndErrorsGiveNone) {
    std::vector<std::shared_ptr<Engine::AssetBundle>> bundles;
    for (const char* path : {"/ui/a.jpg", "/missing.jpg"}) {
        ZEL::EngineWebReqManager::GetInstance()->GetAssetBundle(
            Url(path),
            [&](std::shared_ptr<Engine::AssetBundle> bundle) { bundles.push_back(std::move(bundle)); });
    }
    for (int frame = 0; frame < 600 && bundles.size() < 2; ++frame) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(bundles.size(), 2u);
    // Completion order isn't fixed here either, so the loaded bundle is searched for. The 404 must
    // still deliver its callback, with a null bundle.
    const auto loaded = std::ranges::find_if(bundles, [](const auto& bundle) { return bundle != nullptr; });
    ASSERT_NE(loaded, bundles.end());
    EXPECT_EQ((*loaded)->LoadAsset<Engine::TextAsset>("a")->text(), "bundled");
    EXPECT_EQ(std::ranges::count(bundles, nullptr), 1);
    // Unloads what this test loaded, assets included, so that no bundle stays behind for a later
    // test.
    Engine::AssetBundle::UnloadAllAssetBundles(true);
}

TEST_F(HttpVisitorTest, ResumableDownloadAsksOnlyForTheMissingBytes) {
    ZEL::DownLoadFile::SetDownloadSite(Url("/download/"));
    TestSupport::TempDir folder;
    // The local file already holds the first 1000 of the 3000 bytes, all of them 'a'. The download
    // must add just the 2000 'b' bytes: appending the whole body would give 4000 bytes and fail
    // the comparison.
    const auto local = folder.Write("big", std::string(1000, 'a'));
    ZEL::DownLoadFile download;
    EXPECT_TRUE(download.DeownloadFile(local.string(), "big file.bin"));
    EXPECT_EQ(TestSupport::ReadFile(local), std::string(1000, 'a') + std::string(2000, 'b'));
    EXPECT_FALSE(download.DeownloadFile((folder.Path() / "other").string(), "missing.bin"));
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "other"), "");  // the error page is not kept
    // A server error is reported by returning false, while a local file that can't be opened
    // throws. Callers have to handle both.
    EXPECT_THROW(download.DeownloadFile((folder.Path() / "no/such/folder/x").string(), "big file.bin"),
                 std::runtime_error);
    // The site is static and so shared by all downloads. The address of this test's server must
    // not outlive the test.
    ZEL::DownLoadFile::SetDownloadSite("");
}
