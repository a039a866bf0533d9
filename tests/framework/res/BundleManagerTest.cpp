/*
 * Exercises a bundle manager end to end against bundle files on disk, with requests answered by a
 * recording transport instead of a network. A typical test adds bundles, calls Ready to write the
 * manifest and initialise a manager, asks for bundles, then steps frames until the callbacks have
 * filled a local vector. Bundles have to be added before Ready, since the manifest is written from
 * what has been added by then. The checks read three kinds of state: the transport's list of
 * requested URIs, the manager's reference counts, and the list of bundles the engine still has
 * loaded.
 */
#include <gtest/gtest.h>

#include "BundleTreeFixture.h"
#include "framework/res/AssetBundleDownloader.h"
#include "framework/res/AssetBundleDownloaderCorebehaviour.h"
#include "framework/res/BundleManager.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace ResTest {
namespace {

using BundleKit::BundleManager;
using Engine::AssetBundle;
using Engine::LogLevel;

class BundleManagerTest : public BundleTreeFixture {
protected:
    /// A manager over the fixture's tree, initialised; fails the test when the manifest did not load.
    std::shared_ptr<BundleManager> Ready() {
        // The manifest lists only what AddBundle has recorded so far, so a bundle added after this
        // point is not in it.
        WriteManifest();
        auto manager = BundleManager::Create();
        manager->SetBaseUri({PackagedFolder(), "file://" + PersistentFolder()});
        // An optional separates "not called back yet" from "called back with false", so the wait
        // below also ends on a failure.
        std::optional<bool> result;
        manager->Initialize("windows.jpg", true, [&](bool ok) { result = ok; });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result, true);
        // Drops the manifest requests, so that URI counts and indexes in a test start at its first
        // bundle request.
        transport.uris.clear();
        return manager;
    }

    /// Asks for a bundle and records what the callback got: "name", "null", in order.
    void Get(BundleManager& manager, const std::string& name, std::vector<std::string>& got) {
        // The name is captured by value because callers pass string literals: the temporary string
        // is gone when the call ends, while the callback may run frames later. The vector is
        // captured by reference and so has to outlive the request.
        manager.GetBundle(name, false, [&got, name](const std::shared_ptr<AssetBundle>& bundle) {
            got.push_back(bundle ? name : "null");
        });
    }
};

TEST_F(BundleManagerTest, InitialisationReadsTheManifestAndStoresItsVersion) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    // The manager asks for one version above the stored one: 4 here leads to version 5, which is
    // then both the stored number and the version found in the cache.
    Engine::PlayerPrefs::SetInt("__bkm_manifest_version__", 4);
    auto manager = Ready();
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(manager->PrimaryManifest(), BundleKit::PrimaryManifestType::Remote);
    EXPECT_EQ(manager->Manifest()->GetAllAssetBundles(), std::vector<std::string>{"ui/a.jpg"});
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__bkm_manifest_version__"), 5);
    // The manifest bundle itself is given back once the manifest has been read out of it.
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_TRUE(Engine::BundleCache::IsVersionCached("windows.jpg", 5));
}

