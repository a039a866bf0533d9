// The master-match spawner on the bundled map and on small variations of it: the fixed order and ids, the
// boss's main well, the wells' timers and groups, every push hero on the first player point with its role
// drawn when it has none, revival at that point, points of other kinds left alone, and missing data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MasterMatch.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/MasterBattleSpawer.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/Tower.h"
#include "config/tables/MapTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using nlohmann::json;

namespace {

// Fixed, so that two starts within one test draw the same random numbers and can be compared.
constexpr std::uint32_t kSeed = 4242;

// Uses the standard three master players unless a test passes its own. The fight id of 31 is not
// looked at by the tests here.
BattleData Data(std::vector<Packet_BattlePlayer> players = HostTest::MasterPlayers()) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MasterStartData(31, kSeed, std::move(players));
    return data;
}

std::vector<Packet_BattlePlayer> PlayersWithRoles(const std::vector<std::int64_t>& roles) {
    std::vector<Packet_BattlePlayer> players = HostTest::MasterPlayers();
    // Surplus players are cut off and missing ones filled with copies of the last. The loop then
    // numbers the ids from 1001 again, since copies would otherwise share one.
    players.resize(roles.size(), players.back());
    for (std::size_t i = 0; i < roles.size(); ++i) {
        players[i].m_ID = 1001 + static_cast<std::int64_t>(i);
        players[i].m_RoleCfgId = roles[i];
    }
    return players;
}

// Joins the point's separate coordinates, so that they can be compared exactly with an entity's
// position.
VInt3 PositionOf(const ZEL::SpawPoint& point) {
    return VInt3(point.m_X, point.m_Y, point.m_Z);
}

// Keeps the order of the list, so a comparison checks the spawn order as well as the ids.
std::vector<std::int32_t> Ids(const std::vector<Entity*>& entities) {
    std::vector<std::int32_t> ids;
    for (const Entity* entity : entities) ids.push_back(entity->GetId());
    return ids;
}

// Both helpers dereference what the running match provides, so they may be called only after
// match.Start. After a restart they must be asked again, as the earlier spawner belongs to the
// ended battle.
class MasterSpawnerTest : public ::testing::Test {
protected:
    static MasterBattleSpawer& Spawner() { return *HostTest::MasterMatch::Spawner(); }
    static ObjectManager& Registry() { return *BattleManager::GetObjectManager(); }

    HostTest::MasterMatch match;
};

TEST_F(MasterSpawnerTest, TheBundledMapIsSpawnedInItsFixedOrder) {
    match.Start(Data());
    // Main well 1, wells 2 to 4, towers 5 and 6, push heroes 7 to 9 in player order.
    EXPECT_EQ(Ids(Spawner().GetMapEntities()), (std::vector<std::int32_t>{2, 3, 4, 1, 5, 6, 7, 8, 9}));
    // Four wells, two towers and three heroes: the registry holds nothing beyond the map's
    // entities.
    EXPECT_EQ(Registry().GetCreatures().size(), 9u);
    const ZEL::BRKMapConfig& config = *Spawner().GetMapConfig();
    // The players' point is the first entry of m_GuardHeroes, although the heroes placed on it are
    // push heroes.
    const VInt3 playerPoint = PositionOf(*config.m_GuardHeroes.front().Get());
    const auto players = HostTest::MasterPlayers();
    const std::vector<PushHero*>& heroes = *Spawner().GetPushHeroes();
    ASSERT_EQ(heroes.size(), players.size());
    // Heroes are matched to players by index. All of them share one position, birth point and
    // facing; nothing spreads them out.
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        EXPECT_EQ(heroes[i]->GetBattlePlayerId(), players[i].m_ID);
        EXPECT_EQ(heroes[i]->GetGroup(), GroupId::PushGroupId);
        EXPECT_EQ(heroes[i]->GetLevel(), players[i].m_Level);
        EXPECT_EQ(heroes[i]->GetPosition(), playerPoint);
        EXPECT_EQ(heroes[i]->GetBornPosition(), playerPoint);
        EXPECT_EQ(heroes[i]->GetForward(), heroes[0]->GetForward());
        EXPECT_TRUE(heroes[i]->CanAlive());
    }
    // Id 7 is the first push hero, that of player 1001, whom the level treats as the current
    // player.
    EXPECT_EQ(match.Environment().level->curPlayer->m_HeroId, 7);
    for (const Entity* entity : Spawner().GetMapEntities()) {
        // The heroes are the only entities of the push side; wells and towers all belong to the
        // guard side.
        const bool hero = entity->GetObjectType() == em_EntityType_PushHero;
        EXPECT_EQ(entity->GetGroup(), hero ? GroupId::PushGroupId : GroupId::GuardGroupId);
    }
}

