// The main-match spawner on small map configurations over the bundled scene: the fixed order and ids, the
// hero point draws, camps and their towers, rows that are missing, and a scene without a configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMatch.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/AI.h"
#include "battle/units/Heroes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using nlohmann::json;

namespace {

// The match starts from this seed, and the hero point test seeds the generator with it again to
// repeat the same draws.
constexpr std::uint32_t kSeed = 4242;

/// A spawn point object at a cell centre of the bundled 2 m grid, facing north-east.
json Point(const std::string& id, const std::string& type, std::int32_t x, std::int32_t y,
           json fields = json::object()) {
    // Cell indices become millimetres at the centre of a 2000 wide cell: x = 41 gives 82000 + 1000
    // = 83000.
    fields["m_X"] = 2000 * x + 1000;
    fields["m_Z"] = 2000 * y + 1000;
    // m_LookAtX alone decides whether both default coordinates are filled in, so a test that sets
    // its own look-at point through `fields` must give X and Z together. The equal offsets on both
    // axes make the default direction exactly diagonal.
    if (!fields.contains("m_LookAtX")) {
        fields["m_LookAtX"] = 2000 * x + 1000 + 707106;
        fields["m_LookAtZ"] = 2000 * y + 1000 + 707106;
    }
    // The id doubles as the name, so the id used in a reference is also what an error message
    // about the point shows.
    return {{"name", id}, {"id", id}, {"components", json::array({{{"type", type}, {"fields", fields}}})}};
}

// Keeps the order of `ids`, which matters because the tests expect entities in the order of these
// lists.
json Refs(const std::vector<std::string>& ids) {
    json list = json::array();
    for (const std::string& id : ids) list.push_back({{"ref", id}});
    return list;
}

/// One main well, two wells, three towers (ids 101 to 103), two camps, two guard-hero points.
struct SmallMap {
    // Tests change single points by their index in this array: 0 is the wave, 1 the main well, 2
    // and 3 the wells, 4 to 6 the towers, 7 and 8 the camps. Inserting a child shifts those
    // indices. Tower id 999 in the camps' lists matches no tower on purpose.
    json children = json::array(
        {{{"name", "wave"},
          {"id", "wave"},
          {"components",
           json::array(
               {{{"type", "ZEL.SpawMonsterGroupConfig"},
                 {"fields",
                  {{"m_MonsterCfgs", json::array({{{"m_MonsterCfgId", 3001}, {"m_MonsterLevel", 1}}})}}}}})}},
         Point("main", "ZEL.MainWellSpawPoint", 41, 41, {{"m_BuildCfgId", 7001}, {"m_BuildLevel", 2}}),
         Point("w1", "ZEL.WellSpawPoint", 38, 43, {{"m_BuildCfgId", 7002}, {"m_MapConfigId", 11}}),
         Point("w2", "ZEL.WellSpawPoint", 43, 38, {{"m_BuildCfgId", 7002}, {"m_MapConfigId", 12}}),
         Point("t1", "ZEL.GuardTowerSpawPoint", 4, 36,
               {{"m_TowerCfgId", 6001}, {"m_MapConfigId", 101}, {"m_Level", 1}}),
         Point("t2", "ZEL.GuardTowerSpawPoint", 24, 24,
               {{"m_TowerCfgId", 6003}, {"m_MapConfigId", 102}, {"m_Level", 2}}),
         Point("t3", "ZEL.GuardTowerSpawPoint", 36, 4,
               {{"m_TowerCfgId", 6002}, {"m_MapConfigId", 103}, {"m_Level", 1}}),
         Point("c1", "ZEL.PushCampSpawPoint", 3, 9,
               {{"m_BuildCfgId", 7003},
                {"m_MonsterCfgs", {{"ref", "wave"}}},
                {"m_MonsterX", 7000},
                {"m_MonsterZ", 23000},
                {"m_GuardTowerIds", json::array({103, 999, 101})}}),
         Point("c2", "ZEL.PushCampSpawPoint", 9, 9,
               {{"m_BuildCfgId", 7003},
                {"m_MonsterCfgs", {{"ref", "wave"}}},
                {"m_GuardTowerIds", json::array({999})}}),
         Point("g1", "ZEL.GuardHeroSpawPoint", 40, 44),
         Point("g2", "ZEL.GuardHeroSpawPoint", 44, 40)});
    json fields = {{"m_MainWell", {{"ref", "main"}}},
                   {"m_Wells", Refs({"w1", "w2"})},
                   {"m_GuardTowers", Refs({"t1", "t2", "t3"})},
                   {"m_PushCamps", Refs({"c1", "c2"})},
                   {"m_GuardHeroes", Refs({"g1", "g2"})}};