TEST_F(BundleManagerTest, AManifestBundleWithoutAManifestReportsFailure) {
    std::filesystem::create_directories(PackagedFolder());
    // Written directly rather than through WriteManifest: the file loads as a valid bundle under
    // the manifest's name, but its one entry is a text. This reaches the failure after the load,
    // not a failed load.
    root.Write("app/StreamingAssets/windows/windows.jpg",
               Engine::WriteBundle("windows.jpg", {Text("x", "no manifest")}));
    auto manager = BundleManager::Create();
    manager->SetBaseUri({PackagedFolder(), "file://" + PersistentFolder()});
    std::optional<bool> result;
    Engine::LogCapture log;
    manager->Initialize("windows.jpg", false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, false);
    EXPECT_FALSE(manager->Initialized());
    EXPECT_EQ(manager->PrimaryManifest(), BundleKit::PrimaryManifestType::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no manifest"));
}

TEST_F(BundleManagerTest, AMissingManifestIsTriedThreeTimesThenReportedMissing) {
    // A stored version of 1 gives the manager something to fall back to, which is where the third
    // attempt comes from.
    Engine::PlayerPrefs::SetInt("__bkm_manifest_version__", 1);
    auto manager = BundleManager::Create();
    manager->SetBaseUri({PackagedFolder(), "file://" + PersistentFolder()});
    std::optional<bool> result;
    Engine::LogCapture log;
    manager->Initialize("windows.jpg", true, [&](bool ok) { result = ok; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, false);
    EXPECT_EQ(transport.Count("windows.jpg"), 3);  // version 2 from both base URIs, then version 1
    EXPECT_EQ(manager->PrimaryManifest(), BundleKit::PrimaryManifestType::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to find the manifest \"windows.jpg\""));
    std::vector<std::string> got;
    Get(*manager, "ui/a.jpg", got);
    // Checked without stepping a frame: an uninitialised manager calls back inside GetBundle, so a
    // caller is never left waiting.
    EXPECT_EQ(got, std::vector<std::string>{"null"});
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "BundleManager must be initialized before you can get a bundle."));
}

TEST_F(BundleManagerTest, TwoRequestsWhileLoadingShareOneLoadAndCallBackInOrder) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    auto manager = Ready();
    std::vector<std::string> got;
    Get(*manager, "ui/a.jpg", got);
    // This callback records a different word, so the vector shows the order of the two callbacks
    // and not just their number.
    manager->GetBundle("ui/a.jpg", false,
                       [&](const auto& bundle) { got.push_back(bundle ? "second" : "null"); });
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"ui/a.jpg", "second"}));
    EXPECT_EQ(transport.Count("ui/a.jpg"), 1);
    // One load, but one reference for each request, so each of the two callers owes its own
    // unload.
    EXPECT_EQ(manager->ReferenceCount("ui/a.jpg"), 2);
    // A recorded bundle calls back before GetBundle returns.
    Get(*manager, "ui/a.jpg", got);
    EXPECT_EQ(got.size(), 3u);
    // Three requests made three references. Two unloads bring the count from 3 to 1 and the bundle
    // stays; the third brings it to 0 and unloads it.
    for (int i = 0; i < 2; ++i) {
        manager->UnloadBundle("ui/a.jpg", true, false);
    }
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"ui/a.jpg"});
    manager->UnloadBundle("ui/a.jpg", true, false);
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_EQ(manager->ReferenceCount("ui/a.jpg"), 0);
}

TEST_F(BundleManagerTest, DependenciesLoadFirstAndAreHandedBackAtZero) {
    // Main needs a and b, and b needs c. Requesting a first gives it an owner of its own, so the
    // test can tell a dependency's reference from a direct one.
    AddBundle("dep/a.jpg", {Text("a", "A")});
    AddBundle("dep/b.jpg", {Text("b", "B")}, {"dep/c.jpg"});
    AddBundle("dep/c.jpg", {Text("c", "C")});
    AddBundle("main.jpg", {Text("main", "M")}, {"dep/a.jpg", "dep/b.jpg"});
    auto manager = Ready();
    std::vector<std::string> got;
    Get(*manager, "dep/a.jpg", got);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    transport.uris.clear();
    Get(*manager, "main.jpg", got);
    EXPECT_EQ(manager->ReferenceCount("dep/a.jpg"), 2);  // counted at once, not loaded again
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    // Three requests for four bundles, since a is already loaded. The order is depth first: c
    // before b, which needs it, and main last.
    ASSERT_EQ(transport.uris.size(), 3u);
    EXPECT_TRUE(transport.uris[0].ends_with("dep/c.jpg"));
    EXPECT_TRUE(transport.uris[1].ends_with("dep/b.jpg"));
    EXPECT_TRUE(transport.uris[2].ends_with("main.jpg"));
    EXPECT_EQ(LoadedBundles(), (std::vector<std::string>{"dep/a.jpg", "dep/b.jpg", "dep/c.jpg", "main.jpg"}));

    manager->UnloadBundle("main.jpg", true, false);
    // Dropping main releases a and b, and dropping b releases c. Only a survives, as its count
    // goes from 2 to 1 through the direct request.
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"dep/a.jpg"});
    EXPECT_EQ(manager->ReferenceCount("dep/a.jpg"), 1);
}

