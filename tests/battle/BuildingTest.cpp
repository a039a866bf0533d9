#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::BuildingRow;
using UnitsTest::Spawn;

namespace {

constexpr const char* kOverlap = "存在两个静态建筑或者防御塔需要占用同一个格子";

class BuildingTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }

    template <typename T>
    T* Make(emEntityType type, std::int32_t size, const VInt3& position) {
        auto* building = static_cast<T*>(battle.registry.NewCreature(type));
        building->SetId(battle.registry.AssignClientId());
        building->SetBean(BuildingRow(size));
        building->SetPosition(position);
        return building;
    }

    TestBattle battle{6, 6};
};

struct FootprintCase {
    std::int32_t size;
    std::size_t cells;
};

class BuildingFootprint : public BuildingTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(BuildingFootprint, CoversItsCellOrTheBlockAroundIt) {
    auto* well = Make<SealEvilWell>(em_EntityType_Well, GetParam().size, VInt3(2500, 0, 2500));
    EXPECT_EQ(well->GetBuildingGrids().size(), GetParam().cells);
    EXPECT_EQ(well->GetGridX(), 2);  // the cell under the origin is recorded even without a footprint
    for (const BrushGrid::GridData* cell : well->GetBuildingGrids()) {
        EXPECT_EQ(battle.grid.GetMapStaticUnit(cell->X, cell->Y), well->GetId());
        EXPECT_EQ(battle.grid.GetEntity(cell->X, cell->Y)->GetBuildings().front(), well);
    }
    well->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), 0);
    EXPECT_TRUE(well->GetBuildingGrids().empty());
    EXPECT_EQ(well->GetGridX(), kNoneId);
    EXPECT_EQ(well->GetGridY(), kNoneId);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuildingFootprint,
                         ::testing::Values(FootprintCase{999, 0}, FootprintCase{1000, 1},
                                           FootprintCase{1999, 1}, FootprintCase{2000, 9},
                                           FootprintCase{3999, 9}, FootprintCase{4000, 0}));

TEST_F(BuildingTest, ABlockSkipsOnlyTheCellsOthersHold) {
    Engine::LogCapture log;
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(1500, 0, 1500));
    auto* camp = Make<PushCamp>(em_EntityType_PushCamp, 2000, VInt3(2500, 0, 2500));
    EXPECT_EQ(camp->GetBuildingGrids().size(), 8u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, kOverlap), 1);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 1), tower->GetId());
}

TEST_F(BuildingTest, AOneCellBuildingOnAForeignMarkTakesNothingAndLaterFreesNothing) {
    Engine::LogCapture log;
    auto* first = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500));
    auto* second = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2600, 0, 2400));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, kOverlap), 1);
    EXPECT_TRUE(second->GetBuildingGrids().empty());
    EXPECT_EQ(second->GetGridX(), 2);
    second->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), first->GetId());
    EXPECT_EQ(battle.grid.GetEntity(2, 2)->GetBuildings().size(), 1u);
}

TEST_F(BuildingTest, AMoveInsideTheSameCellKeepsTheCells) {
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 2000, VInt3(2500, 0, 2500));
    const auto before = well->GetBuildingGrids();
    battle.grid.ModifyMapStaticUnit(1, 1, 0);  // would be taken again by a fresh footprint
    well->SetPosition(VInt3(2900, 0, 2100));
    EXPECT_EQ(well->GetBuildingGrids(), before);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 1), 0);
    well->SetPosition(VInt3(3500, 0, 2500));
    EXPECT_EQ(well->GetGridX(), 3);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(4, 2), well->GetId());
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 2), 0);
}

TEST_F(BuildingTest, OffTheGridKeepsThePreviousCells) {
    Engine::LogCapture log;
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500));
    well->SetPosition(VInt3(-9000, 0, 0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find"));
    EXPECT_EQ(well->GetBuildingGrids().size(), 1u);
    EXPECT_EQ(well->GetGridX(), 2);
}

}  // namespace