    // Copies `children` and `fields` at the time of the call, so a test must make its changes to
    // the map before it asks for the description.
    json Description() const {
        return {{"name", "config"},
                {"components", json::array({{{"type", "ZEL.BRKMapConfig"}, {"fields", fields}}})},
                {"children", children}};
    }
};

// `secondRole` is the hero row of the second player; 999 is used for a row that the tables do not
// hold.
std::vector<Packet_BattlePlayer> TwoPlayers(std::int64_t secondRole = 2) {
    std::vector<Packet_BattlePlayer> players = HostTest::MatchPlayers();
    players.resize(2);
    players[1].m_RoleCfgId = secondRole;
    return players;
}

// Starts a whole match on a JSON map and hands out its spawner, so that each test reads results
// from the real start sequence and not from loaders called one by one.
class SpawnerTest : public ::testing::Test {
protected:
    // The returned spawner belongs to the match and may be used only until the match ends; after
    // match.End() the lookup gives null. Everything on the map has been spawned by the time this
    // returns, without a single frame being run.
    BRKBattleSpawer& Start(const json& config, std::vector<Packet_BattlePlayer> players = TwoPlayers()) {
        BattleData data;
        data.m_FC_BattleData = HostTest::MatchStartData(77, kSeed, std::move(players));
        match.Start(data, &config);
        return *HostTest::MainMatch::Spawner();
    }
    std::vector<std::string> Errors() const { return log.Texts(Engine::LogLevel::Error); }
    bool Logged(Engine::LogLevel level, const std::string& text) const { return log.Contains(level, text); }

