#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

class UnitGridTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }
    TestBattle battle{6, 6};
};

TEST_F(UnitGridTest, ACreatureChangesBucketAsSoonAsItEntersAnotherCell) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    EXPECT_TRUE(battle.grid.GetEntity(0, 0)->HasCreature(hero->GetId()));
    hero->SetPosition(VInt3(999, 0, 500));
    EXPECT_TRUE(battle.grid.GetEntity(0, 0)->HasCreature(hero->GetId()));
    hero->SetPosition(VInt3(1000, 0, 500));
    EXPECT_FALSE(battle.grid.GetEntity(0, 0)->HasCreature(hero->GetId()));
    EXPECT_TRUE(battle.grid.GetEntity(1, 0)->HasCreature(hero->GetId()));
    EXPECT_EQ(hero->GetGridX(), 1);

    Engine::LogCapture log;
    hero->SetPosition(VInt3(-5000, 0, 500));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find, pos:"));
    EXPECT_TRUE(battle.grid.GetEntity(1, 0)->HasCreature(hero->GetId()));
}

TEST_F(UnitGridTest, CreaturesStandOnTheHeightOfTheirCell) {
    BrushGrid::GridData* cell = battle.brush.EditCell(2, 2);
    cell->LBY = cell->LTY = cell->RBY = cell->RTY = 750;
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(2500, 0, 2500));
    EXPECT_EQ(hero->GetPosition().y, 750);
}

TEST_F(UnitGridTest, DestroyTakesTheCreatureOutOfItsBucket) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    const std::int32_t id = hero->GetId();
    hero->Destroy();
    EXPECT_FALSE(battle.grid.GetEntity(0, 0)->HasCreature(id));
    EXPECT_FALSE(battle.grid.HasActor(0, 0));
}

TEST_F(UnitGridTest, ATowerHoldsItsOneCell) {
    Engine::LogCapture log;
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(2500, 0, 2500));
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), tower->GetId());
    EXPECT_EQ(battle.grid.GetEntity(2, 2)->GetEntities().front(), tower);
    auto* second = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(2600, 0, 2600));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "存在两个静态建筑或者防御塔需要占用同一个格子"), 1);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), tower->GetId());
    EXPECT_EQ(battle.grid.GetEntity(2, 2)->GetEntities().size(), 1u);
    (void)second;

    // The held cell is not walkable for the path search: the straight route through it takes a detour.
    const auto path = battle.grid.FindPath(VInt3(1500, 0, 2500), VInt3(3500, 0, 2500));
    ASSERT_TRUE(path.has_value());
    for (const VInt3& step : *path) EXPECT_NE(step, VInt3(2500, 0, 2500));
    tower->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), 0);
    EXPECT_EQ(tower->GetGridX(), kNoneId);

    tower->SetPosition(VInt3(-9000, 0, 0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find"));
}

struct FootprintCase {
    std::int32_t size;
    std::size_t cells;
};

class BuildingFootprint : public UnitGridTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(BuildingFootprint, CoversItsCellOrTheBlockAroundIt) {
    IEntity* made = battle.registry.NewCreature(em_EntityType_Well);
    auto* well = static_cast<SealEvilWell*>(made);
    well->SetId(battle.registry.AssignClientId());
    well->SetBuildingSize(GetParam().size);
    well->SetPosition(VInt3(2500, 0, 2500));
    EXPECT_EQ(well->GetHeldCells().size(), GetParam().cells);
    for (const BrushGrid::GridData* cell : well->GetHeldCells()) {
        EXPECT_EQ(battle.grid.GetMapStaticUnit(cell->X, cell->Y), well->GetId());
        EXPECT_EQ(battle.grid.GetEntity(cell->X, cell->Y)->GetBuildings().front(), well);
    }
    well->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), 0);
    EXPECT_TRUE(well->GetHeldCells().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuildingFootprint,
                         ::testing::Values(FootprintCase{999, 0}, FootprintCase{1000, 1},
                                           FootprintCase{1999, 1}, FootprintCase{2000, 9},
                                           FootprintCase{3999, 9}, FootprintCase{4000, 0}));

TEST_F(UnitGridTest, BuildingsSkipCellsHeldByOthers) {
    Engine::LogCapture log;
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(1500, 0, 1500));
    auto* camp = static_cast<PushCamp*>(battle.registry.NewCreature(em_EntityType_PushCamp));
    camp->SetId(battle.registry.AssignClientId());
    camp->SetBuildingSize(2000);
    camp->SetPosition(VInt3(2500, 0, 2500));
    EXPECT_EQ(camp->GetHeldCells().size(), 8u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "存在两个静态建筑或者防御塔需要占用同一个格子"), 1);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 1), tower->GetId());
}

}  // namespace
