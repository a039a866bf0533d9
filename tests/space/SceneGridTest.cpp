/*
 * Takes a painted grid and linked waypoints from a scene file, or builds them by hand, and checks
 * what the grid manager and the two components make of them. A scene is loaded first, then
 * OnLoadMap finds its brush grid, sets up the pathfinder, and numbers and hides the waypoints.
 * Several tests then destroy scene objects and run a frame, showing that the manager copes once
 * the engine has freed what it refers to. The drawing tests read the recorded debug shapes, which
 * are static state and are therefore cleared around use.
 */
#include <gtest/gtest.h>

#include "SpaceFixture.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/DebugDraw.h"
#include "space/SpaceComponents.h"
#include "support/TempDir.h"

using namespace BattleDll;

namespace {

// A 3 x 2 painted grid of 2 m cells starting at x = -2 m, and three waypoints listed out of their map order.
constexpr const char* kBattleScene = R"({"objects": [
  {"name": "Grid", "components": [{"type": "BrushGrid", "fields": {
     "m_XCount": 3, "m_YCount": 2, "m_SizeFactor": 100, "m_GridSize": 200, "m_GridXStart": -200, "m_GridYStart": 0,
     "m_GridColDatas": [
       {"m_Col": [{"X": 0, "Y": 0, "Attr": 1}, {"X": 0, "Y": 1, "Attr": 1}]},
       {"m_Col": [{"X": 1, "Y": 0, "Attr": 0}, {"X": 1, "Y": 1, "Attr": 1, "LBY": 40, "LTY": 40, "RBY": 40, "RTY": 40}]},
       {"m_Col": [{"X": 2, "Y": 0, "Attr": 1}, {"X": 2, "Y": 1, "Attr": 1}]}]}}]},
  {"name": "W2", "id": "w2", "components": [{"type": "ZEL.WaypointIntNode",
     "fields": {"m_MapConfigId": 30, "positionX": 3000, "positionZ": 0, "neighbors": [{"ref": "w1"}]}}]},
  {"name": "W0", "id": "w0", "components": [{"type": "ZEL.WaypointIntNode",
     "fields": {"m_MapConfigId": 10, "positionX": -1000, "positionZ": 0, "neighbors": [{"ref": "w1"}]}}]},
  {"name": "W1", "id": "w1", "components": [{"type": "ZEL.WaypointIntNode",
     "fields": {"m_MapConfigId": 20, "positionX": 1000, "positionZ": 3000,
                "neighbors": [{"ref": "w0"}, {"ref": "w2"}]}}]}]})";

class SceneGridTest : public SpaceTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The component types must be registered before a scene is loaded, because the scene file
        // names them as text.
        RegisterSpaceComponents();
        folder.Write("scenes/battle.json", kBattleScene);
        Engine::Resources::SetRoot(folder.String());
    }
    void TearDown() override {
        // The resource root is static and would otherwise keep pointing at this test's temporary
        // folder.
        Engine::Resources::SetRoot("");
        EngineTest::TearDown();
    }
    TestSupport::TempDir folder;
};

TEST_F(SceneGridTest, TheBattleGridIsBuiltFromTheLoadedScene) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("battle"));
    GridManager grid;
    ASSERT_TRUE(grid.OnLoadMap());
    // A grid size of 200 divided by the size factor of 100 gives 2 metres.
    EXPECT_EQ(grid.GetGridSize(), 2);
    EXPECT_EQ(grid.GetXCount(), 3);
    // The result is the cell's centre in millimetres: -2000 + 1000 = -1000 in x and 0 + 1000 =
    // 1000 in z.
    EXPECT_EQ(grid.GetCellPos(0, 0), VInt3(-1000, 0, 1000));  // origin -2 m, 2 m cells
    // (1500 + 2000) / 2000 rounds down to column 1 and 2500 / 2000 to row 1, the cell painted with
    // corner heights of 40.
    EXPECT_EQ(grid.GetCell(VInt3(1500, 0, 2500))->LBY, 40);
    EXPECT_FALSE(grid.GetPathFinder()->IsNodeWalkable(1, 0));

    // Waypoints are numbered in map-configuration order and hidden; the search runs over their links.
    ASSERT_TRUE(grid.HasWaypoints());
    const auto path = grid.FindWaypoints(VInt3(-1000, 0, 0), VInt3(3000, 0, 0));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (std::vector<VInt3>{{-1000, 0, 0}, {1000, 0, 3000}, {3000, 0, 0}}));
    // Passing true includes inactive objects, which is needed because loading the map has hidden
    // the waypoints. They come back in scene order, W2 first, while the ids follow the
    // configuration numbers 10, 20, 30.
    const auto waypoints = Engine::FindObjectsOfType<ZEL::WaypointIntNode>(true);
    ASSERT_EQ(waypoints.size(), 3u);
    EXPECT_EQ(waypoints[0]->gameObject()->name(), "W2");
    EXPECT_EQ(waypoints[0]->ID, 2);
    EXPECT_EQ(waypoints[1]->ID, 0);
    for (const ZEL::WaypointIntNode* waypoint : waypoints) EXPECT_FALSE(waypoint->gameObject()->activeSelf());
}