TEST_F(MasterSpawnerTest, TheMainWellTakesItsBossFromTheStageAndItsTimeFromThePoint) {
    match.Start(Data());
    // The spawner returns a general well type; the cast relies on this mode's own main well class,
    // which the object type below confirms.
    auto* main = static_cast<MasterMainSealEvilWell*>(Spawner().GetMainWell());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetObjectType(), em_EntityType_MasterMainWell);
    EXPECT_EQ(main->GetWellType(), WellType::MainWell);
    // The start data is for stage 1, so row 1 holds the expected boss and level. The well itself
    // takes the boss's level too.
    const auto stage = t_masterLevelBean::GetConfig(1);
    EXPECT_EQ(main->m_BossHeroCfgId, stage->t_boss_hero_id);
    EXPECT_EQ(main->m_BossLevel, stage->t_boss_level);
    EXPECT_EQ(main->GetLevel(), stage->t_boss_level);
    const ZEL::MainWellSpawPoint& point = *Spawner().GetMapConfig()->m_MainWell.Get();
    EXPECT_EQ(main->GetAutoUnsealTime(), point.m_AutoUnsealTime);
    EXPECT_EQ(main->m_MapConfigId, point.m_MapConfigId);
    // The boss's point: a free walkable cell around the well's cell, within the ring of size 5000.
    const GridManager& grid = *BattleManager::GetGridManager();
    const BrushGrid::GridData* cell = grid.GetCell(main->m_MonsterPoint);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Attr, 1);
    // The larger of the two axis distances is the ring around the well's cell: a cell 3 across and
    // 1 up lies on ring 3. Rings 3 and 4 are accepted, 2 is too near and 5 too far.
    EXPECT_GT(std::max(std::abs(cell->X - main->GetGridX()), std::abs(cell->Y - main->GetGridY())), 2);
    EXPECT_LE(std::max(std::abs(cell->X - main->GetGridX()), std::abs(cell->Y - main->GetGridY())), 4);
}

TEST_F(MasterSpawnerTest, TheWellsTakeTheirGroupsAndTimersFromTheirPoints) {
    match.Start(Data());
    const ZEL::BRKMapConfig& config = *Spawner().GetMapConfig();
    const std::vector<SealEvilWell*>& wells = *Spawner().GetWells();
    ASSERT_EQ(wells.size(), config.m_Wells.size());
    // Wells and points are paired by index, so the spawner has to keep the order of the
    // configuration.
    for (std::size_t i = 0; i < wells.size(); ++i) {
        const ZEL::WellSpawPoint& point = *config.m_Wells[i].Get();
        auto* well = static_cast<MasterSealEvilWell*>(wells[i]);
        EXPECT_EQ(well->GetObjectType(), em_EntityType_MasterWell);
        EXPECT_EQ(well->GetWellType(), WellType::EvilWell);
        // Compares pointers: the well refers to the very monster group its point names, not to a
        // copy with equal contents.
        EXPECT_EQ(well->m_MonsterCfgs.Get(), point.m_MonsterCfgs.Get());
        EXPECT_EQ(well->GetAutoUnsealTime(), point.m_AutoUnsealTime);
        EXPECT_EQ(well->m_SpawerInterval, point.m_SpawerInterval);
        EXPECT_EQ(well->m_PerSpawMonsterCount, point.m_PerSpawMonsterCount);
        EXPECT_EQ(well->GetLevel(), point.m_BuildLevel);
        EXPECT_EQ(well->GetPosition(), PositionOf(point));
    }
}

