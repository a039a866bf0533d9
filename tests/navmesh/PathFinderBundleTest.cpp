// The mesh loaded through the main bundle tree: the callback, at once or later, and the bundle given back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/res/BundleTreeFixture.h"
#include "framework/res/Res.h"
#include "navmesh/NavMeshFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace NavMeshTest {
namespace {

// Puts a one-mesh bundle into the fixture's tree and starts the resource layer on it. The finder
// is held by pointer so that a test can replace it or destroy it in the middle of a load.
class PathFinderBundle : public ResTest::BundleTreeFixture {
protected:
    void SetUp() override {
        BundleTreeFixture::SetUp();
        finder->SetShowMesh(false);  // no shader list in these tests
        // The bundle and then the manifest are written before Initialize, so that both are in
        // place when the resource layer starts. Three walkable cells give the 6 triangles expected
        // below.
        AddBundle("pathmesh/test.jpg",
                  {{Engine::BundleEntryKind::Bytes, "test", WritePathMeshFile(GridMesh({"..."}))}});
        WriteManifest();
        Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("GameMain"));
        std::optional<bool> started;
        ZEL::Res::Initialize([&](bool ok) { started = ok; });
        ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
        ASSERT_TRUE(*started);
    }

    std::unique_ptr<PathFinder> finder = std::make_unique<PathFinder>();
};

TEST_F(PathFinderBundle, CallsBackWithTheLoadAndGivesTheBundleBack) {
    struct Case {
        const char* bundle;
        const char* asset;
        bool loaded;
        int32_t triangles;
    };
    // One load that works, then a missing asset in a present bundle, a missing bundle, and a path
    // that climbs out of the tree. Each failure must still call back, with false.
    for (const Case& c :
         {Case{"pathmesh/test.jpg", "test", true, 6}, Case{"pathmesh/test.jpg", "missing", false, 0},
          Case{"pathmesh/none.jpg", "test", false, 0}, Case{"../outside.jpg", "test", false, 0}}) {
        // A new finder for each case: a failed load keeps the earlier mesh, so a reused finder
        // would still report 6 triangles where 0 is expected.
        finder = std::make_unique<PathFinder>();
        finder->SetShowMesh(false);
        Engine::LogCapture log;
        std::optional<bool> loaded;
        finder->LoadPath(c.bundle, c.asset, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); })) << c.bundle << " " << c.asset;
        EXPECT_EQ(*loaded, c.loaded) << c.bundle << " " << c.asset;
        EXPECT_EQ(finder->GetTriangleCount(), c.triangles);
        if (!c.loaded) {
            EXPECT_FALSE(log.Lines().empty());
        }
        // The bundle may be given back after the callback, so one more frame runs before the check
        // that nothing is held or loaded.
        runtime.Frame();
        EXPECT_TRUE(ZEL::Res::HeldBundles().empty()) << c.bundle << " " << c.asset;
        EXPECT_TRUE(LoadedBundles().empty()) << c.bundle << " " << c.asset;
    }
}

TEST_F(PathFinderBundle, AFinderGoneBeforeTheBundleArrivesHearsNothingAndTheBundleIsGivenBack) {
    bool called = false;
    finder->LoadPath("pathmesh/test.jpg", "test", [&](bool) { called = true; });
    // Destroyed before any frame has run, while the load is still pending. The callback must be
    // dropped, yet the bundle must still be released.
    finder.reset();
    EXPECT_TRUE(RunUntil([] { return ZEL::Res::HeldBundles().empty() && LoadedBundles().empty(); }));
    EXPECT_FALSE(called);
}

TEST_F(PathFinderBundle, ALoadedBundleCallsBackAtOnceAndStaysWithItsHolder) {
    std::optional<bool> held;
    ZEL::Res::LoadPrefab(
        ZEL::AssetType::Text, "pathmesh/test.jpg", "test",
        [&](const ZEL::ResData& data) { held = data.m_Obj != nullptr; }, std::make_shared<ABRequest>());
    ASSERT_TRUE(RunUntil([&] { return held.has_value(); }));
    std::optional<bool> loaded;
    finder->LoadPath("pathmesh/test.jpg", "test", [&](bool ok) { loaded = ok; });
    // No frame runs between LoadPath and this check, so the callback must have come from inside
    // the call.
    EXPECT_EQ(loaded, true);
    runtime.Frame();
    // The finder gives back only its own hold; the one taken by LoadPrefab keeps the bundle in the
    // list.
    EXPECT_EQ(ZEL::Res::HeldBundles(), std::vector<std::string>{"pathmesh/test.jpg"});
}

}  // namespace
}  // namespace NavMeshTest