TEST_F(SceneGridTest, AWaypointFreedByTheEngineIsSkippedByLaterSearches) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("battle"));
    GridManager grid;
    ASSERT_TRUE(grid.OnLoadMap());
    // The waypoints are hidden now, so they are found by type.
    for (ZEL::WaypointIntNode* waypoint : Engine::FindObjectsOfType<ZEL::WaypointIntNode>(true))
        if (waypoint->gameObject()->name() == "W2")
            Engine::Object::Destroy(waypoint->gameObject());
    runtime.Frame();  // the end of the frame frees the destroyed waypoint

    // W1 is now nearest the end point; its link to W2 leads nowhere.
    const auto path = grid.FindWaypoints(VInt3(-1000, 0, 0), VInt3(3000, 0, 0));
    ASSERT_TRUE(path.has_value());
    // W1 is about 3606 mm from the end point and W0 is 4000 mm away, so the route ends at W1.
    EXPECT_EQ(*path, (std::vector<VInt3>{{-1000, 0, 0}, {1000, 0, 3000}}));
}

TEST_F(SceneGridTest, GizmosDrawOneCubePerCellOverTheColliderAndTheGridTurnsTheColliderOff) {
    Engine::GameObject* object = Engine::GameObject::Create("Grid");
    auto* brush = object->AddComponent<BrushGrid>();
    brush->Fill(2, 2);
    brush->SetGridSize(200);
    brush->SetXStart(-200);
    // An attribute of 0 makes the cell blocked, which is drawn red and at full cell size further
    // down.
    brush->EditCell(1, 0)->Attr = 0;
    // The corner heights are in millimetres; with four equal values of 1001 their mean is 1.001 m.
    for (std::int32_t* corner : {&brush->EditCell(0, 1)->LBY, &brush->EditCell(0, 1)->LTY,
                                 &brush->EditCell(0, 1)->RBY, &brush->EditCell(0, 1)->RTY})
        *corner = 1001;
    Engine::DebugDraw::Clear();
    brush->OnDrawGizmos();  // no collider: nothing to draw over
    EXPECT_TRUE(Engine::DebugDraw::Records().empty());

    auto* box = object->AddComponent<Engine::BoxCollider>();
    // The collider sets how many cells are visited: 4 / 2 = 2 columns and 6 / 2 = 3 rows. The
    // third row has no painted cells and adds no cubes, leaving 2 x 2 = 4.
    box->size = {4, 1, 6};  // two columns; three rows, of which two are painted
    EXPECT_EQ(brush->GetBoxCollider(), box);
    brush->OnDrawGizmos();
    EXPECT_TRUE(Engine::DebugDraw::Records().empty());  // switched off
    brush->m_ShowGizmos = true;
    brush->OnDrawGizmos();
    const auto& records = Engine::DebugDraw::Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].shape, Engine::DebugDraw::Shape::WireCube);
    // Cubes are recorded column by column, so record 1 is cell (0, 1) and record 2 is cell (1, 0).
    EXPECT_EQ(records[0].center, (Engine::Vector3{-1, 0, 1}));
    EXPECT_EQ(records[0].size, (Engine::Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(records[0].color, Engine::Color::green());
    EXPECT_EQ(records[1].center, (Engine::Vector3{-1, 1.001f, 3}));  // the mean corner height, in metres
    EXPECT_EQ(records[2].center, (Engine::Vector3{1, 0, 1}));
    EXPECT_EQ(records[2].size, (Engine::Vector3{2, 2, 2}));
    EXPECT_EQ(records[2].color, Engine::Color::red());
    // The shared drawing colour has to be put back, or later gizmos would inherit the last cell's
    // colour.
    EXPECT_EQ(Engine::DebugDraw::color, Engine::Color::white());

    GridManager grid;
    ASSERT_TRUE(grid.OnLoadMap(brush));
    // The collider only serves for editing the grid here; loading the map disables it.
    EXPECT_FALSE(box->enabled());
    Engine::DebugDraw::Clear();
}

TEST_F(SceneGridTest, SavingAWaypointStoresWholeMillimetresAndMovesItThere) {
    Engine::GameObject* object = Engine::GameObject::Create("W");
    auto* waypoint = object->AddComponent<ZEL::WaypointIntNode>();
    object->transform()->SetPosition({1.2345f, 2.0f, -0.0019f});
    waypoint->SaveData();
    // Fractions of a millimetre are cut off toward zero: 1234.5 becomes 1234 and -1.9 becomes -1,
    // where rounding down would give -2.
    EXPECT_EQ(waypoint->positionX, 1234);
    EXPECT_EQ(waypoint->positionZ, -1);
    // The object is moved to the stored values in x and z, while its height of 2 is kept.
    EXPECT_EQ(object->transform()->position(), (Engine::Vector3{1.234f, 2.0f, -0.001f}));
    ZEL::WaypointIntNode loose;  // on no scene object: nothing to read
    loose.SaveData();
    EXPECT_EQ(loose.positionX, 0);
}

TEST_F(SceneGridTest, WaypointLinksDrawFromAboveThemselvesToBelowEachNeighbour) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("battle"));
    ZEL::WaypointIntNode* w1 = nullptr;
    for (ZEL::WaypointIntNode* waypoint : Engine::FindObjectsOfType<ZEL::WaypointIntNode>(true)) {
        // Each waypoint is placed at an x equal to its configuration number, so the line's ends
        // can be told apart: W1 at 20 and W2 at 30.
        waypoint->transform()->SetPosition({static_cast<float>(waypoint->m_MapConfigId), 0, 0});
        if (waypoint->gameObject()->name() == "W1")
            w1 = waypoint;
    }
    ASSERT_NE(w1, nullptr);
    // Immediate destruction needs no frame to pass. W0 can be found by name because no map has
    // been loaded to hide the waypoints.
    Engine::Object::DestroyImmediate(Engine::GameObject::Find("W0"));
    Engine::DebugDraw::Clear();
    w1->OnDrawGizmos();  // links to W0 (gone) and W2
    const auto& records = Engine::DebugDraw::Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].shape, Engine::DebugDraw::Shape::Line);
    EXPECT_EQ(records[0].color, Engine::Color::blue());
    // The line starts 0.5 above W1 and ends 0.5 below W2, so the slope shows which way a link
    // points.
    EXPECT_EQ(records[0].center, (Engine::Vector3{20, 0.5f, 0}));
    EXPECT_EQ(records[0].end, (Engine::Vector3{30, -0.5f, 0}));
    EXPECT_EQ(Engine::DebugDraw::color, Engine::Color::white());
    Engine::DebugDraw::Clear();
}