    HostTest::MainMatch match;
    Engine::LogCapture log;
};

// Takes base pointers so that one helper serves wells, heroes and mixed lists; callers with a list
// of a derived type build the argument from its iterators.
std::vector<std::int32_t> IdsOf(const std::vector<Entity*>& entities) {
    std::vector<std::int32_t> ids;
    for (const Entity* entity : entities) ids.push_back(entity->GetId());
    return ids;
}

// Ids follow the order of creation: main well 1, wells 2 and 3, towers 4 to 6, camps 7 and 8,
// guard heroes 9 and 10, push heroes 11 and 12. The map entity list has an order of its own, with
// camps first and the main well after the other wells, so the two orders are checked separately.
TEST_F(SpawnerTest, EntitiesAreMadeInTheFixedOrderWithConsecutiveIds) {
    BRKBattleSpawer& spawner = Start(SmallMap().Description());
    EXPECT_EQ(spawner.GetMainWell()->GetId(), 1);
    EXPECT_EQ(spawner.GetMainWell()->m_WellType, WellType::MainWell);
    EXPECT_EQ(spawner.GetMainWell()->GetLevel(), 2);
    EXPECT_EQ(IdsOf({spawner.GetWells()->begin(), spawner.GetWells()->end()}),
              (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ((*spawner.GetWells())[1]->m_MapConfigId, 12);
    EXPECT_EQ((*spawner.GetWells())[1]->m_WellType, WellType::EvilWell);
    // Camps (7, 8) and the heroes of the first and second player.
    EXPECT_EQ(IdsOf(spawner.GetMapEntities()),
              (std::vector<std::int32_t>{7, 8, 2, 3, 1, 4, 5, 6, 9, 10, 11, 12}));
    const auto& guards = *spawner.GetGuardHeroes();
    const auto& pushes = *spawner.GetPushHeroes();
    ASSERT_EQ(guards.size(), 2u);
    ASSERT_EQ(pushes.size(), 2u);
    // Heroes are made in player order, one guard hero and one push hero for each player, so index
    // 1 is the second player's in both lists.
    EXPECT_EQ(guards[1]->GetBattlePlayerId(), 1002);
    EXPECT_EQ(pushes[1]->GetGroup(), 1);
    EXPECT_EQ(pushes[0]->GetGroup(), 0);
    // Camps are the spawner's alone; every other map entity is registered.
    ObjectManager& registry = *BattleManager::GetObjectManager();
    EXPECT_EQ(registry.GetEntity(7), nullptr);
    for (std::int32_t id : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12})
        EXPECT_NE(registry.GetEntity(id), nullptr) << id;
    // The lookup goes by entity id and covers guard and push heroes alike; id 2 exists but is a
    // well, so it gives null.
    EXPECT_EQ(spawner.GetHero(10), guards[1]);
    EXPECT_EQ(spawner.GetHero(12), pushes[1]);
    EXPECT_EQ(spawner.GetHero(2), nullptr);
    // The local player's hero is its push hero, made last.
    EXPECT_EQ(match.Environment().level->curPlayer->m_HeroId, 11);
    EXPECT_TRUE(Logged(Engine::LogLevel::Info, "load my hero11"));
}

TEST_F(SpawnerTest, HeroPointsAreDrawnFromTheCandidatesLeft) {
    BRKBattleSpawer& spawner = Start(SmallMap().Description());
    // Replays the generator from the match's seed. Exactly two draws are expected, the first guard
    // hero's and then the first push hero's; another draw before or between them would shift the
    // result and break this test.
    ZRandom::Seed(kSeed);
    const std::int32_t guardIndex = ZRandom::Random(0, 1);
    const std::int32_t pushIndex = ZRandom::Random(0, 1);
    // Centres of the cells of g1 and g2: 2000 * 40 + 1000 = 81000 and 2000 * 44 + 1000 = 89000.
    const VInt3 guardPoints[] = {VInt3(81000, 0, 89000), VInt3(89000, 0, 81000)};
    // Push heroes are born at the camps' own points, not at the points where the monsters appear:
    // c1 in cell (3, 9) gives (7000, 19000).
    const VInt3 campPoints[] = {VInt3(7000, 0, 19000), VInt3(19000, 0, 19000)};
    const auto& guards = *spawner.GetGuardHeroes();
    const auto& pushes = *spawner.GetPushHeroes();
    EXPECT_EQ(guards[0]->GetBornPosition(), guardPoints[guardIndex]);
    EXPECT_EQ(guards[1]->GetBornPosition(), guardPoints[1 - guardIndex]);  // the last point takes no draw
    EXPECT_EQ(pushes[0]->GetBornPosition(), campPoints[pushIndex]);
    EXPECT_EQ(pushes[1]->GetBornPosition(), campPoints[1 - pushIndex]);
    // A direction has length 1000, so a diagonal one has about 1000 / 1.414 = 707 on each axis.
    EXPECT_NEAR(guards[0]->GetForward().x, 707, 1);  // toward the look-at point, flattened
    EXPECT_NEAR(guards[0]->GetForward().z, 707, 1);
}

TEST_F(SpawnerTest, CampsMarchOnTheirListedTowersInTheListedOrder) {
    BRKBattleSpawer& spawner = Start(SmallMap().Description());
    const auto& camps = *spawner.GetPushCamps();
    ASSERT_EQ(camps.size(), 2u);
    // The first camp lists 103, 999 and 101. The unknown 999 is dropped, and 103 stays ahead of
    // 101 although tower 101 was created first.
    ASSERT_EQ(camps[0]->GetTowers().size(), 2u);
    EXPECT_EQ(camps[0]->GetTowers()[0]->GetMapConfigId(), 103);
    EXPECT_EQ(camps[0]->GetTowers()[1]->GetMapConfigId(), 101);
    EXPECT_EQ(camps[0]->GetMainWell(), spawner.GetMainWell());
    EXPECT_EQ(camps[0]->m_MonsterPoint, VInt3(7000, 0, 23000));
    EXPECT_EQ(camps[0]->GetGroup(), GroupId::PushGroupId);
    EXPECT_TRUE(camps[1]->GetTowers().empty());
    // Comparing the whole list shows that one unknown id among valid ones, as in the first camp,
    // logs no error; only a camp left with no tower at all does.
    EXPECT_EQ(Errors(), std::vector<std::string>{" camp not has addtower, name:c2"});
}

TEST_F(SpawnerTest, PointsNamingMissingRowsAreLoggedAndSkipped) {
    SmallMap map;
    map.children[2]["components"][0]["fields"]["m_BuildCfgId"] = 7999;  // the first well
    map.children[5]["components"][0]["fields"]["m_TowerCfgId"] = 6999;  // the second tower
    BRKBattleSpawer& spawner = Start(map.Description(), TwoPlayers(999));
    // The remaining well has id 2, directly after the main well: a skipped point takes no id.
    EXPECT_EQ(IdsOf({spawner.GetWells()->begin(), spawner.GetWells()->end()}),
              (std::vector<std::int32_t>{2}));
    // Main well, one well, two towers, two camps, one guard hero and one push hero: eight entities
    // holding ids 1 to 8 without a gap.
    ASSERT_EQ(spawner.GetMapEntities().size(), 1u + 1u + 2u + 2u + 1u + 1u);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "building cfg not find, id:7999"));
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "tower cfg not find, id:6999"));
    // The second player's hero row is missing: each hero loader stops there, without using an id.
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "hero cfg not find， id：999"));
    EXPECT_EQ((*spawner.GetGuardHeroes())[0]->GetId(), 7);
    EXPECT_EQ((*spawner.GetPushHeroes())[0]->GetId(), 8);
}

