#include <gtest/gtest.h>

#include "framework/res/CoreTool.h"
#include "navmesh/NavMeshFixture.h"
#include "support/SourcePaths.h"

namespace NavMeshTest {
namespace {

class BundledMesh : public NavMeshFixture {
protected:
    void SetUp() override {
        NavMeshFixture::SetUp();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath((TestSupport::BinaryDir() / "src/main/tarnmoor_Data").string());
        ZEL::CoreTool::ResetCachedPaths();
        bool loaded = false;
        finder.LoadPath("pathmesh/chess_battle.jpg", "chess_battle_path", [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        ZEL::CoreTool::ResetCachedPaths();
        NavMeshFixture::TearDown();
    }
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
    const Vector3 point =
        finder.GetBuildingAroundPosition({20, 0, 20}, 5000, [&] { return draws[draw++ % 2]; });
    EXPECT_NE(finder.GetTriangleIndex(point), kNoTriangle);
    EXPECT_LE(Vector3::Distance(point, {20, 0, 20}), 10.0f);
}

}  // namespace
}  // namespace NavMeshTest
