/*
 * Exercises the buckets that list which units stand in which cell, on a fresh 4 by 4 battle for
 * each test. A unit is entered in the battle's registry first and put into a cell by a separate
 * Register call, so its position and its listing can disagree, and several tests depend on that.
 * Results are read back through the grid's queries, the bucket's lists and the returned reason
 * codes.
 */
#include <gtest/gtest.h>

#include "SpaceFixture.h"

using namespace BattleDll;
using SpaceTest::FakeEntity;
using SpaceTest::TestBattle;

namespace {

class GridEntityTest : public ::testing::Test {
protected:
    // Sets the id and position before the registry receives the unit. No cell lists it until the
    // test calls Register.
    FakeEntity* Make(UnitKind kind, std::int32_t id, VInt3 position) {
        auto* unit = new FakeEntity(kind);
        unit->SetId(id);
        unit->position = position;
        battle.registry.AddPropertyEntity(unit);
        return unit;
    }
    const BrushGrid::GridData* Cell(std::int32_t x, std::int32_t y) { return battle.grid.GetCell(x, y); }

    TestBattle battle{4, 4};
};

TEST_F(GridEntityTest, FirstRegistrationMakesTheBucketWithTheCellCentre) {
    FakeEntity* hero = Make(UnitKind::Creature, 1, VInt3(1500, 0, 2500));
    EXPECT_EQ(battle.grid.GetEntity(1, 2), nullptr);
    EXPECT_EQ(battle.grid.Register(Cell(1, 2), hero), ChangeGridFailReason::Success);
    const GridEntity* bucket = battle.grid.GetEntity(1, 2);
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->m_X, 1);
    EXPECT_EQ(bucket->m_Z, 2);
    // Cells are 1000 wide, so the centre of (1, 2) is 1 * 1000 + 500 and 2 * 1000 + 500.
    EXPECT_EQ(bucket->m_Pos, VInt3(1500, 0, 2500));
    EXPECT_EQ(battle.grid.Register(Cell(1, 2), hero), ChangeGridFailReason::SameActor);
    EXPECT_EQ(bucket->GetCreatures().size(), 1u);
    EXPECT_EQ(bucket->GetEntities().size(), 1u);
    EXPECT_TRUE(battle.grid.HasActor(1, 2));
    EXPECT_TRUE(battle.grid.HasActorById(battle.grid.Convert2Id(1, 2)));
    EXPECT_FALSE(battle.grid.HasActor(VInt3(-9000, 0, 0)));
    EXPECT_EQ(bucket->GetCreatureByIndex(0), hero);
    EXPECT_EQ(bucket->GetCreatureByIndex(-1), nullptr);
    EXPECT_EQ(bucket->GetCreatureByIndex(1), nullptr);
}

TEST_F(GridEntityTest, ACreatureMovesBetweenBuckets) {
    FakeEntity* hero = Make(UnitKind::Creature, 1, VInt3(500, 0, 500));
    battle.grid.Register(Cell(0, 0), hero);
    hero->position = VInt3(1500, 0, 500);
    // The position already lies in cell (1, 0), but the cell passed in decides, so the old listing
    // is still found.
    EXPECT_EQ(battle.grid.UnRegister(Cell(0, 0), hero), ChangeGridFailReason::Success);
    EXPECT_EQ(battle.grid.Register(Cell(1, 0), hero), ChangeGridFailReason::Success);
    // An emptied bucket stays in place, which is why these lookups can be dereferenced.
    EXPECT_TRUE(battle.grid.GetEntity(0, 0)->GetCreatures().empty());
    EXPECT_TRUE(battle.grid.GetEntity(0, 0)->GetEntities().empty());
    EXPECT_EQ(battle.grid.GetEntity(1, 0)->GetCreatures().front(), hero);
    // Cell (0, 0) has a bucket without the hero, while nothing was ever registered in (3, 3), so
    // it has no bucket. The two codes keep these cases apart.
    EXPECT_EQ(battle.grid.UnRegister(Cell(0, 0), hero), ChangeGridFailReason::GridNotThisActor);
    EXPECT_EQ(battle.grid.UnRegister(Cell(3, 3), hero), ChangeGridFailReason::NoGrid);
}