TEST_F(MasterSpawnerTest, QueriesAnswerOnlyForThisModesKinds) {
    match.Start(Data());
    // The four wells come first in the list, so index 4 is the first tower.
    const Tower* tower = static_cast<Tower*>(Spawner().GetMapEntities()[4]);
    EXPECT_EQ(tower->GetObjectType(), em_EntityType_GuardTower);
    // The id belongs to a living entity, but not to a hero, so the answer is null. Id 8 is the
    // second of the heroes 7 to 9.
    EXPECT_EQ(Spawner().GetHero(tower->GetId()), nullptr);
    EXPECT_EQ(Spawner().GetHero(8), (*Spawner().GetPushHeroes())[1]);
    // Lists of kinds this mode does not have are null rather than empty, so a caller has to check
    // before walking them.
    EXPECT_EQ(Spawner().GetGuardHeroes(), nullptr);
    EXPECT_EQ(Spawner().GetPushCamps(), nullptr);
}

TEST_F(MasterSpawnerTest, ARoleOfZeroIsDrawnFromTheHeroTableAndKeptByThePlayer) {
    match.SetGivePatrols(false);  // the patrols draw numbers of their own
    // The baseline: every player brings a role, so the spawner draws none.
    match.Start(Data(PlayersWithRoles({1, 2, 3})));
    // Read at the same moment after both starts. With equal seeds, the difference between the two
    // counts is what the missing role cost.
    const std::int32_t leftWithoutDraw = ZRandom::GetLeft();
    match.End();
    match.Start(Data(PlayersWithRoles({1, 0, 3})));
    EXPECT_EQ(ZRandom::GetLeft(), leftWithoutDraw - 1);  // one draw, for the player without a role
    // The drawn row is written back to the player, replacing the 0, so later readers see the role
    // that was spawned.
    const std::int64_t drawn = BattleManager::GetBattle()->GetPlayers()[1]->m_RoleCfgId;
    const std::vector<std::int64_t>& keys = t_heroBean::GetKeys();
    // The draw must give a key of the hero table. The keys need not be consecutive, so membership
    // is checked, not a range.
    EXPECT_NE(std::find(keys.begin(), keys.end(), drawn), keys.end());
    EXPECT_EQ((*Spawner().GetPushHeroes())[1]->GetBeanId(), drawn);
}

TEST_F(MasterSpawnerTest, AMissingHeroRowEndsTheHeroes) {
    // The capture has to exist before Start, because the error is logged while the map is spawned.
    Engine::LogCapture log;
    match.Start(Data(PlayersWithRoles({1, 999, 3})));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "hero cfg not find， id：999"));
    // The second player's row is missing and spawning stops there: the third gets no hero either,
    // although row 3 exists. Four wells, two towers and one hero make the 7 creatures.
    EXPECT_EQ(Spawner().GetPushHeroes()->size(), 1u);
    EXPECT_EQ(Registry().GetCreatures().size(), 7u);
}

