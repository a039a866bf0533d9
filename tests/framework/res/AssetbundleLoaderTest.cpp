/*
 * Checks how the loader counts its users of a bundle, from request to release. LoadPrefabAsync
 * puts requests for one bundle into a batch and answers in a later frame, while LoadPrefab counts
 * its loads separately and may answer at once. Each successful load holds the bundle until its
 * handle goes to UnloadPrefab, so most tests end by checking that no bundle is left loaded. Ready
 * must come before normal loads, and the fixture's transport records the requested addresses and
 * can hold answers back.
 */
#include <gtest/gtest.h>

#include "BundleTreeFixture.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/BundleManager.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/prefs/PlayerPrefs.h"

namespace ResTest {
namespace {

using Engine::LogLevel;
using ZEL::AssetType;
using ZEL::ResData;

class AssetbundleLoaderTest : public BundleTreeFixture {
protected:
    void SetUp() override {
        BundleTreeFixture::SetUp();
        // Three assets in one bundle let the tests put several requests into one batch.
        AddBundle("char/avelyn.jpg", {Text("a", "A"), Text("b", "B"), Text("c", "C")});
        // The dependency on shared.jpg lets a test see that a release gives back the other bundle
        // too.
        AddBundle("effect/fire.jpg", {Template("fire", R"({"name": "Fire"})")}, {"shared.jpg"});
        AddBundle("shared.jpg", {Text("s", "S")});
    }

    /// The loader on "GameMain", initialised over the fixture's tree.
    AssetbundleLoader& Ready() {
        // The manifest is written here, so a test adds its own bundles before it calls Ready.
        WriteManifest();
        loader = Engine::GameObject::Create("GameMain")->AddComponent<AssetbundleLoader>();
        // The optional tells "not called yet" from "called with false".
        std::optional<bool> result;
        loader->Initialize("", "windows.jpg", [&](bool ok) { result = ok; });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result, true);
        // Drops the addresses asked for while initialising, so that tests see only their own
        // bundle requests.
        transport.uris.clear();
        return *loader;
    }

    /// An asynchronous load that records "<asset>=<text>" (or "<asset>:failed") into `got`.
    ABRequestPtr Async(const std::string& bundle, const std::string& asset) {
        // Returns the handle needed for the release, or null if the load is refused. The callback
        // keeps its own copy of the name because it runs after this function has returned.
        return loader->LoadPrefabAsync(
            AssetType::Any, bundle, asset,
            [this, asset](const ResData& data, const Variant&) { got.push_back(asset + Describe(data)); },
            {});
    }
    // Keeps the outcomes apart: ":failed" means that the bundle did not load, "=none" that it
    // loaded but has no such asset, and "=object" that the asset is not a text.
    static std::string Describe(const ResData& data) {
        if (data.m_Failed) {
            return ":failed";
        }
        auto text = std::dynamic_pointer_cast<Engine::TextAsset>(data.m_Obj);
        return text ? "=" + text->text() : (data.m_Obj ? "=object" : "=none");
    }

    AssetbundleLoader* loader = nullptr;
    std::vector<std::string> got;
};

TEST_F(AssetbundleLoaderTest, TheManifestVersionPreferenceStartsAtOneAndGrowsWithEachInitialisation) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("__bkm_manifest_version__"));
    Ready();
    // An unset preference counts as 1, so the first initialisation stores 2 and the second one
    // below 3.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__bkm_manifest_version__"), 2);
    auto* second = Engine::GameObject::Find("GameMain")->AddComponent<AssetbundleLoader>();
    std::optional<bool> result;
    second->Initialize("", "windows.jpg", [&](bool ok) { result = ok; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__bkm_manifest_version__"), 3);
    // The packaged folder is a plain path, while the persistent one carries a file scheme.
    EXPECT_EQ(second->Manager()->baseUri(),
              (std::vector<std::string>{PackagedFolder(), "file://" + PersistentFolder()}));
}

TEST_F(AssetbundleLoaderTest, ALoaderUsedBeforeInitializeRefusesLoads) {
    auto* early = Engine::GameObject::Create("Early")->AddComponent<AssetbundleLoader>();
    Engine::LogCapture log;
    EXPECT_EQ(early->LoadPrefabAsync(AssetType::Any, "char/avelyn.jpg", "a", nullptr, {}), nullptr);
    std::optional<ResData> result;
    // No frame is run in this test, so both callbacks must be called inside the refused call
    // itself; a caller waiting for an answer is not left without one.
    early->LoadPrefab(AssetType::Any, "char/avelyn.jpg", "a", [&](const ResData& data) { result = data; });
    std::optional<bool> scene;
    early->LoadLevel("scene/map1.jpg", "", Engine::LoadSceneMode::Single, [&](bool ok) { scene = ok; });
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->m_Failed);
    EXPECT_EQ(scene, false);
    // One error for each of the three calls.
    EXPECT_EQ(log.Count(LogLevel::Error, "AssetbundleLoader used before Initialize"), 3);
}