TEST_F(GridEntityTest, UnregisterByPositionNeedsTheListingCell) {
    FakeEntity* hero = Make(UnitKind::Creature, 1, VInt3(500, 0, 500));
    battle.grid.Register(Cell(0, 0), hero);
    // This second creature gives cell (1, 0) a bucket, so the first UnRegister below finds one
    // that lacks the hero.
    battle.grid.Register(Cell(1, 0), Make(UnitKind::Creature, 2, VInt3(1500, 0, 500)));
    hero->position = VInt3(1500, 0, 500);
    EXPECT_EQ(battle.grid.UnRegister(hero), ChangeGridFailReason::GridNotThisActor);
    hero->position = VInt3(-5000, 0, 0);
    EXPECT_EQ(battle.grid.UnRegister(hero), ChangeGridFailReason::NoGrid);
    EXPECT_TRUE(battle.grid.GetEntity(0, 0)->HasCreature(1));
    // Another point of cell (0, 0), since 600 / 1000 is 0: the cell has to match, not the exact
    // position.
    hero->position = VInt3(600, 0, 600);
    EXPECT_EQ(battle.grid.UnRegister(hero), ChangeGridFailReason::Success);
    EXPECT_FALSE(battle.grid.GetEntity(0, 0)->HasCreature(1));
}

TEST_F(GridEntityTest, TowersAndBuildingsStayListedAndHoldNoActor) {
    FakeEntity* tower = Make(UnitKind::Tower, 5, VInt3(2500, 0, 2500));
    FakeEntity* building = Make(UnitKind::Building, 6, VInt3(2500, 0, 2500));
    battle.grid.Register(Cell(2, 2), tower);
    battle.grid.Register(Cell(2, 2), building);
    battle.grid.Register(Cell(2, 2), building);  // listed twice: only creatures are tested for duplicates
    const GridEntity* bucket = battle.grid.GetEntity(2, 2);
    EXPECT_EQ(bucket->GetEntities().size(), 3u);
    EXPECT_EQ(bucket->GetBuildings().size(), 2u);
    EXPECT_FALSE(battle.grid.HasActor(2, 2));
    // The tower is listed, yet both forms of UnRegister refuse it and it keeps its place at the
    // front.
    EXPECT_EQ(battle.grid.UnRegister(Cell(2, 2), tower), ChangeGridFailReason::GridNotThisActor);
    EXPECT_EQ(battle.grid.UnRegister(tower), ChangeGridFailReason::GridNotThisActor);
    EXPECT_EQ(bucket->GetEntities().front(), tower);
}

TEST_F(GridEntityTest, ItemsHaveTheirOwnList) {
    // Built by hand because Make enters units through AddPropertyEntity, while an item goes in
    // through AddItem.
    auto* item = new FakeEntity(UnitKind::Item, em_EntityType_Item);
    item->SetId(9);
    battle.registry.AddItem(item);
    battle.grid.Register(Cell(0, 0), item);
    battle.grid.Register(Cell(0, 0), item);
    const GridEntity* bucket = battle.grid.GetEntity(0, 0);
    EXPECT_EQ(bucket->GetItems().size(), 1u);
    EXPECT_TRUE(bucket->HasEntity(item));
    EXPECT_TRUE(bucket->GetEntities().empty());
    EXPECT_EQ(battle.grid.UnRegister(Cell(0, 0), item), ChangeGridFailReason::Success);
    EXPECT_TRUE(bucket->GetItems().empty());
}

TEST_F(GridEntityTest, QuartersOfACell) {
    const VInt3 centre(1500, 0, 1500);
    EXPECT_EQ(battle.grid.GetCellQuadrantCreatureEmptyPos(centre), VInt3(1750, 0, 1750));
    FakeEntity* onCentre = Make(UnitKind::Creature, 1, centre);
    battle.grid.Register(Cell(1, 1), onCentre);
    EXPECT_TRUE(battle.grid.IsCellQuadrantHasCreature(CellQuadrant::First, centre));
    // A creature exactly on the centre takes the first quarter, so the answer moves to the second:
    // 1500 - 250 and 1500 + 250.
    EXPECT_EQ(battle.grid.GetCellQuadrantCreatureEmptyPos(centre), VInt3(1250, 0, 1750));
    battle.grid.Register(Cell(1, 1), Make(UnitKind::Creature, 2, VInt3(1400, 0, 1600)));
    battle.grid.Register(Cell(1, 1), Make(UnitKind::Creature, 3, VInt3(1400, 0, 1400)));
    EXPECT_EQ(battle.grid.GetCellQuadrantCreatureEmptyPos(centre), VInt3(1750, 0, 1250));
    battle.grid.Register(Cell(1, 1), Make(UnitKind::Creature, 4, VInt3(1600, 0, 1400)));
    // With all four quarters taken, zero stands for "no free place".
    EXPECT_EQ(battle.grid.GetCellQuadrantCreatureEmptyPos(centre), VInt3::zero);
}

}  // namespace