TEST_F(MasterSpawnerTest, PointsOfOtherKindsAreLeftAlone) {
    json config = HostTest::MasterMatch::BundledMapConfig();
    json& children = config["children"];
    // The new nodes are added as children of the map and are found by their id, which the ref
    // entries below name. Their monster group is one that the map already has.
    children.push_back(
        {{"name", "camp"},
         {"id", "camp"},
         {"components",
          json::array({{{"type", "ZEL.PushCampSpawPoint"},
                        {"fields", {{"m_BuildCfgId", 7003}, {"m_MonsterCfgs", {{"ref", "raiders"}}}}}}})}});
    children.push_back(
        {{"name", "wild"},
         {"id", "wild"},
         {"components", json::array({{{"type", "ZEL.WildMonsterSpawPoint"},
                                      {"fields", {{"m_MonsterCfgs", {{"ref", "raiders"}}}}}}})}});
    // The second component of the root node is the one with the map's lists of points; a map with
    // another component order would need another index here.
    json& fields = config["components"][1]["fields"];
    fields["m_PushCamps"] = json::array({{{"ref", "camp"}}});
    fields["m_WildMonsters"] = json::array({{{"ref", "wild"}}});
    match.Start(Data(), &config);
    // Shows that the camp point was really loaded, so the missing camp is the spawner's choice and
    // not a reference that failed to resolve.
    EXPECT_EQ(Spawner().GetMapConfig()->m_PushCamps.size(), 1u);
    // The same 9 creatures as on the unchanged map.
    EXPECT_EQ(Registry().GetCreatures().size(), 9u);
    for (int i = 0; i < 200; ++i) match.Frame();  // into free play: no camp soldiers, no wild monsters
    EXPECT_TRUE(Registry().GetCreatureByType(em_EntityType_PushMonster).empty());
    EXPECT_TRUE(Registry().GetCreatureByType(em_EntityType_WildMonster).empty());
}

TEST_F(MasterSpawnerTest, WithoutAMapConfigurationNothingIsSpawnedOrLogged) {
    Engine::LogCapture log;
    // An explicit null means no map at all; leaving the argument out, as other tests do, loads the
    // bundled one.
    match.Start(Data(), nullptr);
    EXPECT_EQ(Spawner().GetMapConfig(), nullptr);
    EXPECT_TRUE(Spawner().GetMapEntities().empty());
    // The main well is null as well, while the entity list is empty but can still be walked.
    EXPECT_EQ(Spawner().GetMainWell(), nullptr);
    EXPECT_TRUE(Registry().GetCreatures().empty());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
}

TEST_F(MasterSpawnerTest, APushHeroRevivesAtItsSpawnPoint) {
    match.Start(Data());
    PushHero* hero = (*Spawner().GetPushHeroes())[0];
    const VInt3 point = hero->GetBornPosition();
    // Moved away first, so that finding the hero on the point later proves a return and not that
    // it never left.
    hero->SetPosition(point + VInt3(4000, 0, 0));
    // Setting HP to 0 brings the Dead state at once, without a logic tick in between.
    hero->ChangeHP(0);
    ASSERT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    // Ticks the logic directly and stops on the first tick out of Dead, so position and HP are
    // read before later ticks can change them.
    while (hero->GetStateManager()->GetCurrentStateType() == em_EntityState_Dead)
        BattleManager::LogicUpdate();
    EXPECT_EQ(hero->GetPosition(), point);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
}

TEST_F(MasterSpawnerTest, MasterMonstersHuntThePushHeroesOfThisSpawner) {
    match.Start(Data());
    // The monster is added only after the opening states have passed and free play has begun.
    while (BattleManager::GetBattle()->GetBattleProgress()->GetState() !=
           static_cast<std::int32_t>(ChessBattleState::FreeGame))
        BattleManager::LogicUpdate();
    PushHero* hero = (*Spawner().GetPushHeroes())[0];
    ObjectManager& registry = Registry();
    // Put together by hand instead of by a well: group, id, table row and position are set before
    // InitInstance and InitLevel, and the registry gets it last, so the next tick meets a complete
    // entity.
    auto* monster = static_cast<MasterMonster*>(registry.NewCreature(em_EntityType_MasterMonster));
    monster->SetAggressive(true);
    // The guard side makes it an opponent of the push heroes.
    monster->SetGroup(GroupId::GuardGroupId);
    monster->SetId(registry.AssignClientId());
    monster->SetBean(t_smallMonsterBean::GetConfig(3001));
    // 4000 along z from the first hero, whom it is expected to choose.
    const VInt3 at = hero->GetPosition() + VInt3(0, 0, 4000);
    monster->SetPosition(at);
    monster->SetBornPosition(at);
    monster->InitInstance();
    monster->InitLevel(1);
    registry.AddPropertyEntity(monster);
    // One tick has to be enough for it to find its target.
    BattleManager::LogicUpdate();
    EXPECT_EQ(monster->GetDefender(), hero);
}

}  // namespace