TEST_F(AssetbundleLoaderTest, LoadsOfOneBundleInAFrameShareABatchAndCallBackInOrder) {
    Ready();
    auto a = Async("char/avelyn.jpg", "a");
    auto b = Async("char/avelyn.jpg", "b");
    ASSERT_TRUE(a && b);
    // LoadIndex numbers the single requests upwards from 1, while abRefId is shared by all
    // requests of the batch.
    EXPECT_EQ(a->LoadIndex, 1);
    EXPECT_EQ(b->LoadIndex, 2);
    EXPECT_EQ(a->abRefId, 1);
    EXPECT_EQ(b->abRefId, 1);
    EXPECT_TRUE(got.empty());  // never inside the requesting call
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"a=A", "b=B"}));
    // Two assets, but the bundle is fetched once.
    EXPECT_EQ(transport.Count("char/avelyn.jpg"), 1);
    loader->UnloadPrefab(a);
    // The batch shares the download but not the release: b still holds the bundle after a has let
    // go.
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"char/avelyn.jpg"});
    loader->UnloadPrefab(b);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, ALoadMadeDuringTheWalkJoinsTheBatchAndIsServedLast) {
    Ready();
    ABRequestPtr c;
    // The hook makes a new request while the batch is being worked through. It must join that
    // batch at the end instead of being lost or opening another.
    AssetbundleLoader::OnABloadInsert = [&] { c = Async("char/avelyn.jpg", "c"); };
    auto a = Async("char/avelyn.jpg", "a");
    auto b = Async("char/avelyn.jpg", "b");
    ASSERT_TRUE(RunUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"a=A", "b=B", "c=C"}));
    EXPECT_EQ(c->abRefId, a->abRefId);
    // The late request holds the bundle like the others and needs its own release.
    for (const auto& handle : {a, b, c}) {
        loader->UnloadPrefab(handle);
    }
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, ReleasingTheOnlyQueuedLoadBeforeTheNextFrameNeverAsksForTheBundle) {
    Ready();
    auto a = Async("char/avelyn.jpg", "a");
    loader->UnloadPrefab(a);
    // More frames than a load needs to begin, so a request that was merely late would show up.
    runtime.RunFrames(5);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(transport.uris.empty());
    EXPECT_TRUE(loader->LoadRequests().empty());
}

TEST_F(AssetbundleLoaderTest, CancellingPastEarlierCancelledEntriesLogsEachOnce) {
    Ready();
    auto a = Async("char/avelyn.jpg", "a");
    auto b = Async("char/avelyn.jpg", "b");
    auto c = Async("char/avelyn.jpg", "c");
    loader->UnloadPrefab(a);
    loader->UnloadPrefab(b);
    // The capture starts only now, so the count covers the release of c alone.
    Engine::LogCapture log;
    loader->UnloadPrefab(c);
    // Cancelled entries keep their place in the batch. Looking for c passes those of a and b,
    // which gives one warning each.
    EXPECT_EQ(log.Count(LogLevel::Warning, "req == nullchar/avelyn.jpg"), 2);
    EXPECT_TRUE(loader->LoadRequests().empty());  // every entry cancelled: the batch is gone
    runtime.RunFrames(3);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(transport.uris.empty());
}

TEST_F(AssetbundleLoaderTest, ReleasingDuringTheBundleLoadGivesTheBundleBackWhenItArrives) {
    Ready();
    auto a = Async("char/avelyn.jpg", "a");
    // Holding the answer back keeps the bundle on its way while the handle is released.
    transport.hold = true;
    runtime.RunFrames(2);
    // Makes sure that the request is really under way; otherwise this would repeat the case of a
    // queued load.
    ASSERT_EQ(transport.Held(), 1u);
    loader->UnloadPrefab(a);
    transport.ReleaseOldest();
    runtime.RunFrames(3);
    EXPECT_TRUE(got.empty());
    // The bundle arrives with nobody waiting, so the loader itself has to give it back.
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_TRUE(loader->AssetRefs().empty());
    EXPECT_EQ(loader->Manager()->ReferenceCount("char/avelyn.jpg"), 0);
}

