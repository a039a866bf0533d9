/*
 * Checks how units and the battle grid keep each other up to date on a map of 6 by 6 cells, each
 * 1000 mm wide. Setting a position drives it all: it picks the cell, moves a creature between
 * buckets, sets its height, and marks a tower's cell as taken. Destroy and LeaveGrid undo this,
 * and the path search reads the towers' marks.
 */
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
    // A position off the map has no cell, so the error is logged and the creature stays listed in
    // its last bucket.
    hero->SetPosition(VInt3(-5000, 0, 500));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find, pos:"));
    EXPECT_TRUE(battle.grid.GetEntity(1, 0)->HasCreature(hero->GetId()));
}

TEST_F(UnitGridTest, CreaturesStandOnTheHeightOfTheirCell) {
    BrushGrid::GridData* cell = battle.brush.EditCell(2, 2);
    // With all four corners at 750, the height is the same wherever in the cell the hero stands.
    cell->LBY = cell->LTY = cell->RBY = cell->RTY = 750;
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(2500, 0, 2500));
    EXPECT_EQ(hero->GetPosition().y, 750);
}

TEST_F(UnitGridTest, DestroyTakesTheCreatureOutOfItsBucket) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    // The id is read before Destroy, as the checks after it must not depend on the unit.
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
    // Start and goal lie on either side of the held cell in the same row, so a straight path would
    // step on its centre.
    for (const VInt3& step : *path) EXPECT_NE(step, VInt3(2500, 0, 2500));
    tower->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), 0);
    EXPECT_EQ(tower->GetGridX(), kNoneId);

    tower->SetPosition(VInt3(-9000, 0, 0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find"));
}

}  // namespace
