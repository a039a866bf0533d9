/*
 * Pins the battle helper functions to exact results, from hit shapes, target checks and grid
 * searches to random positions, text parsers, unit conversions, item spawning and death
 * experience. Pure helpers run without a battle; the others use a small grid, which they find
 * through the running battle and not through an argument. The random tests seed the shared
 * generator, repeat the draws by hand, seed it again and call the helper, so they fix the number
 * and ranges of the draws as well as the result.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/tool/BattleTool.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

class BattleToolTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }
    // Ten by ten cells of 1000 mm, so cell (5, 5) has its centre at 5500, 5500.
    TestBattle battle{10, 10};
};

// A property entity that stays out of the cell buckets.
class Unlisted : public PropertyEntity {};

TEST(BattleToolShapes, HitAreasIncludeTheirBorders) {
    const VInt3 centre(1000, 0, 1000);
    // The point lies 2000 mm from the centre, equal to the radius, and still counts; one
    // millimetre more does not.
    EXPECT_TRUE(BattleTool::isInCircle(VInt3(1000, 0, 3000), VInt(2000), centre));
    EXPECT_FALSE(BattleTool::isInCircle(VInt3(1000, 0, 3001), VInt(2000), centre));
    // Sector of 90 degrees facing +z: exactly 45 degrees off at exactly the radius passes.
    EXPECT_TRUE(
        BattleTool::isInSector(VInt3(1000, 0, 3000), VInt3::forward, VInt(2000), VFactor(90, 1), centre));
    // The offset (700, 1000) is about 35 degrees off +z and within the half angle of 45. The next
    // point, with (1000, 900), is about 48 degrees off and fails although its distance fits.
    EXPECT_TRUE(
        BattleTool::isInSector(VInt3(1700, 0, 2000), VInt3::forward, VInt(2000), VFactor(90, 1), centre));
    EXPECT_FALSE(
        BattleTool::isInSector(VInt3(2000, 0, 1900), VInt3::forward, VInt(2000), VFactor(90, 1), centre));
    EXPECT_FALSE(
        BattleTool::isInSector(VInt3(1000, 0, 3001), VInt3::forward, VInt(2000), VFactor(90, 1), centre));
    // Rectangle 3 m wide, 4 m long: lateral 2 x d x sin, forward 2 x d x cos, on the x1000 scale.
    EXPECT_TRUE(BattleTool::isInRectangle(VInt3(2000, 0, 2000), VInt3::forward, VInt(3000000), VInt(4000000),
                                          centre));
    // The offset of 1600 to the side gives 2 x 1600 x 1000 = 3200000, over the 3000000 allowed.
    // The point before has 1000 and gives 2000000.
    EXPECT_FALSE(BattleTool::isInRectangle(VInt3(2600, 0, 2000), VInt3::forward, VInt(3000000), VInt(4000000),
                                           centre));
    // Directly behind the centre: the forward value is negative, so it passes when the lateral value fits.
    EXPECT_TRUE(BattleTool::isInRectangle(VInt3(1000, 0, -9000), VInt3::forward, VInt(3000000), VInt(4000000),
                                          centre));
}

// The answer goes by the exact type: a push hero can be attacked, the plain hero type cannot, and
// a number without a type of its own is refused.
TEST(BattleToolKinds, AttackableTypes) {
    for (emEntityType yes :
         {em_EntityType_Actor, em_EntityType_PassTower, em_EntityType_PushHero, em_EntityType_GuardTower,
          em_EntityType_WildMonster, em_EntityType_MasterWell, em_EntityType_MasterMainWell,
          em_EntityType_MasterHero, em_EntityType_MasterMonster})
        EXPECT_TRUE(BattleTool::IsAttackableEntityType(yes)) << yes;
    for (emEntityType no :
         {em_EntityType_None, em_EntityType_Hero, em_EntityType_PushCamp, em_EntityType_Well,
          em_EntityType_PassHero, em_EntityType_Item, em_EntityType_Building, em_EntityType_PassWorker,
          em_EntityType_Effect, static_cast<emEntityType>(40)})
        EXPECT_FALSE(BattleTool::IsAttackableEntityType(no)) << no;
}

TEST_F(BattleToolTest, ValidTargetsAreLiveAndOfTheAskedId) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    // An id of 0 asks for no particular unit. Any other id has to match, which catches a pointer
    // that now leads to a different unit.
    EXPECT_TRUE(BattleTool::IsEntityValide(hero, 0));
    EXPECT_TRUE(BattleTool::IsEntityValide(hero, hero->GetId()));
    EXPECT_FALSE(BattleTool::IsEntityValide(hero, hero->GetId() + 1));
    EXPECT_FALSE(BattleTool::IsEntityValide(nullptr, 0));
    hero->SetHpRuntime(0);
    EXPECT_FALSE(BattleTool::IsEntityValide(hero, 0));
}

// Eighteen heroes and the target make 19 units, and the search still finds a unit that is in no
// cell bucket. The twentieth unit switches it to the grid, where the same target is missed.
TEST_F(BattleToolTest, NearbyEnemiesSearchTheGridSquareFromTwentyUnits) {
    auto* target = new Unlisted();
    target->SetObjectType(em_EntityType_Actor);
    target->SetGroup(1);
    target->SetId(battle.registry.AssignClientId());
    target->SetHpRuntime(10);
    target->SetPosition(VInt3(5500, 0, 5500));
    battle.registry.AddPropertyEntity(target);
    for (int i = 0; i < 18; ++i)
        Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500 + 100 * i), 0);
    std::vector<IEntity*> found;
    ASSERT_EQ(battle.registry.GetCreatures().size(), 19u);
    EXPECT_TRUE(BattleTool::GetNearbyEnemies(VInt3(5000, 0, 5000), 2000, 0, found));
    EXPECT_EQ(found, (std::vector<IEntity*>{target}));

    Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(9500, 0, 9500), 0);
    EXPECT_FALSE(
        BattleTool::GetNearbyEnemies(VInt3(5000, 0, 5000), 2000, 0, found));  // the target is in no bucket
    auto* enemy = Spawn<GuardHero>(battle, em_EntityType_GuardHero, VInt3(6500, 0, 5000), 1);
    auto* edge = Spawn<GuardHero>(battle, em_EntityType_GuardHero, VInt3(7000, 0, 5000), 1);
    // The list holds only this call's finds: the target from the first search is gone from it.
    EXPECT_TRUE(BattleTool::GetNearbyEnemies(VInt3(5000, 0, 5000), 2000, 0, found));
    EXPECT_EQ(found, (std::vector<IEntity*>{enemy}));  // exactly at the distance is out of reach
    (void)edge;
}

TEST_F(BattleToolTest, EntityCountByTypeBits) {
    std::vector<IEntity*> units{Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500)),
                                Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(1500, 0, 500)),
                                nullptr};
    // Bit n of the mask admits the entity type with number n. The null entry in the list is passed
    // over.
    EXPECT_EQ(BattleTool::GetEntityCount(&units, (1 << 7) | (1 << 10)), 2);
    EXPECT_EQ(BattleTool::GetEntityCount(&units, 1 << 7), 1);
    // A missing list counts as 0 even with all bits set.
    EXPECT_EQ(BattleTool::GetEntityCount(nullptr, -1), 0);
}

TEST_F(BattleToolTest, CellsInRangeAndBuildingPlaces) {
    battle.brush.EditCell(5, 5)->Attr = 0;
    // The edit is made on the brush; the reload carries it into the grid that the helpers read.
    battle.Reload();
    std::vector<const BrushGrid::GridData*> cells;
    BattleTool::FindCellsInRange(VInt3(5500, 0, 5500), 1, cells);
    // Range 1 spans 3 x 3 cells, of which eight come back without the edited one in the middle.
    // The order is by x and then by y: 44 comes first, then 45.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells.front()->X * 10 + cells.front()->Y, 44);
    EXPECT_EQ(cells[1]->X * 10 + cells[1]->Y, 45);
    EXPECT_FALSE(BattleTool::IsValidBuildingGrid(5, 5, 2000, nullptr));
    EXPECT_TRUE(BattleTool::IsValidBuildingGrid(2, 2, 2000, nullptr));
    auto* camp = static_cast<PushCamp*>(battle.registry.NewCreature(em_EntityType_PushCamp));
    camp->SetId(battle.registry.AssignClientId());
    camp->SetBean(UnitsTest::BuildingRow(1000));
    camp->SetPosition(VInt3(2500, 0, 2500));
    // The last argument names a building to leave out of the check, so a camp does not block its
    // own cell. Without it the same cell is taken.
    EXPECT_TRUE(BattleTool::IsValidBuildingGrid(2, 2, 1000, camp));
    EXPECT_FALSE(BattleTool::IsValidBuildingGrid(2, 2, 1000, nullptr));
}

TEST_F(BattleToolTest, RandomPositionsDrawInTheirFixedOrder) {
    ZRandom::Seed(12345u);
    const VInt3 circle = BattleTool::RandomPosInCircle(VInt3(1000, 0, 1000), VInt(0));
    ZRandom::Seed(12345u);
    // Repeats by hand the draws that the helper makes, with the same ranges and in the same order.
    ZRandom::Random(0, 157);
    ZRandom::Random(0, 0);
    ZRandom::Random(0, 1);
    ZRandom::Random(0, 1);
    // The fifth number serves as a fingerprint of the generator: it comes out the same after the
    // helper only if the helper has advanced the generator equally far.
    const std::uint32_t afterFour = ZRandom::Random();
    ZRandom::Seed(12345u);
    (void)BattleTool::RandomPosInCircle(VInt3(1000, 0, 1000), VInt(0));
    EXPECT_EQ(ZRandom::Random(), afterFour);  // the four draws in their order, even with radius 0
    EXPECT_EQ(circle, VInt3(1000, 0, 1000));

    ZRandom::Seed(7u);
    // Each draw has its own statement because the evaluation order of function arguments is not
    // fixed, and x has to be drawn before z.
    const std::int32_t dx = ZRandom::Random(-500, 500);
    const std::int32_t dz = ZRandom::Random(-500, 500);
    ZRandom::Seed(7u);
    // The offset is added to the centre of the cell, so 3200 becomes 3500 and 4900 becomes 4500,
    // and the height 77 is dropped.
    EXPECT_EQ(BattleTool::GetCellRandomPosition(VInt3(3200, 77, 4900)), VInt3(3500 + dx, 0, 4500 + dz));

    ZRandom::Seed(9u);
    const std::int32_t ax = ZRandom::Random(-300, 300);
    const std::int32_t az = ZRandom::Random(-300, 300);
    ZRandom::Seed(9u);
    // Here the offset goes onto the position itself, and its height of 5 is kept.
    EXPECT_EQ(BattleTool::GetAroundPosition(300, VInt3(5000, 5, 5000)), VInt3(5000 + ax, 5, 5000 + az));
    // Off the grid every candidate fails: 20 tries of two draws, then the position itself.
    ZRandom::Seed(9u);
    for (int draw = 0; draw < 40; ++draw) ZRandom::Random(-10, 10);
    const std::uint32_t afterForty = ZRandom::Random();
    ZRandom::Seed(9u);
    EXPECT_EQ(BattleTool::GetAroundPosition(10, VInt3(-50000, 0, 0)), VInt3(-50000, 0, 0));
    EXPECT_EQ(ZRandom::Random(), afterForty);
}

// The strings list the highest row first, so the two open lines are rows 2 and 1. With one free
// cell left, the result does not depend on the seed.
TEST_F(BattleToolTest, FreeCellAroundABuildingFootprint) {
    // Around the 3 x 3 footprint of (2, 2) only (4, 1) and (4, 2) are walkable, and a unit stands on (4, 2).
    TestBattle small(5, 5, {"#####", "#####", "#....", "#....", "#####"});
    Spawn<PushHero>(small, em_EntityType_PushHero, VInt3(4500, 0, 2500));
    ZRandom::Seed(3u);
    EXPECT_EQ(BattleTool::GetBuildingAroundPosition(1000, 2, 2), VInt3(4500, 0, 1500));
    // The wall at x = 4 closes the last cells around the footprint, and zero is the answer when
    // nothing is free. The newer battle is the one that the helper now reads.
    TestBattle closed(5, 5, {"#####", "#####", "#...#", "#...#", "#####"});
    EXPECT_EQ(BattleTool::GetBuildingAroundPosition(1000, 2, 2), VInt3::zero);
}

TEST(BattleToolParsers, NumberListsAndTheirErrors) {
    Engine::LogCapture log;
    // Parsing stops at the first bad entry and keeps what came before it, so the 2 is lost.
    EXPECT_EQ(BattleTool::ParseInts("1||2", '|'), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ParseInts error,datas[i] is not a number"));
    // Empty text gives no list at all, unlike a number too large for 32 bits, which gives an empty
    // list further down.
    EXPECT_FALSE(BattleTool::ParseInts("", '|').has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ParseInts str is null or empty"));
    EXPECT_EQ(BattleTool::ParseInts("-3+ 4+5", '+'), (std::vector<std::int32_t>{-3, 4, 5}));
    EXPECT_EQ(BattleTool::ParseLongs("9000000000|1", '|'), (std::vector<std::int64_t>{9000000000LL, 1}));
    EXPECT_EQ(BattleTool::ParseInts("9000000000", '|'), (std::vector<std::int32_t>{}));
    EXPECT_EQ(BattleTool::ParseVInt3("1000+0+-2500", '+'), VInt3(1000, 0, -2500));
    // A vector needs three numbers; with fewer it becomes zero as a whole. In a list such an entry
    // keeps its place, as the lone 7 shows.
    EXPECT_EQ(BattleTool::ParseVInt3("1+2", '+'), VInt3::zero);
    EXPECT_EQ(BattleTool::ParseVInt3List("1+2+3|4+5+6|7", '|', '+'),
              (std::vector<VInt3>{{1, 2, 3}, {4, 5, 6}, VInt3::zero}));
}

TEST(BattleToolParsers, DropLists) {
    Engine::LogCapture log;
    std::vector<ZEL::DropConfig> drops;
    // A third number is the probability, and an entry without one gets 1000. Results are appended,
    // so the calls add 2, 1, 0 and 1 entries, and the empty text logs no error.
    BattleTool::ParseDropItems("10+2|11+1+500", drops);
    BattleTool::ParseDropItems("5+1", drops);
    BattleTool::ParseDropItems("", drops);
    BattleTool::ParseDropItems("x+1|6+2", drops);
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[0].m_ItemCfgId, 10);
    EXPECT_EQ(drops[0].m_ItemCount, 2);
    EXPECT_EQ(drops[0].m_Probability, 1000);
    EXPECT_EQ(drops[1].m_Probability, 500);
    EXPECT_EQ(drops[2].m_ItemCfgId, 5);
    EXPECT_EQ(drops[2].m_Probability, 1000);
    EXPECT_EQ(drops[3].m_ItemCfgId, 6);  // the bad entry is refused with an error, the rest kept
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ParseDropItems"), 1);
}

TEST(BattleToolConversions, FramesAnglesAndPlanes) {
    // Frames over the frame rate, divided by a speed where 1000 is normal: 60 / 30 is 2000 ms, and
    // 45 / 30 at speed 1500 is 1000 ms. Fractions are cut, so 11.1 becomes 11, and speed 0 gives 0
    // instead of a division by zero.
    EXPECT_EQ(BattleTool::ConvertFrame2MS(60, 1000, 30), 2000);
    EXPECT_EQ(BattleTool::ConvertFrame2MS(45, 1500, 30), 1000);
    EXPECT_EQ(BattleTool::ConvertFrame2MS(1, 3000, 30), 11);
    EXPECT_EQ(BattleTool::ConvertFrame2MS(1, 0, 30), 0);
    EXPECT_EQ(BattleTool::AniFrameCountPerSec, 30);
    EXPECT_EQ(BattleTool::Deg2Rad(VInt(180000)).i, 3141);
    // The part of a degree is dropped first: 90.999 degrees convert like 90, to 1570 thousandths.
    // Converting back is not exact either, as the next check shows.
    EXPECT_EQ(BattleTool::Deg2Rad(VInt(90999)).i, 1570);
    EXPECT_EQ(BattleTool::Rad2Deg(VInt(3141)).i, 179971);
    EXPECT_EQ(BattleTool::ProjectVectorOnPlane(VInt3::up, VInt3(300, 400, 500)), VInt3(300, 0, 500));
}

TEST_F(BattleToolTest, SpawnedItemsTakeTheNextIdAndTheBattleTime) {
    battle.battleTime = 1240;
    // Uses up id 1, so the item has to take 2.
    battle.registry.AssignClientId();
    IEntity* item = BattleTool::SpawPickableItem(VInt3(1500, 0, 1500), 301, 2, 7);
    auto* pickable = dynamic_cast<PickableItem*>(item);
    ASSERT_NE(pickable, nullptr);
    EXPECT_EQ(item->GetId(), 2);
    EXPECT_EQ(pickable->GetItemCfgId(), 301);
    EXPECT_EQ(pickable->GetItemCount(), 2);
    EXPECT_EQ(pickable->GetOwnerId(), 7);
    EXPECT_EQ(pickable->GetSpawnTime(), 1240);
    EXPECT_EQ(item->GetPosition(), VInt3(1500, 0, 1500));
    EXPECT_EQ(battle.registry.GetEquips(), (std::vector<IEntity*>{item}));
    EXPECT_EQ(battle.registry.GetEntity(2), item);
}

TEST_F(BattleToolTest, DeathExperienceGoesToEnemiesThatReceiveIt) {
    UnitsTest::LevelTable table({{3, 100, 20}});
    auto* enemy = Spawn<GuardHero>(battle, em_EntityType_GuardHero, VInt3(2500, 0, 2500), 1);
    auto* friendHero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(2500, 0, 2500), 0);
    auto* farEnemy = Spawn<GuardHero>(battle, em_EntityType_GuardHero, VInt3(9500, 0, 9500), 1);
    auto* monster = Spawn<MoveableCreature>(battle, em_EntityType_Actor, VInt3(2500, 0, 2500), 1);
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(3500, 0, 3500), 1);
    // The monster is left out and gets no level row. It stands beside the enemy hero in the same
    // group, and its experience has to stay 0.
    for (PropertyEntity* unit : std::initializer_list<PropertyEntity*>{enemy, friendHero, farEnemy, tower}) {
        unit->SetLevelCfg(t_levelBean::GetConfig(3));
        unit->SetLevel(1);
    }
    // The amount is not shared out: half of 140 would be 70 and too little for a level, yet both
    // the enemy hero and the tower reach level 2.
    BattleTool::DeadAreaExp(3, 0, 2, VInt3(2000, 0, 2000), 5);  // 100 + 2 x 20 = 140
    EXPECT_EQ(enemy->GetExp(), 20);                             // need(1) = 120: one level up, 20 over
    EXPECT_EQ(enemy->GetLevel(), 2);
    EXPECT_EQ(tower->GetLevel(), 2);
    EXPECT_EQ(friendHero->GetExp(), 0);
    EXPECT_EQ(farEnemy->GetExp(), 0);
    EXPECT_EQ(monster->GetExp(), 0);
}

}  // namespace