TEST_F(AssetbundleLoaderTest, ReleasingDuringTheAssetLoadDropsTheAssetWithoutACallback) {
    Ready();
    // Declared before a's callback, which holds it by reference. It is filled before any frame
    // runs, and so before that callback can use it.
    ABRequestPtr b;
    auto a = loader->LoadPrefabAsync(AssetType::Any, "char/avelyn.jpg", "a",
                                     [&](const ResData& data, const Variant&) {
                                         got.push_back("a" + Describe(data));
                                         loader->UnloadPrefab(b);  // b's asset load has not started yet
                                     },
                                     {});
    b = Async("char/avelyn.jpg", "b");
    auto c = Async("char/avelyn.jpg", "c");
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    // c is still served, so dropping b does not stop the walk. b needs no further release below.
    EXPECT_EQ(got, (std::vector<std::string>{"a=A", "c=C"}));
    loader->UnloadPrefab(a);
    loader->UnloadPrefab(c);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, ReleasingADeliveredLoadWhileItsBatchWalksCountsAndTheBundleGoesWithTheLast) {
    Ready();
    ABRequestPtr a;
    // The callback uses the handle being assigned here. That works because callbacks of this kind
    // never run inside the requesting call.
    a = loader->LoadPrefabAsync(AssetType::Any, "char/avelyn.jpg", "a",
                                [&](const ResData& data, const Variant&) {
                                    got.push_back("a" + Describe(data));
                                    loader->UnloadPrefab(a);
                                },
                                {});
    auto b = Async("char/avelyn.jpg", "b");
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    // a was released in the middle of the walk, but b still counts, so the bundle must stay.
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"char/avelyn.jpg"});
    Engine::LogCapture log;
    loader->UnloadPrefab(a);  // a second release is refused
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "释放错误，没有该引用：char/avelyn.jpg 1"));
    loader->UnloadPrefab(b);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, CallbackLoadsCountDownAndCallBackAtOnceForALoadedBundle) {
    Ready();
    std::vector<int64_t> ids;
    // For this kind of load the caller makes the handle and the loader fills it in.
    auto first = std::make_shared<ABRequest>();
    loader->LoadPrefab(
        AssetType::Text, "char/avelyn.jpg", "a",
        [&](const ResData& data) {
            ids.push_back(data.m_Id);
            got.push_back("a" + Describe(data));
        },
        first);
    // Callback loads count down from -1 while the asynchronous ones count up from 1, so the sign
    // keeps the two apart.
    EXPECT_EQ(first->LoadIndex, -1);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    auto second = std::make_shared<ABRequest>();
    // The bundle is already loaded, so the callback runs before LoadPrefab returns, and the check
    // below needs no frame.
    loader->LoadPrefab(
        AssetType::ObjectTemplate, "char/avelyn.jpg", "b",
        [&](const ResData& data) {
            ids.push_back(data.m_Id);
            got.push_back("b" + Describe(data));
        },
        second);
    EXPECT_EQ(got, (std::vector<std::string>{"a=A", "b=none"}));  // a text is not a template
    EXPECT_EQ(ids, (std::vector<int64_t>{-1, -2}));
    // The load that found no asset of its kind still counts as a user of the bundle and must be
    // released too.
    EXPECT_EQ(loader->AssetSyncRefs().at("char/avelyn.jpg"), 2);
    loader->UnloadPrefab(first);
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"char/avelyn.jpg"});
    loader->UnloadPrefab(second);
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_TRUE(loader->AssetSyncRefs().empty());
}

TEST_F(AssetbundleLoaderTest, ACallbackLoadReleasedBeforeItsBundleCameNeverCallsBack) {
    Ready();
    auto handle = std::make_shared<ABRequest>();
    // This bundle has a dependency, so a release that forgot it would leave shared.jpg loaded.
    loader->LoadPrefab(
        AssetType::Any, "effect/fire.jpg", "fire", [&](const ResData&) { got.push_back("fire"); }, handle);
    loader->UnloadPrefab(handle);
    runtime.RunFrames(5);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(LoadedBundles().empty());  // the bundle and its dependency went back on arrival
}

