/*
 * Checks how the grid turns positions into cells, cell ids and centres and back, and what it
 * derives from them: ground height, faced neighbours, side normals, quarters, static occupation
 * and simple path answers. Below that it checks BrushGrid, the cell storage the manager's lookups
 * are set up from, with its own float lookup and its loading from scene data, and the plain Grid
 * record. Manager positions are integers, 1000 to a metre, while BrushGrid takes floats in metres.
 * A test that changes the cell size reloads the battle before it asks again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "SpaceFixture.h"
#include "platform/core/Debug.h"
#include "space/grid/Grid.h"

using namespace BattleDll;
using SpaceTest::TestBattle;

namespace {

struct CellCase {
    VInt3 pos;
    std::int32_t column;  // -1: on no cell
    std::int32_t row;
};

class CellOfPosition : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellOfPosition, DefaultsMapMetresToCells) {
    TestBattle battle(20, 20);
    const CellCase& c = GetParam();
    const BrushGrid::GridData* cell = battle.grid.GetCell(c.pos);
    // Only the column marks a case as off the map; the row of such a case is not read.
    if (c.column < 0) {
        EXPECT_EQ(cell, nullptr);
        EXPECT_EQ(battle.grid.GetCellId(c.pos), kNoneId);
        return;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->X, c.column);
    EXPECT_EQ(cell->Y, c.row);
    // Ids run along a column first: row + column * number of rows. Position (1000, 0, 0) is column
    // 1, row 0, so its id is 20.
    EXPECT_EQ(battle.grid.GetCellId(c.pos), c.row + c.column * 20);
}

// Division truncates toward zero, so -999 / 1000 is 0 and still lands in column 0, while -1000
// gives -1 and lands on no cell. At the far edge 19999 is the last position of column 19 and 20000
// is already outside.
INSTANTIATE_TEST_SUITE_P(Cells, CellOfPosition,
                         ::testing::Values(CellCase{{0, 0, 0}, 0, 0}, CellCase{{999, 0, 999}, 0, 0},
                                           CellCase{{1000, 0, 0}, 1, 0}, CellCase{{-999, 0, 0}, 0, 0},
                                           CellCase{{-1000, 0, 0}, -1, 0}, CellCase{{0, 0, -999}, 0, 0},
                                           CellCase{{19999, 5, 19999}, 19, 19},
                                           CellCase{{20000, 0, 0}, -1, 0}, CellCase{{30000000, 0, 0}, -1, 0},
                                           CellCase{{0, 0, -30000000}, -1, 0}));

TEST(GridManagerTest, IdsAndCentresGoBothWays) {
    // Unequal counts show which one the id is built with: 3 * 20 + 5 is 65, and back again 65 / 20
    // is 3 with remainder 5.
    TestBattle battle(10, 20);
    GridManager& grid = battle.grid;
    EXPECT_EQ(grid.Convert2Id(3, 5), 65);
    const BrushGrid::GridData* cell = grid.Convert2Cell(65);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->X, 3);
    EXPECT_EQ(cell->Y, 5);
    EXPECT_EQ(grid.GetCellPos(3, 5), VInt3(3500, 0, 5500));
    EXPECT_EQ(grid.GetCellPosById(65), VInt3(3500, 0, 5500));
    EXPECT_EQ(grid.Convert2Cell(-1), nullptr);
    // Ten columns of twenty rows end at id 199, so 200 is the first one past the end.
    EXPECT_EQ(grid.Convert2Cell(200), nullptr);
    EXPECT_EQ(grid.GetCellPosById(-5), VInt3::zero);  // no cell: a neutral value instead of a crash
    EXPECT_EQ(grid.GetEntityById(-5), nullptr);
    EXPECT_EQ(grid.GetGridHlafSize().i, 500);
    std::vector<VInt3> centres;
    grid.ConvertCellIds2Pos({0, 65}, centres);
    EXPECT_EQ(centres, (std::vector<VInt3>{{500, 0, 500}, {3500, 0, 5500}}));
}

TEST(GridManagerTest, TwoMetreCells) {
    TestBattle battle(4, 4);
    // The cell size is m_GridSize divided by the size factor, 200 / 100, which is 2 metres. It is
    // set before Reload so that the manager works with the new value.
    battle.brush.m_GridSize = 200;
    battle.Reload();
    EXPECT_EQ(battle.grid.GetGridSize(), 2);
    EXPECT_EQ(battle.grid.GetCellPos(0, 0), VInt3(1000, 0, 1000));
    // Truncation toward zero makes column 0 reach from -1999 to 1999, almost twice the width of
    // the others.
    for (std::int32_t x : {-1999, 0, 1999}) EXPECT_EQ(battle.grid.GetCell(VInt3(x, 0, 0))->X, 0) << x;
    EXPECT_EQ(battle.grid.GetCell(VInt3(2000, 0, 0))->X, 1);
}

TEST(GridManagerTest, GroundHeightUsesTheCornersOnlyOutsideTheCell) {
    TestBattle battle(3, 3);
    // The two top corners are 500 high and the two bottom ones 0, so the cell slopes along z and a
    // height taken from the corners would differ from the flat answer.
    BrushGrid::GridData* cell = battle.brush.EditCell(1, 1);
    cell->LBY = 0;
    cell->LTY = 500;
    cell->RBY = 0;
    cell->RTY = 500;
    battle.brush.EditCell(2, 2)->LBY = 300;
    battle.brush.EditCell(2, 2)->LTY = 300;
    battle.brush.EditCell(2, 2)->RBY = 300;
    battle.brush.EditCell(2, 2)->RTY = 300;
    EXPECT_EQ(battle.grid.GetHigh(1, 1, VInt3(1500, 77, 1500)), 0);
    // Close to the raised edge the answer is still 0: inside the cell the slope is not applied,
    // and the position's own height of 77 is not used either.
    EXPECT_EQ(battle.grid.GetHigh(1, 1, VInt3(1999, 77, 1999)), 0);
    EXPECT_EQ(battle.grid.GetHigh(1, 1, VInt3(1500, 77, 2500)), 500);  // one cell to the top
    EXPECT_EQ(battle.grid.GetHigh(2, 2, VInt3(0, 77, 0)), 300);        // flat corners
    EXPECT_EQ(battle.grid.GetHigh(9, 9, VInt3(0, 77, 0)), 77);         // no cell: own height
}

struct ForwardCase {
    VInt3 forward;
    std::int32_t column;
    std::int32_t row;  // -1: beyond the edge
};

class ForwardCell : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardCell, StepsToTheFacedNeighbour) {
    TestBattle battle(5, 5);
    // The start is column 2, row 2 of a 5 by 5 grid, id 12, so a step in any direction stays on
    // the map.
    const std::int32_t cur = battle.grid.Convert2Id(2, 2);
    const ForwardCase& c = GetParam();
    EXPECT_EQ(battle.grid.GetForwardCell(cur, c.forward), battle.grid.Convert2Id(c.column, c.row));
}

// The table fixes the less obvious choices: a diagonal forward steps along x only, and one with no
// z part, or of zero length, stays on the starting cell.
INSTANTIATE_TEST_SUITE_P(Directions, ForwardCell,
                         ::testing::Values(ForwardCase{{0, 0, 1000}, 2, 3}, ForwardCase{{0, 0, -1000}, 2, 1},
                                           ForwardCase{{1000, 0, 1000}, 3, 2},
                                           ForwardCase{{-1000, 0, -1000}, 1, 2},
                                           ForwardCase{{1000, 0, 0}, 2, 2}, ForwardCase{{0, 0, 0}, 2, 2}));

TEST(GridManagerTest, ForwardCellBeyondTheEdgeIsNone) {
    TestBattle battle(5, 5);
    // Row 4 is the last of five, so the step toward positive z has no cell to reach.
    EXPECT_EQ(battle.grid.GetForwardCell(battle.grid.Convert2Id(2, 4), VInt3(0, 0, 1000)), kNoneId);
}

TEST(GridManagerTest, SideNormalsNearnessAndQuadrants) {
    TestBattle battle(5, 5);
    GridManager& grid = battle.grid;
    const auto* c = grid.GetCell(2, 2);
    // The overload taking cells answers the same cell with the negative x direction, while the one
    // taking ids answers two equal ids with zero. Callers cannot swap one for the other in this
    // case.
    EXPECT_EQ(grid.GetCellSideNormal(c, c), VInt3(-1000, 0, 0));
    EXPECT_EQ(grid.GetCellSideNormal(12, 12), VInt3::zero);
    // Diagonal cells share a corner but no side, so there is no normal. For real neighbours it
    // points from the first cell to the second with length 1000.
    EXPECT_EQ(grid.GetCellSideNormal(c, grid.GetCell(3, 3)), VInt3::zero);
    EXPECT_EQ(grid.GetCellSideNormal(c, grid.GetCell(2, 3)), VInt3(0, 0, 1000));
    EXPECT_EQ(grid.GetCellSideNormal(c, grid.GetCell(1, 2)), VInt3(-1000, 0, 0));
    EXPECT_TRUE(grid.IsNearby(VInt3(2500, 0, 2500), grid.Convert2Id(2, 4), 2));
    EXPECT_FALSE(grid.IsNearby(VInt3(2500, 0, 2500), grid.Convert2Id(2, 4), 1));
    // Only cells in the same row or column count as near: (3, 3) is diagonal to (2, 2) and is
    // refused even at range 5.
    EXPECT_FALSE(grid.IsNearby(VInt3(2500, 0, 2500), grid.Convert2Id(3, 3), 5));
    EXPECT_FALSE(grid.IsNearby(VInt3(-5000, 0, 0), 0, 5));

    const VInt3 centre(2500, 0, 2500);
    // A coordinate equal to the centre's belongs to the positive side, so the quarters meet
    // without a gap. From First they run through negative x, then negative x and z, then negative
    // z.
    EXPECT_EQ(GridManager::GetCellQuadrant(centre, centre), CellQuadrant::First);
    EXPECT_EQ(GridManager::GetCellQuadrant(VInt3(2400, 0, 2500), centre), CellQuadrant::Second);
    EXPECT_EQ(GridManager::GetCellQuadrant(VInt3(2400, 0, 2400), centre), CellQuadrant::Third);
    EXPECT_EQ(GridManager::GetCellQuadrant(VInt3(2500, 0, 2400), centre), CellQuadrant::Fourth);
    EXPECT_EQ(grid.GetCellQuadrantPos(centre, CellQuadrant::Third), VInt3(2250, 0, 2250));
    // First and Third are opposite and share no side. The pairs below do share one, and the normal
    // points from the first quarter to the second.
    EXPECT_EQ(GridManager::GetCellQuadrantSideNormal(CellQuadrant::First, CellQuadrant::Third), VInt3::zero);
    EXPECT_EQ(GridManager::GetCellQuadrantSideNormal(CellQuadrant::Fourth, CellQuadrant::First),
              VInt3(0, 0, 1000));
    EXPECT_EQ(GridManager::GetCellQuadrantSideNormal(CellQuadrant::First, CellQuadrant::Fourth),
              VInt3(0, 0, -1000));
    EXPECT_EQ(GridManager::GetCellQuadrantSideNormal(CellQuadrant::Second, CellQuadrant::First),
              VInt3(1000, 0, 0));
    EXPECT_EQ(GridManager::GetCellQuadrantSideNormal(CellQuadrant::First, CellQuadrant::First),
              VInt3(-1000, 0, 0));
}

TEST(GridManagerTest, StaticUnitsHoldCellsAgainstOthers) {
    Engine::LogCapture log;
    TestBattle battle(3, 3);
    GridManager& grid = battle.grid;
    EXPECT_EQ(grid.GetMapStaticUnit(1, 1), 0);
    EXPECT_EQ(grid.GetMapStaticUnit(3, 0), -1);
    grid.ModifyMapStaticUnit(1, 1, 7);
    // The same unit may claim its cell again without an error; only a different unit is refused,
    // and then the first holder stays.
    grid.ModifyMapStaticUnit(1, 1, 7);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "该格子已有固定单位占有"), 0);
    grid.ModifyMapStaticUnit(1, 1, 8);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "该格子已有固定单位占有"), 1);
    EXPECT_EQ(grid.GetMapStaticUnit(1, 1), 7);
    // Writing 0 frees the cell whoever holds it, so this value cannot serve as a unit's id.
    grid.ModifyMapStaticUnit(1, 1, 0);
    EXPECT_EQ(grid.GetMapStaticUnit(1, 1), 0);
    grid.ModifyMapStaticUnit(-1, 0, 5);  // outside: ignored
}

TEST(GridManagerTest, PathQueriesOfTheGrid) {
    Engine::LogCapture log;
    TestBattle battle(4, 4);
    EXPECT_FALSE(battle.grid.FindPath(VInt3(-5000, 0, 0), VInt3(500, 0, 500)).has_value());
    // Both ends lie in cell (0, 0), so the path is that cell's centre and not the requested end
    // point.
    const auto same = battle.grid.FindPath(VInt3(100, 0, 100), VInt3(900, 0, 900));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same, (std::vector<VInt3>{{500, 0, 500}}));
    EXPECT_FALSE(battle.grid.HasWaypoints());
    EXPECT_FALSE(battle.grid.FindWaypoints(VInt3::zero, VInt3::zero).has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "当前地图没有路径点设置"));
}

TEST(BrushGridTest, CellsOutsideTheCountsAreNull) {
    BrushGrid brush;
    EXPECT_EQ(brush.GetGridSize(), 100);
    EXPECT_EQ(brush.GetSizeFactor(), 100);
    brush.Fill(3, 2);
    EXPECT_EQ(brush.GetCell(3, 0), nullptr);
    EXPECT_EQ(brush.GetCell(0, -1), nullptr);
    ASSERT_NE(brush.GetCell(0, 0), nullptr);
    // Cells are stored by column and then row, and the lookup returns the stored cell itself
    // rather than a copy.
    EXPECT_EQ(brush.GetCell(0, 0), &brush.m_GridColDatas[0].m_Col[0]);
}

struct FloatCellCase {
    Engine::Vector3 pos;
    std::int32_t column;  // -1: on no cell
    std::int32_t row;
};

TEST(BrushGridTest, FloatPositionsTruncateTowardZero) {
    BrushGrid brush;
    brush.Fill(3, 4);
    // Converting NaN or a value beyond the integer range to an integer is undefined in C++, so the
    // last cases need a check on the float before any cast.
    const FloatCellCase defaults[] = {{{0.5f, 0, 2.7f}, 0, 2},  {{-0.5f, 0, 0}, 0, 0},
                                      {{2.99f, 7, 3.5f}, 2, 3}, {{-1.0f, 0, 0}, -1, 0},
                                      {{3.0f, 0, 0}, -1, 0},    {{std::nanf(""), 0, 0}, -1, 0},
                                      {{1e30f, 0, 0}, -1, 0},   {{0, 0, -1e30f}, -1, 0}};
    for (const FloatCellCase& c : defaults) {
        const BrushGrid::GridData* cell = brush.GetCell(c.pos);
        if (c.column < 0) {
            EXPECT_EQ(cell, nullptr) << c.pos.x << "," << c.pos.z;
            continue;
        }
        ASSERT_NE(cell, nullptr) << c.pos.x << "," << c.pos.z;
        EXPECT_EQ(cell->X, c.column);
        EXPECT_EQ(cell->Y, c.row);
    }
    // 2 m cells from x = -2 m: the start is divided as floats, the cell size as integers.
    brush.SetGridSize(250);
    brush.SetXStart(-200);
    // 250 / 100 is 2 as integers and the start is -2.0, so (1.9 + 2) / 2 = 1.95 gives column 1 and
    // (-0.1 + 2) / 2 = 0.95 gives column 0.
    EXPECT_EQ(brush.GetCell(Engine::Vector3{1.9f, 0, 0})->X, 1);
    EXPECT_EQ(brush.GetCell(Engine::Vector3{-0.1f, 0, 0})->X, 0);
}

TEST(GridRecordTest, ConstructorSetsItsArgumentsAndStartsTheCosts) {
    auto start = std::make_shared<Grid>(0, 0, 0, true, nullptr);
    const Grid next(2, 3, 62, false, start);
    EXPECT_EQ(next.m_x, 2);
    EXPECT_EQ(next.m_z, 3);
    EXPECT_EQ(next.ID, 62);
    EXPECT_FALSE(next.m_PathWalkable);
    EXPECT_EQ(next.parent, start);
    EXPECT_EQ(next.m_h, 0);
    EXPECT_EQ(next.F + next.G + next.H, 0);
    EXPECT_EQ(next.sortedIndex, -1);
    EXPECT_TRUE(start->m_PathWalkable);
}

TEST(BrushGridTest, ReadsSceneDataAndRefusesBadDataKeepingItsValues) {
    Engine::LogCapture log;
    BrushGrid brush;
    const auto good = nlohmann::json::parse(R"({
        "m_XCount": 2, "m_YCount": 1, "m_SizeFactor": 100, "m_GridSize": 200, "m_GridXStart": -400,
        "m_GridYStart": 100,
        "m_GridColDatas": [
            {"m_Col": [{"X": 0, "Y": 0, "LBY": 1, "LTY": 2, "RBY": 3, "RTY": 4, "Attr": 1}]},
            {"m_Col": [{"X": 1, "Y": 0, "Attr": 0}]}
        ]})");
    // The good data is loaded first so that a refused load has values to keep that differ from the
    // defaults, such as 200 against 100. The second column's cell names no heights and is still
    // accepted.
    ASSERT_TRUE(brush.Load(good));
    EXPECT_EQ(brush.GetGridSize(), 200);
    EXPECT_EQ(brush.GetXStart(), -400);
    EXPECT_EQ(brush.GetCell(0, 0)->RTY, 4);
    EXPECT_EQ(brush.GetCell(1, 0)->Attr, 0);

    auto wrongCount = good;
    wrongCount["m_XCount"] = 3;
    // Makes the cell stored in column 1 claim X 0; a cell's own coordinates must agree with its
    // place in the lists.
    auto misplaced = good;
    misplaced["m_GridColDatas"][1]["m_Col"][0]["X"] = 0;
    // 50 / 100 is 0 as integers, which would leave a cell size of zero to divide by.
    auto tinyCells = good;
    tinyCells["m_GridSize"] = 50;
    auto hugeCount = good;
    hugeCount["m_XCount"] = 4294967298ull;  // would read as 2 if cut to 32 bits
    // Cut to 32 bits this would read as 1, the value the good data holds, so only a range check
    // can tell them apart.
    auto hugeHeight = good;
    hugeHeight["m_GridColDatas"][0]["m_Col"][0]["LBY"] = -4294967295ll;
    for (const auto& bad : {wrongCount, misplaced, tinyCells, hugeCount, hugeHeight}) {
        EXPECT_FALSE(brush.Load(bad));
        EXPECT_EQ(brush.GetXCount(), 2);
        EXPECT_EQ(brush.GetGridSize(), 200);
    }
    // Counts log entries and not refused loads: five bad inputs, six entries.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "BrushGrid"), 6);
}

}  // namespace