TEST_F(SpawnerTest, ALookAtPointStraightAboveGivesNoFacing) {
    SmallMap map;
    // A reference into the map, so the values set here reach the description built below.
    json& well = map.children[2]["components"][0]["fields"];
    well["m_LookAtX"] = well["m_X"];
    well["m_LookAtZ"] = well["m_Z"];
    // Only the height differs from the well's own point, and once height is dropped the direction
    // has no length.
    well["m_LookAtY"] = 1000000;
    BRKBattleSpawer& spawner = Start(map.Description());
    // The zero facing leaves the entity as it was made; the other well turns to its look-at point.
    const SealEvilWell unturned;
    EXPECT_EQ((*spawner.GetWells())[0]->GetForward(), unturned.GetForward());
    EXPECT_NE((*spawner.GetWells())[1]->GetForward(), unturned.GetForward());
}

TEST_F(SpawnerTest, ASceneWithoutMapConfigurationSpawnsNothing) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(78, kSeed, TwoPlayers());
    match.Start(data, nullptr);
    BRKBattleSpawer& spawner = *HostTest::MainMatch::Spawner();
    EXPECT_EQ(spawner.GetMapConfig(), nullptr);
    EXPECT_EQ(spawner.GetMainWell(), nullptr);
    EXPECT_TRUE(spawner.GetMapEntities().empty());
    EXPECT_TRUE(spawner.GetWildMonsterSpawer().GetGroups().empty());
    EXPECT_TRUE(Errors().empty());
    // The later frames must cope with the absent configuration as well, and none of them may
    // create a creature.
    for (std::int32_t i = 0; i < 20; ++i) match.Frame();
    EXPECT_TRUE(BattleManager::GetObjectManager()->GetCreatures().empty());
}

TEST_F(SpawnerTest, TheTowerRuleFindsTheSpawnersPushHeroes) {
    BRKBattleSpawer& spawner = Start(SmallMap().Description());
    auto* tower = static_cast<Tower*>(BattleManager::GetObjectManager()->GetEntity(4));  // the first tower
    ASSERT_NE(tower, nullptr);
    // Stays at its camp point with z 19000, while the tower in cell (4, 36) stands at z 73000,
    // some 54000 away.
    PushHero* far = (*spawner.GetPushHeroes())[0];
    PushHero* near = (*spawner.GetPushHeroes())[1];
    // 3000 from the tower. The second hero of the list is the one moved close, so a rule that
    // simply took the first hero would fail.
    near->SetPosition(tower->GetPosition() + VInt3(3000, 0, 0));
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), near);
    EXPECT_NE(tower->GetDefender(), far);
    // The spawner goes with the match; `spawner` and the unit pointers above must not be used
    // after this call.
    match.End();
    EXPECT_EQ(HostTest::MainMatch::Spawner(), nullptr);
}

TEST_F(SpawnerTest, ReleaseDestroysTheCampsAndForgetsEveryList) {
    BRKBattleSpawer& spawner = Start(SmallMap().Description());
    // Called directly while the match still runs, so the spawner object itself remains and its
    // emptied lists can be read.
    spawner.OnRelease();
    EXPECT_TRUE(spawner.GetPushCamps()->empty());
    EXPECT_TRUE(spawner.GetMapEntities().empty());
    // Id 9 was the first guard hero, so the hero lookup has been cleared along with the lists.
    EXPECT_EQ(spawner.GetHero(9), nullptr);
}

}  // namespace