TEST_F(BundleManagerTest, AForcedUnloadKeepsASharedDependencyForItsOtherUsers) {
    AddBundle("shared.jpg", {Text("s", "S")});
    AddBundle("scene/one.jpg", {Text("one", "1")}, {"shared.jpg"});
    AddBundle("model.jpg", {Text("m", "M")}, {"shared.jpg"});
    auto manager = Ready();
    std::vector<std::string> got;
    // Two references on the scene bundle, so that an ordinary unload would leave it loaded and
    // only the forced one removes it.
    Get(*manager, "scene/one.jpg", got);
    Get(*manager, "scene/one.jpg", got);
    Get(*manager, "model.jpg", got);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 3; }));
    // The forced unload must give back exactly what this bundle took from the shared one. Giving
    // back too much would unload it under the model; giving back too little would keep it loaded
    // after the model goes, which the last check rules out.
    manager->UnloadBundle("scene/one.jpg", true, true);
    EXPECT_EQ(LoadedBundles(), (std::vector<std::string>{"model.jpg", "shared.jpg"}));
    manager->UnloadBundle("model.jpg", true, false);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(BundleManagerTest, ThePersistentCopyIsPreferredOverThePackagedOne) {
    AddBundle("ui/a.jpg", {Text("a", "packaged")});
    // Same name in the persistent folder, with other content. The text read back therefore tells
    // which of the two files was loaded.
    AddBundle("ui/a.jpg", {Text("a", "patched")}, {}, true);
    AddBundle("ui/b.jpg", {Text("b", "packaged")});
    auto manager = Ready();
    std::map<std::string, std::string> texts;
    for (const std::string name : {"ui/a.jpg", "ui/b.jpg"}) {
        manager->GetBundle(name, false, [&texts, name](const std::shared_ptr<AssetBundle>& bundle) {
            // Takes the one character after "ui/", so "ui/a.jpg" gives the entry name "a".
            texts[name] = bundle->LoadAsset<Engine::TextAsset>(name.substr(3, 1))->text();
        });
    }
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 2; }));
    EXPECT_EQ(texts["ui/a.jpg"], "patched");
    EXPECT_EQ(texts["ui/b.jpg"], "packaged");
    EXPECT_EQ(transport.uris[0], "file://" + PersistentFolder() + "ui/a.jpg");
    // The second URI is already the packaged one, so no request was spent on a persistent copy of
    // b that does not exist.
    EXPECT_EQ(transport.uris[1], PackagedFolder() + "ui/b.jpg");
}

TEST_F(BundleManagerTest, Http503IsRetriedThreeTimesAtOneSecondIntervals) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    auto manager = Ready();
    // Set after Ready, so the manifest loads normally and only requests ending in this name are
    // answered with 503.
    transport.httpErrors["ui/a.jpg"] = 503;
    std::vector<std::string> got;
    Engine::LogCapture log;
    Get(*manager, "ui/a.jpg", got);
    runtime.RunFrames(58);
    EXPECT_EQ(transport.Count("ui/a.jpg"), 1);  // the first retry waits a second
    // A limit of 400 frames leaves room for the three one-second waits before the failure is
    // reported.
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }, 400));
    EXPECT_EQ(got, std::vector<std::string>{"null"});
    // The first request plus three retries. The caller still hears of it once, and the download
    // slot is given back.
    EXPECT_EQ(transport.Count("ui/a.jpg"), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Retrying ["), 3);
    EXPECT_EQ(manager->handler()->activeDownloads(), 0);
}

TEST_F(BundleManagerTest, OtherHttpErrorsAreNotRetried) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    auto manager = Ready();
    transport.httpErrors["ui/a.jpg"] = 404;
    std::vector<std::string> got;
    Get(*manager, "ui/a.jpg", got);
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"null"});
    EXPECT_EQ(transport.Count("ui/a.jpg"), 1);
}