TEST_F(AssetbundleLoaderTest, EachKindOfLoadIsReleasedOnItsOwnCounter) {
    Ready();
    auto held = std::make_shared<ABRequest>();
    loader->LoadPrefab(
        AssetType::Any, "char/avelyn.jpg", "a", [&](const ResData& d) { got.push_back("cb" + Describe(d)); },
        held);
    auto async = Async("char/avelyn.jpg", "b");
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    loader->UnloadPrefab(async);
    EXPECT_EQ(LoadedBundles(),
              std::vector<std::string>{"char/avelyn.jpg"});  // the callback load still holds it
    // Releasing the asynchronous load must not touch the count of callback loads, although both
    // are for the same bundle.
    EXPECT_EQ(loader->AssetSyncRefs().at("char/avelyn.jpg"), 1);
    loader->UnloadPrefab(held);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, AFailedLoadCallsBackWithFailureAndAMissingAssetWithNothing) {
    Ready();
    Engine::LogCapture log;
    auto failed = Async("char/none.jpg", "x");
    // The bundle exists and loads; only the asset is missing, which is not reported as a failure.
    auto missing = Async("char/avelyn.jpg", "nope");
    std::vector<std::string> sync;
    loader->LoadPrefab(AssetType::Any, "char/gone.jpg", "y",
                       [&](const ResData& d) { sync.push_back(Describe(d)); });
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2 && sync.size() == 1; }));
    // The two requests are for different bundles and may end in either order.
    std::ranges::sort(got);
    EXPECT_EQ(got, (std::vector<std::string>{"nope=none", "x:failed"}));
    EXPECT_EQ(sync, std::vector<std::string>{":failed"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "资源加载失败，资源是：x"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mainAssetName:y"));
    // Released, the failure is forgotten and the next load tries again.
    loader->UnloadPrefab(failed);
    loader->UnloadPrefab(missing);
    // A failed load is counted until it is released like any other.
    EXPECT_EQ(loader->Manager()->ReferenceCount("char/none.jpg"), 0);
}

TEST_F(AssetbundleLoaderTest, NamesThatLeaveTheBundleFoldersAreRefused) {
    Ready();
    const std::vector<std::string> names = {"../secret.jpg", "/etc/passwd", "a//b.jpg",  "a/./b.jpg",
                                            "a\\b.jpg",      "c:x.jpg",     "a\x01.jpg", "ui/"};
    for (const std::string& name : names) {
        Engine::LogCapture log;
        // The asynchronous form refuses with a null handle, the callback form below with a failed
        // result given at once.
        EXPECT_EQ(Async(name, "a"), nullptr) << name;
        std::optional<ResData> result;
        loader->LoadPrefab(AssetType::Any, name, "a", [&](const ResData& d) { result = d; });
        ASSERT_TRUE(result.has_value()) << name;
        EXPECT_TRUE(result->m_Failed);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << name;
        EXPECT_FALSE(loader->makeFullPath(name).has_value()) << name;
    }
    // The asset name is checked as well, not only that of the bundle.
    EXPECT_EQ(Async("char/avelyn.jpg", "../a"), nullptr);
    auto request = std::make_shared<ABRequest>();
    request->abName = "/etc/passwd";
    request->mainAssetName = "passwd";
    // Marking the name as a full path does not get round the check; it must still lie inside the
    // bundle folders.
    request->fullPath = true;
    EXPECT_EQ(loader->LoadPrefabAsync(request), nullptr);
    runtime.RunFrames(3);
    EXPECT_TRUE(transport.uris.empty());
}

TEST_F(AssetbundleLoaderTest, AFullPathInsideTheTreeLoadsUnchanged) {
    Ready();
    auto request = std::make_shared<ABRequest>();
    request->abName = PackagedFolder() + "char/avelyn.jpg";
    request->mainAssetName = "c";
    request->fullPath = true;
    request->sharpFunc = [&](const ResData& data, const Variant&) { got.push_back("c" + Describe(data)); };
    // A request made by the caller is used as it is and comes back as its own handle.
    ASSERT_EQ(loader->LoadPrefabAsync(request), request);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got, std::vector<std::string>{"c=C"});
    // The path is asked for exactly as given, without a folder put before it a second time.
    EXPECT_EQ(transport.uris, std::vector<std::string>{PackagedFolder() + "char/avelyn.jpg"});
}

