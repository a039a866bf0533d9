/*
 * Runs a path finder on the bundled game data in the build tree instead of on a mesh made in the
 * test. The set-up points the application at that data, starts the resource layer and loads one
 * mesh through it, running frames until each callback has come. The tests then ask the loaded mesh
 * for paths and free points. Bundles, caches and preferences are reached through static calls and
 * outlive a fixture, so teardown clears them for the next test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "navmesh/NavMeshFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace NavMeshTest {
namespace {

class BundledMesh : public NavMeshFixture {
protected:
    void SetUp() override {
        NavMeshFixture::SetUp();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath((TestSupport::BinaryDir() / "src/main/tarnmoor_Data").string());
        Engine::Application::SetPersistentDataPath(user.String());
        ZEL::CoreTool::ResetCachedPaths();
        Engine::PlayerPrefs::Reset();
        Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("GameMain"));
        // Empty means that the callback has not come yet, so a false result also ends the wait and
        // then fails the assertion. The limit of 60 frames is one second at the fixture's step of
        // 1/60.
        std::optional<bool> started;
        ZEL::Res::Initialize([&](bool ok) { started = ok; });
        for (int i = 0; i < 60 && !started; ++i) {
            runtime.Frame();
        }
        ASSERT_EQ(started, true);
        std::optional<bool> loaded;
        finder.LoadPath("pathmesh/chess_battle.jpg", "chess_battle_path", [&](bool ok) { loaded = ok; });
        for (int i = 0; i < 60 && !loaded; ++i) {
            runtime.Frame();
        }
        ASSERT_EQ(loaded, true);
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        Engine::BundleCache::ClearCache();
        ZEL::Res::Reset();
        Engine::PlayerPrefs::Reset();
        ZEL::CoreTool::ResetCachedPaths();
        NavMeshFixture::TearDown();
    }

    TestSupport::TempDir user;
};

TEST_F(BundledMesh, TheMainMatchMapJoinsBothBasesByEachLane) {
    EXPECT_EQ(finder.GetTriangleCount(), 2452);
    const Vector3 pushBase{12, 0, 12}, guardBase{84, 0, 84};
    // Through the top lane's corner, the middle lane and the bottom lane's corner.
    for (const Vector3 via : {Vector3{8, 0, 88}, Vector3{48, 0, 48}, Vector3{88, 0, 8}}) {
        for (const auto& [from, to] : {std::pair{pushBase, via}, std::pair{via, guardBase}}) {
            const auto path = finder.FindPath(from, to);
            ASSERT_TRUE(path) << via.x << "," << via.z;
            ExpectNear(path->back(), to);
            Vector3 at = from;
            // Walks the path leg by leg from the start point: no leg may need a search of its own,
            // so a corner that cuts through a wall fails here.
            for (const Vector3& corner : *path) {
                EXPECT_FALSE(finder.NeedSearch(at, corner));
                at = corner;
            }
        }
    }
    EXPECT_EQ(finder.GetTriangleIndex({48, 0, 2}), kNoTriangle);  // the outer wall
}

TEST_F(BundledMesh, BuildingsFindAFreePointBesideThem) {
    int draw = 0;
    const std::vector<Vector3> draws{{0.9f, 0, 0.1f}, {-0.2f, 0.5f, 0.3f}};
    // A range of 5000 means 5 units: a candidate at most 5 away, then a snap of at most 5, gives
    // the bound of 10 below.
    const Vector3 point =
        finder.GetBuildingAroundPosition({20, 0, 20}, 5000, [&] { return draws[draw++ % 2]; });
    EXPECT_NE(finder.GetTriangleIndex(point), kNoTriangle);
    EXPECT_LE(Vector3::Distance(point, {20, 0, 20}), 10.0f);
}

}  // namespace
}  // namespace NavMeshTest