TEST_F(BundleManagerTest, AtMostFourLoadsRunAndTheRestStartInArrivalOrder) {
    for (const char* name : {"b1.jpg", "b2.jpg", "b3.jpg", "b4.jpg", "b5.jpg"}) {
        AddBundle(name, {Text("t", name)});
    }
    auto manager = Ready();
    // From here on new requests stay unfinished until released, which keeps the download slots
    // occupied.
    transport.hold = true;
    std::vector<std::string> got;
    for (const char* name : {"b1.jpg", "b2.jpg", "b3.jpg", "b4.jpg", "b5.jpg"}) {
        Get(*manager, name, got);
    }
    runtime.RunFrames(2);
    // Of five requests, four have reached the transport and the fifth waits in the queue without
    // having sent anything.
    EXPECT_EQ(transport.uris.size(), 4u);
    EXPECT_EQ(manager->handler()->activeDownloads(), 4);
    EXPECT_EQ(manager->handler()->queuedDownloads(), 1u);
    transport.ReleaseOldest();
    ASSERT_TRUE(RunUntil([&] { return transport.uris.size() == 5; }));
    EXPECT_TRUE(transport.uris[4].ends_with("b5.jpg"));
    EXPECT_EQ(got, std::vector<std::string>{"b1.jpg"});
    transport.hold = false;
    // Clearing hold affects only later requests. The four still waiting, b2 to b5, carry their own
    // flags, and b5 was started while hold was on, so four releases are needed.
    for (int i = 0; i < 4; ++i) {
        transport.ReleaseOldest();
    }
    ASSERT_TRUE(RunUntil([&] { return got.size() == 5; }));
}

TEST_F(BundleManagerTest, CorruptAndMissingBundlesCallBackWithNothingAndStayRecorded) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    auto manager = Ready();
    // Overwrites the file after Ready, so the manifest still describes the good bundle while the
    // bytes on disk no longer load.
    root.Write("app/StreamingAssets/windows/ui/a.jpg", "TMAB but not a bundle");
    std::vector<std::string> got;
    Engine::LogCapture log;
    Get(*manager, "ui/a.jpg", got);
    // This name is neither in the manifest nor on disk, and its callback still runs, with null.
    Get(*manager, "ui/missing.jpg", got);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"null", "null"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error downloading ["));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a loadable bundle"));
    // A bundle-less answer is retried once with the cache off.
    EXPECT_EQ(transport.Count("ui/a.jpg"), 2);
    EXPECT_TRUE(manager->handler()->cachingDisabled());
    // The failure stays recorded: asked again, it calls back at once without a new attempt.
    transport.uris.clear();
    Get(*manager, "ui/a.jpg", got);
    EXPECT_EQ(got.back(), "null");
    EXPECT_TRUE(transport.uris.empty());
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(BundleManagerTest, TheWaitableFormCompletesWithTheBundleOrFails) {
    AddBundle("ui/a.jpg", {Text("a", "A")});
    auto manager = Ready();
    auto found = manager->GetBundleAsync("ui/a.jpg", false);
    auto missing = manager->GetBundleAsync("ui/none.jpg", false);
    // Nothing is complete before a frame has run, even for a bundle that exists.
    EXPECT_FALSE(found->IsDone());
    ASSERT_TRUE(RunUntil([&] { return found->IsDone() && missing->IsDone(); }));
    EXPECT_FALSE(found->Failed);
    EXPECT_EQ(found->AssetBundle->name(), "ui/a.jpg");
    EXPECT_TRUE(missing->Failed);
}

