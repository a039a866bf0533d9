#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/BundleRequest.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "support/TempDir.h"

namespace EngineTest {
namespace {

using Engine::AssetBundle;
using Engine::BundleCache;
using Engine::BundleRequest;
using Engine::BundleRequestOptions;
using CacheMode = Engine::BundleRequestOptions::CacheMode;

BundleRequestOptions Options(std::string uri, std::string cacheName, CacheMode mode = CacheMode::None,
                       uint32_t version = 0) {
    BundleRequestOptions options;
    options.uri = std::move(uri);
    options.cacheName = std::move(cacheName);
    options.cacheMode = mode;
    options.version = version;
    return options;
}

/// A transport standing in for the web: reads the file, and its answers may be cached.
class RemoteStandIn final : public BundleRequest {
public:
    using BundleRequest::BundleRequest;

protected:
    // Finishes in a single step either way. A file that cannot be read is reported like an
    // unreachable host, so deleting the file plays the part of losing the connection.
    void Step() override {
        if (auto bytes = Engine::ReadFileBytes(options().uri)) {
            Succeed(std::move(*bytes));
        } else {
            FailNetwork("unreachable");
        }
    }
};

class BundleRequestTest : public EngineFixture {
protected:
    // The static state is reset before the base fixture is torn down; a transport left installed
    // would serve the requests of later tests.
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        BundleCache::ClearCache();
        BundleRequest::SetTransport(nullptr);
        EngineFixture::TearDown();
    }
    // One frame must be enough to finish a request, successful or not. The expectation here
    // catches a request that is still pending before a caller looks at its result.
    std::shared_ptr<BundleRequest> Fetch(BundleRequestOptions options) {
        auto request = BundleRequest::Send(std::move(options));
        runtime.Frame();
        EXPECT_TRUE(request->isDone());
        return request;
    }
    // The file is a real bundle with one text entry named "a", whatever its extension says. Tests
    // vary the text to tell which bytes they got back.
    std::string WriteSample(const std::string& text = "hello") {
        return folder
            .Write("ui/a.jpg", Engine::WriteBundle("ui/a.jpg", {{Engine::BundleEntryKind::Text, "a", text}}))
            .string();
    }
    TestSupport::TempDir folder;
};

TEST_F(BundleRequestTest, LocalFilesAreReadByPathOrFileUri) {
    const std::string path = WriteSample();
    for (const std::string& uri : {path, "file://" + path}) {
        auto request = Fetch(Options(uri, "ui/a.jpg"));
        EXPECT_FALSE(request->isNetworkError());
        EXPECT_EQ(request->responseCode(), 200);
        std::string error;
        auto bundle = request->TakeBundle(error);
        ASSERT_NE(bundle, nullptr) << error;
        EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("a")->text(), "hello");
        EXPECT_EQ(request->TakeBundle(error), nullptr);  // the bytes were handed over
        bundle->Unload(true);
    }
}

TEST_F(BundleRequestTest, WhatCannotBeReadIsANetworkError) {
    for (const std::string& uri :
         {(folder.Path() / "none.jpg").string(), std::string("jar:file:///app.apk!/assets/a.jpg")}) {
        auto request = Fetch(Options(uri, "a.jpg"));
        EXPECT_TRUE(request->isNetworkError()) << uri;
        EXPECT_FALSE(request->error().empty());
        std::string error;
        EXPECT_EQ(request->TakeBundle(error), nullptr);
    }
}

TEST_F(BundleRequestTest, ACachedVersionIsServedWithoutFetchingAgain) {
    BundleRequest::SetTransport(
        [](const BundleRequestOptions& options) { return std::make_shared<RemoteStandIn>(options); });
    const std::string path = WriteSample("v3");
    std::string error;
    auto first = Fetch(Options(path, "ui/a.jpg", CacheMode::ByVersion, 3));
    first->TakeBundle(error)->Unload(true);
    EXPECT_TRUE(BundleCache::IsVersionCached("ui/a.jpg", 3));
    // With the file gone, the second request can succeed only from the cache. Asking for version 4
    // further down misses the cache, goes to the transport and fails, which shows that the version
    // is part of the key.
    std::filesystem::remove(path);
    auto cached = Fetch(Options(path, "ui/a.jpg", CacheMode::ByVersion, 3));
    auto bundle = cached->TakeBundle(error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("a")->text(), "v3");
    EXPECT_TRUE(Fetch(Options(path, "ui/a.jpg", CacheMode::ByVersion, 4))->isNetworkError());

    BundleCache::StoreHash("ui/a.jpg", Engine::Hash128::Compute("x"), "bytes");
    BundleCache::StoreVersion("ui/a.jpg", 2, "old");
    // Three entries share the name by now: version 3 from the fetch, one stored by hash and
    // version 2. Clearing the others has to remove the hash entry as well as the older version,
    // leaving one.
    BundleCache::ClearOtherCachedVersions("ui/a.jpg", 3);
    EXPECT_EQ(BundleCache::EntryCount(), 1u);
    EXPECT_TRUE(BundleCache::IsVersionCached("ui/a.jpg", 3));
}

TEST_F(BundleRequestTest, LocalReadsAreNotCached) {
    const std::string path = WriteSample();
    std::string error;
    // Caching by version is requested, yet nothing is stored, because the default transport read
    // the file locally.
    Fetch(Options(path, "ui/a.jpg", CacheMode::ByVersion, 1))->TakeBundle(error)->Unload(true);
    EXPECT_EQ(BundleCache::EntryCount(), 0u);
}

TEST_F(BundleRequestTest, BytesThatAreNoBundleAreNotCached) {
    BundleRequest::SetTransport(
        [](const BundleRequestOptions& options) { return std::make_shared<RemoteStandIn>(options); });
    const std::string path = folder.Write("bad.jpg", "not a bundle").string();
    Engine::LogCapture log;
    // The transport itself succeeds here and its answers may be cached, so it is the content that
    // keeps these bytes out of the cache.
    auto request = Fetch(Options(path, "bad.jpg", CacheMode::ByVersion, 1));
    std::string error;
    EXPECT_EQ(request->TakeBundle(error), nullptr);
    EXPECT_NE(error.find("is not a loadable bundle"), std::string::npos);
    EXPECT_FALSE(BundleCache::IsVersionCached("bad.jpg", 1));
}

TEST_F(BundleRequestTest, OneTextEntryIsReadWithoutLoadingTheBundle) {
    const std::string path = WriteSample("text");
    // The bundle stays loaded during the read below, which shows that reading one entry from the
    // file does not conflict with a loaded copy. TearDown unloads it.
    auto loaded = AssetBundle::LoadFromFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(AssetBundle::ReadTextEntryFromFile(path, "a"), "text");
    Engine::LogCapture log;
    EXPECT_EQ(AssetBundle::ReadTextEntryFromFile(path, "b"), std::nullopt);
    EXPECT_EQ(AssetBundle::ReadTextEntryFromFile(folder.Write("c.jpg", "xx").string(), "c"), std::nullopt);
    EXPECT_EQ(AssetBundle::ReadTextEntryFromFile((folder.Path() / "none.jpg").string(), "x"), std::nullopt);
    // One error for each failure: an entry that does not exist, a file that is no bundle, and a
    // missing file. The capture starts after the successful read, so it counts just these.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 3u);
}

}  // namespace
}  // namespace EngineTest