TEST_F(SceneGridTest, AGridWhoseSceneIsGoneHasNoCells) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("battle"));
    GridManager grid;
    ASSERT_TRUE(grid.OnLoadMap());
    Engine::Object::Destroy(Engine::GameObject::Find("Grid"));
    // Until the frame ends the component still exists, so the checks below would not yet see it
    // gone.
    runtime.Frame();  // frees the grid component
    EXPECT_EQ(grid.GetBrushGrid(), nullptr);
    EXPECT_EQ(grid.GetCell(VInt3(-1000, 0, 1000)), nullptr);
    // The manager still exists without its grid and answers with neutral values: null cells, a
    // count of 0, the zero position and no path.
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetXCount(), 0);
    EXPECT_EQ(grid.GetCellPos(0, 0), VInt3::zero);
    EXPECT_FALSE(grid.FindPath(VInt3(-1000, 0, 1000), VInt3(3000, 0, 1000)).has_value());
}

TEST_F(SceneGridTest, ASceneWithoutAGridCannotBeLoadedIntoTheGrid) {
    Engine::LogCapture log;
    GridManager grid;
    // No scene has been loaded in this test, so the search for a brush grid finds nothing and the
    // failure is both returned and logged.
    EXPECT_FALSE(grid.OnLoadMap());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "BrushGrid"));
}

}  // namespace