TEST_F(BundleManagerTest, TheDownloaderComponentIsASingleInstanceKeptAcrossScenes) {
    auto* first = BundleKit::AssetBundleDownloaderCorebehaviour::Instance();
    EXPECT_EQ(BundleKit::AssetBundleDownloaderCorebehaviour::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "AssetBundleDownloaderCorebehaviour");
    EXPECT_TRUE(Engine::Application::RunInBackground());
    // Held weakly because the duplicate is expected to be destroyed within the next frame; a plain
    // pointer would dangle by the time it is checked.
    const Engine::WeakRef<BundleKit::AssetBundleDownloaderCorebehaviour> second =
        Engine::GameObject::Create("other")->AddComponent<BundleKit::AssetBundleDownloaderCorebehaviour>();
    runtime.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(BundleKit::AssetBundleDownloaderCorebehaviour::Instance(), first);
}

TEST_F(BundleManagerTest, ABundleHadAtOnceTakesItsDependenciesAndCountsLikeAnyOther) {
    AddBundle("dep.jpg", {Text("dep", "D")});
    AddBundle("main.jpg", {Text("main", "M")}, {"dep.jpg"});
    AddBundle("main.jpg", {Text("main", "patched")}, {"dep.jpg"}, true);
    auto manager = Ready();
    // The result has three cases: no value means no reference was taken, a null pointer means a
    // load that failed but is recorded, and a bundle means success. That is why the test checks
    // the optional first and the pointer second.
    const auto held = manager->GetBundleNow("main.jpg");
    ASSERT_TRUE(held.has_value());
    ASSERT_NE(*held, nullptr);
    EXPECT_EQ((*held)->LoadAsset<Engine::TextAsset>("main")->text(), "patched");
    EXPECT_EQ(manager->HeldBundleNames(), (std::vector<std::string>{"dep.jpg", "main.jpg"}));
    EXPECT_TRUE(transport.uris.empty());  // no frame-stepped request went out

    std::vector<std::string> got;
    Get(*manager, "main.jpg", got);  // recorded: called back at once
    EXPECT_EQ(got, std::vector<std::string>{"main.jpg"});
    EXPECT_EQ(manager->ReferenceCount("main.jpg"), 2);
    // One unload for GetBundleNow and one for Get. Both ways of asking count alike, and the
    // dependency goes together with main at zero.
    manager->UnloadBundle("main.jpg", true, false);
    manager->UnloadBundle("main.jpg", true, false);
    EXPECT_TRUE(manager->HeldBundleNames().empty());
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(BundleManagerTest, ABundleStillLoadingOrAMissingOneIsNotHadAtOnce) {
    AddBundle("a.jpg", {Text("a", "A")});
    auto manager = Ready();
    Engine::LogCapture log;
    std::vector<std::string> got;
    Get(*manager, "a.jpg", got);
    EXPECT_FALSE(manager->GetBundleNow("a.jpg").has_value());  // loading: no reference taken
    EXPECT_EQ(log.Count(LogLevel::Error, "still loading"), 1);
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    // Only the earlier Get is counted; the refused immediate request left the count alone and did
    // not disturb the load.
    EXPECT_EQ(manager->ReferenceCount("a.jpg"), 1);

    const auto missing = manager->GetBundleNow("missing.jpg");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing.jpg]: [cannot read the file]"), 1);
    EXPECT_EQ(manager->ReferenceCount("missing.jpg"), 1);  // the failure is recorded like any other
    // A recorded failure holds a reference too, and has to be unloaded like a bundle before its
    // name leaves the list.
    manager->UnloadBundle("missing.jpg", true, false);
    EXPECT_EQ(manager->HeldBundleNames(), std::vector<std::string>{"a.jpg"});

    const auto before = BundleManager::Create();
    EXPECT_FALSE(before->GetBundleNow("a.jpg").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BundleManager must be initialized"));
}

}  // namespace
}  // namespace ResTest
