// The map scene object: its load, its navigation mesh and the ground height under a point.
#include <gtest/gtest.h>

#include <cstring>

#include "LevelFixture.h"
#include "framework/res/Res.h"
#include "levels/UScene.h"

namespace {

/// A mesh file of one triangle on the ground (y = 0) over x, z in 0..10.
std::string OneTriangleMesh() {
    std::string bytes;
    // Appends the raw bytes of a value, so the argument's type sets the field's width; hence the
    // explicit int32_t. The whole file comes to 4 + 36 + 4 + 24 = 68 bytes.
    const auto put = [&](const auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(int32_t{3});
    for (const float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f}) put(v);
    put(int32_t{1});
    for (const int32_t v : {0, 1, 2, -1, -1, -1}) put(v);
    return bytes;
}

class USceneTest : public LevelTest::LevelFixture {
protected:
    // The mesh bundle is written in every case and its asset is always called "map_path". Passing
    // another name therefore gives a present bundle without the wanted mesh, while withScene
    // leaves out the scene bundle itself.
    void Load(bool withScene, const std::string& meshAsset = "map_path") {
        if (withScene)
            AddBundle("scenes/map.jpg", {{Engine::BundleEntryKind::Scene, "map", R"({"objects": []})"}});
        AddBundle("pathmesh/map.jpg", {{Engine::BundleEntryKind::Bytes, "map_path", OneTriangleMesh()}});
        WriteManifest();
        std::optional<bool> started;
        ZEL::Res::Initialize([&](bool ok) { started = ok; });
        ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
        scene.Init("scenes/map.jpg", 0, [this](bool ok) { loaded = ok; }, {"pathmesh/map.jpg", meshAsset});
        ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    }
    GameDll::UScene scene;
    std::optional<bool> loaded;
};

TEST_F(USceneTest, TheLoadedSceneCarriesItsMeshAndAnswersGroundHeights) {
    Load(true);
    EXPECT_TRUE(*loaded);
    ASSERT_NE(scene.GetPathFinder(), nullptr);
    EXPECT_EQ(scene.GetPathFinder()->GetTriangleCount(), 1);
    // The height query is static and works on the mesh of the scene loaded last. The triangle's
    // long side runs along x + z = 10, so 2, 2 lies inside it and the point drops from 5 to the
    // floor at 0.
    const Engine::Vector3 ground = GameDll::UScene::GetHeight({2.0f, 5.0f, 2.0f});
    EXPECT_NEAR(ground.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ground.x, 2.0f, 1e-4f);
    // Below every floor, and beside the mesh: the point itself.
    EXPECT_EQ(GameDll::UScene::GetHeight({2.0f, -1.0f, 2.0f}).y, -1.0f);
    EXPECT_EQ(GameDll::UScene::GetHeight({20.0f, 5.0f, 20.0f}).y, 5.0f);
    scene.Destroy();
    EXPECT_EQ(scene.GetPathFinder(), nullptr);
    // Destroy drops the path finder at once, but the bundles are checked only after another frame
    // has run.
    runtime.Frame();
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(USceneTest, AMissingMeshIsAnErrorAndTheSceneStillLoads) {
    Engine::LogCapture log;
    Load(true, "no_path");
    EXPECT_TRUE(*loaded);
    // The path finder object still exists without a mesh; only its data is null.
    EXPECT_EQ(scene.GetPathFinder()->GetPathData(), nullptr);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "UScene: no navigation mesh \"no_path\" in \"pathmesh/map.jpg\" for scenes/map.jpg"));
    scene.Destroy();
    runtime.Frame();
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(USceneTest, AMissingSceneReportsFailure) {
    // The mesh is present here, so the failure comes from the scene alone.
    Load(false);
    EXPECT_FALSE(*loaded);
}

}  // namespace