TEST_F(AssetbundleLoaderTest, BytesComeOutOfABundleFileInsideTheTree) {
    AddBundle("config/t_heroBean.jpg", {Text("t_heroBean", "id,name\n1,a\n")});
    Ready();
    const auto path = loader->makeFullPath("config/t_heroBean.jpg");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, PackagedFolder() + "config/t_heroBean.jpg");
    // The asset is looked up by the file's name without its extension, so t_heroBean.jpg gives the
    // text "t_heroBean".
    EXPECT_EQ(loader->LoadBytes(*path), "id,name\n1,a\n");
    AddBundle("config/t_heroBean.jpg", {Text("t_heroBean", "patched")}, {}, true);
    // The path is asked for again instead of reusing the first one, so that it leads to the bundle
    // just added.
    EXPECT_EQ(loader->LoadBytes(*loader->makeFullPath("config/t_heroBean.jpg")), "patched");
    Engine::LogCapture log;
    EXPECT_FALSE(loader->LoadBytes(root.Write("elsewhere/t.jpg", "x").string()).has_value());
    // This path begins with the packaged folder and even leads back into it, but the ".." part
    // alone is enough to refuse it.
    EXPECT_FALSE(loader->LoadBytes(PackagedFolder() + "../windows/char/avelyn.jpg").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "bundle file refused"), 2);
    EXPECT_FALSE(loader->LoadBytes(PackagedFolder() + "char/avelyn.jpg").has_value());  // no asset "avelyn"
    // Reading bytes leaves no bundle loaded, whether the asset was found or not.
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, ASceneBundleLoadsItsSceneMakesItActiveAndUnloadsAtOnce) {
    AddBundle("scene/map1.jpg",
              {{Engine::BundleEntryKind::Scene, "map1", R"({"objects": [{"name": "Ground"}]})"}});
    Ready();
    // The loader sits on this object and is needed for the further scene loads, so it must outlive
    // a change of scene.
    Engine::Object::DontDestroyOnLoad(Engine::GameObject::Find("GameMain"));
    std::optional<bool> loaded;
    // The second name has no effect: the scene that becomes active is "map1", the one in the
    // bundle.
    loader->LoadLevel("scene/map1.jpg", "ignored", Engine::LoadSceneMode::Additive,
                      [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded, true);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map1");
    EXPECT_NE(Engine::GameObject::Find("Ground"), nullptr);
    loader->UnloadLevel("scene/map1.jpg");
    // No frame has run since UnloadLevel, so the bundle goes inside the call.
    EXPECT_TRUE(LoadedBundles().empty());

    std::optional<bool> missing;
    loader->LoadLevel("scene/none.jpg", "", Engine::LoadSceneMode::Single, [&](bool ok) { missing = ok; });
    ASSERT_TRUE(RunUntil([&] { return missing.has_value(); }));
    EXPECT_EQ(missing, false);
    EXPECT_EQ(loader->Manager()->ReferenceCount("scene/none.jpg"), 0);  // the failure is not kept

    AddBundle("scene/empty.jpg", {Text("readme", "no scene here")});
    // The bundle was added after Ready, so the manifest has to be written again.
    WriteManifest();
    std::optional<bool> sceneless;
    loader->LoadLevel("scene/empty.jpg", "", Engine::LoadSceneMode::Single, [&](bool ok) { sceneless = ok; });
    ASSERT_TRUE(RunUntil([&] { return sceneless.has_value(); }));
    EXPECT_EQ(sceneless, false);
    // A bundle without a scene is given back by the loader; no UnloadLevel is called for it.
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(AssetbundleLoaderTest, ATextReadAtOnceHandsItsBundlesBackBeforeReturning) {
    auto& tree = Ready();
    Engine::LogCapture log;
    // The text comes back from the call itself, with no handle to release and no frame to wait
    // for.
    EXPECT_EQ(tree.LoadTextNow("char/avelyn.jpg", "b"), "B");
    EXPECT_EQ(tree.LoadTextNow("shared.jpg", "s"), "S");
    EXPECT_FALSE(tree.LoadTextNow("char/avelyn.jpg", "missing").has_value());
    EXPECT_FALSE(tree.LoadTextNow("effect/fire.jpg", "fire").has_value());  // a template, not a text
    EXPECT_FALSE(tree.LoadTextNow("../avelyn.jpg", "a").has_value());
    // The missing asset and the template each give a warning, while the refused name below is an
    // error.
    EXPECT_EQ(log.Count(LogLevel::Warning, "holds no such text"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused, not a name inside the bundle folders"), 1);
    EXPECT_TRUE(tree.Manager()->HeldBundleNames().empty());
    EXPECT_TRUE(LoadedBundles().empty());
    // These reads do not go through the transport, so it has no address on record.
    EXPECT_TRUE(transport.uris.empty());

    // A second loader that was never initialised; the one made by Ready does not help it.
    AssetbundleLoader* before = Engine::GameObject::Create("other")->AddComponent<AssetbundleLoader>();
    EXPECT_FALSE(before->LoadTextNow("char/avelyn.jpg", "b").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetbundleLoader used before Initialize"));
}

}  // namespace
}  // namespace ResTest
