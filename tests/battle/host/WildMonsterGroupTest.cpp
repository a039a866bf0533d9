// The wild monster camps of the main match: waves spawned one monster per tick around their point, found
// dead, respawned 30000 ms of stage time later, only in free play, in the order of their points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroFixture.h"
#include "HostFixture.h"
#include "battle/host/BattleMode.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Monsters.h"
#include "battle/units/RecordingRenderObject.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace BattleDll;

namespace {

constexpr std::int32_t kFreePlayTicks = 25 + 126;  // waiting and preparation of a two-player match

// The monsters need their own rows and their property rows on top of the hero tables; without them
// no entry of a wave could be created.
std::vector<std::pair<std::string, std::string>> Tables() {
    auto tables = UnitsTest::HeroTables();
    tables.emplace_back("t_smallMonsterBean", UnitsTest::ContentTable("t_smallMonsterBean"));
    tables.emplace_back("t_propertyMonsterBean", UnitsTest::ContentTable("t_propertyMonsterBean"));
    return tables;
}

// Short form of one wave entry. Empty `drops` means that Point() gives the monster no drop
// configuration at all, not an empty one.
struct Entry {
    std::int64_t row;
    std::int64_t level;
    std::vector<ZEL::DropConfig> drops;
};

class WildMonsterGroupTest : public ::testing::Test {
protected:
    WildMonsterGroupTest() : tables(Tables()) {
        // The factory and the recording render objects are installed before the battle starts, so
        // that every monster spawned later is made by the one and shown by the other.
        EntityFactory::Install();
        RecordingRenderObject::Install();
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        BattleManager::Init(data, static_cast<int32_t>(ServerMode::Net), false, 1);
        brush.Fill(32, 32);
        BattleManager::GetBattle()->GetGridManager()->OnLoadMap(&brush);
    }
    ~WildMonsterGroupTest() override {
        // The spawner goes before the battle, while the registry that knows its monsters still
        // exists.
        spawner.Destroy();
        // The switch is static and outlives the fixture; without this reset a test that turned it
        // off would stop the spawning in later ones.
        ChessWildMonsterSpawer::m_OpenChessSpaw = true;
        BattleManager::Destroy();
        RecordingRenderObject::Uninstall();
    }

    /// A wild monster point at (x, 0, z) with its group configuration (none when `entries` is null).
    Engine::WeakRef<ZEL::WildMonsterSpawPoint> Point(std::int32_t mapConfigId, std::int32_t x, std::int32_t z,
                                                     const std::vector<Entry>* entries) {
        Engine::GameObject* object = Engine::GameObject::Create("wild point");
        auto* point = object->AddComponent<ZEL::WildMonsterSpawPoint>();
        point->m_MapConfigId = mapConfigId;
        point->m_X = x;
        point->m_Z = z;
        // Null and empty differ: a null list leaves the point without a group configuration, while
        // an empty list would give it one with no monsters.
        if (entries != nullptr) {
            auto* config = object->AddComponent<ZEL::SpawMonsterGroupConfig>();
            for (const Entry& entry : *entries) {
                ZEL::SpawMonsterConfig monster{entry.row, entry.level, {}};
                if (!entry.drops.empty()) {
                    auto* drops = Engine::GameObject::Create("drops")->AddComponent<ZEL::DropItemConfig>();
                    drops->m_MonsterDropConfigs = entry.drops;
                    monster.m_DropItemConfig = drops;
                }
                config->m_MonsterCfgs.push_back(monster);
            }
            point->m_MonsterCfgs = config;
        }
        return point;
    }
    void Load(const std::vector<Engine::WeakRef<ZEL::WildMonsterSpawPoint>>& points) {
        spawner.OnLoadMap(points);
    }
    /// One logic tick with the wild monster spawner after it.
    void Tick() {
        // The battle moves first, so the spawner sees the stage time of this tick. All spawn times
        // in the tests depend on this order.
        BattleManager::LogicUpdate();
        spawner.Update();
    }
    void ToFreePlay() {
        for (std::int32_t i = 0; i < kFreePlayTicks; ++i) Tick();
        // Free play is state 2, and its stage time starts again from 0, so later times count from
        // here and not from the start of the battle.
        ASSERT_EQ(Progress().GetState(), 2);
        ASSERT_EQ(Progress().GetStateTime(), 0);
    }
    void TickUntilStage(std::int32_t stageTime) {
        while (Progress().GetStateTime() < stageTime) Tick();
    }
    // Looked up again on each call and valid only while a battle exists, so it must not be used
    // after BattleManager::Destroy().
    static IBattleProgress& Progress() { return *BattleManager::GetBattle()->GetBattleProgress(); }
    const ChessWildMosnterGroup& Group(std::size_t index = 0) const { return spawner.GetGroups()[index]; }
    /// The monsters of a group's wave, looked up by their ids.
    std::vector<WildMonster*> Wave(std::size_t index = 0) const {
        // A group stores ids and not pointers. A test that wants to look at monsters after their
        // death must keep this list from before, because the group drops the ids once the whole
        // wave is found dead.
        std::vector<WildMonster*> wave;
        for (std::int32_t id : Group(index).m_Monsters)
            wave.push_back(ChessWildMosnterGroup::FindMonster(id));
        return wave;
    }

    // Declared first, so it is built before and destroyed after the members below, among them the
    // spawner, whose groups refer to components on engine objects.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    HostTest::HostEnvironment env;
    UnitsTest::CustomTables tables;
    BrushGrid brush;
    ChessWildMonsterSpawer spawner;
    Engine::LogCapture log;
    // Rows and levels differ from entry to entry, so a wave spawned in the wrong order or with
    // mixed-up levels is noticed.
    const std::vector<Entry> three{{3001, 2, {}}, {3003, 3, {}}, {3004, 1, {}}};
};

TEST_F(WildMonsterGroupTest, LoadingCopiesThePointsAndSpawnsNothing) {
    // The second point has no group configuration but still becomes a group, so group indices
    // match point indices.
    Load({Point(7, 12500, 6500, &three), Point(9, 2500, 2500, nullptr)});
    ASSERT_EQ(spawner.GetGroups().size(), 2u);
    EXPECT_EQ(Group(0).m_SpawConfigId, 7);
    EXPECT_EQ(Group(0).m_SpawPoint, VInt3(12500, 0, 6500));
    EXPECT_EQ(Group(0).m_MonsterCfgs.Get()->m_MonsterCfgs.size(), 3u);
    EXPECT_EQ(Group(1).m_SpawConfigId, 9);
    EXPECT_EQ(Group(1).m_MonsterCfgs.Get(), nullptr);
    EXPECT_TRUE(BattleManager::GetObjectManager()->GetCreatures().empty());
}

// A group that has never spawned is treated like one found dead. It is noted as empty at stage
// time 40, the wait ends at 30040, and the three monsters follow one tick apart at 30080, 30120
// and 30160.
TEST_F(WildMonsterGroupTest, AWaveComesOneMonsterPerTickInEntryOrder) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    std::vector<std::int32_t> spawnTimes;
    while (Group().m_Monsters.size() < 3) {
        const std::size_t before = Group().m_Monsters.size();
        Tick();
        if (Group().m_Monsters.size() > before)
            spawnTimes.push_back(Progress().GetStateTime());
        // Ends the loop with a failure if no wave appears, where it would otherwise run forever.
        ASSERT_LT(Progress().GetStateTime(), 40000);
    }
    EXPECT_EQ(spawnTimes, (std::vector<std::int32_t>{30080, 30120, 30160}));
    const std::vector<WildMonster*> monsters = Wave();
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        const WildMonster* monster = monsters[i];
        EXPECT_EQ(monster->GetSmallMonsterBean()->t_id, three[i].row);
        EXPECT_EQ(monster->GetLevel(), three[i].level);
        EXPECT_EQ(monster->GetGroup(), 2);
        EXPECT_EQ(monster->GetObjectType(), em_EntityType_WildMonster);
        EXPECT_EQ(monster->GetHP(), monster->GetMaxHP());
        // Nothing else takes an id while the wave comes out, so its ids are consecutive.
        EXPECT_EQ(monster->GetId(), monsters[0]->GetId() + static_cast<std::int32_t>(i));
        EXPECT_EQ(BattleManager::GetObjectManager()->GetCreatureById(monster->GetId()), monster);
        const VInt3 offset = monster->GetBornPosition() - VInt3(12500, 0, 6500);
        // Each axis has its own random offset of at most 200 from the point.
        EXPECT_LE(std::abs(offset.x), 200);
        EXPECT_LE(std::abs(offset.z), 200);
        EXPECT_EQ(monster->GetAI(), nullptr);
    }
    // The flag stays set from the end of the wait until the last entry has been spawned.
    EXPECT_FALSE(Group().m_StartSpaw);
}

TEST_F(WildMonsterGroupTest, AMonsterShowsAnimatedWithABlobShadowItsRowsNameAndItsHeadBar) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    while (Group().m_Monsters.empty()) Tick();
    const WildMonster* monster = Wave().front();
    // Gives null if the monster was not made with the recording render object installed by the
    // fixture.
    const auto* render = dynamic_cast<const RecordingRenderObject*>(monster->GetRender());
    ASSERT_NE(render, nullptr);
    const RecordingRenderObject::LookPushes& look = render->m_Look;
    EXPECT_EQ(look.animationType, 2);  // the default back-end: not switched off
    EXPECT_EQ(look.campGroup, 2);
    EXPECT_EQ(look.shadowType, 1);
    EXPECT_FALSE(look.showExp);
    EXPECT_TRUE(look.showLevel);
    EXPECT_EQ(look.languageName, monster->GetSmallMonsterBean()->t_name);
    // The id makes the name unique: a monster with id 5 is called wild_monster5.
    EXPECT_EQ(look.objectName, "wild_monster" + std::to_string(monster->GetId()));
    EXPECT_TRUE(look.hudEnabled);
    EXPECT_TRUE(render->m_ShowHud);
    EXPECT_TRUE(look.showHudName);
    EXPECT_FALSE(render->m_WeaponEff);
}

TEST_F(WildMonsterGroupTest, AWaveFoundDeadComesBack30000MsLaterFromTheFirstEntry) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    TickUntilStage(50000);
    ASSERT_EQ(Group().m_Monsters.size(), 3u);
    // Taken before the kills, since the group forgets these ids in the next tick.
    const std::vector<WildMonster*> first = Wave();
    for (WildMonster* monster : first) monster->ChangeHP(0);  // the last dies in the tick at 50000
    Tick();
    // The deaths are noticed one tick after 50000, and the wait counts from that moment: 50040 +
    // 30000 = 80040.
    EXPECT_EQ(Group().m_AllKillTime, 50040);
    EXPECT_TRUE(Group().m_Monsters.empty());
    TickUntilStage(80000);
    EXPECT_FALSE(Group().m_StartSpaw);
    Tick();  // 80040
    // The tick that ends the wait only sets the flag and clears the time; the first monster comes
    // one tick later.
    EXPECT_TRUE(Group().m_StartSpaw);
    EXPECT_EQ(Group().m_AllKillTime, 0);
    EXPECT_TRUE(Group().m_Monsters.empty());
    Tick();  // 80080
    ASSERT_EQ(Group().m_Monsters.size(), 1u);
    EXPECT_EQ(Wave()[0]->GetSmallMonsterBean()->t_id, 3001);
    // The new wave consists of new units with higher ids, not of revived ones.
    EXPECT_GT(Group().m_Monsters[0], first.back()->GetId());
    // The dead never come back themselves: they are gone from the registry.
    for (WildMonster* monster : first) EXPECT_TRUE(monster->IsDestroy());
}

// Kills each monster right after it appears. At every check all spawned monsters are dead, yet the
// group must not count as empty while entries are still to come, or the wait would start again in
// the middle of a wave.
TEST_F(WildMonsterGroupTest, AWaveKilledWhileSpawningIsNotEmptyUntilItIsComplete) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    TickUntilStage(30080);
    std::size_t killed = 0;
    while (killed < three.size()) {
        // The dead keep their places in the list until the wave is complete, so the count rises by
        // one per tick.
        ASSERT_EQ(Group().m_Monsters.size(), killed + 1);
        Wave().back()->ChangeHP(0);
        ++killed;
        EXPECT_EQ(Group().m_AllKillTime, 0);
        Tick();
    }
    EXPECT_EQ(Group().m_AllKillTime, 30200);  // the tick after the last spawn
}

TEST_F(WildMonsterGroupTest, GroupsSpawnInPointOrderAndDrawInThatOrder) {
    Load({Point(7, 12500, 6500, &three), Point(8, 4500, 20500, &three)});
    ToFreePlay();
    // At 30040 both groups have finished waiting and spawn in the next tick. That tick is split
    // below, so the seed can be set after the battle's own update has made its draws.
    TickUntilStage(30040);
    BattleManager::LogicUpdate();  // 30080, then the spawner from a known generator state
    ZRandom::Seed(99u);
    spawner.Update();
    // Seeds again to repeat the draws of the update above and predict both positions.
    ZRandom::Seed(99u);
    std::vector<std::int32_t> draws;
    for (std::int32_t spawn = 0; spawn < 2; ++spawn) {
        draws.push_back(ZRandom::Random(-200, 200));
        draws.push_back(ZRandom::Random(-200, 200));
        // Each monster takes four draws. These two are not checked here but must be made, because
        // the second group's offsets are the fifth and sixth draws.
        ZRandom::Random(-1000, 1000);
        ZRandom::Random(-1000, 1000);
    }
    ASSERT_EQ(Group(0).m_Monsters.size(), 1u);
    ASSERT_EQ(Group(1).m_Monsters.size(), 1u);
    // The first point's group spawns first and so has the lower id.
    EXPECT_EQ(Group(0).m_Monsters[0] + 1, Group(1).m_Monsters[0]);
    EXPECT_EQ(Wave(0)[0]->GetBornPosition(), VInt3(12500 + draws[0], 0, 6500 + draws[1]));
    EXPECT_EQ(Wave(1)[0]->GetBornPosition(), VInt3(4500 + draws[2], 0, 20500 + draws[3]));
    EXPECT_EQ(Wave(1)[0]->GetPosition(), Wave(1)[0]->GetBornPosition());
}

TEST_F(WildMonsterGroupTest, NothingHappensOutsideFreePlayOrWithTheSwitchOff) {
    Load({Point(7, 12500, 6500, &three)});
    // Stops one tick short of free play, so the switch is already off when free play begins.
    for (std::int32_t i = 0; i < kFreePlayTicks - 1; ++i) Tick();
    EXPECT_EQ(Group().m_AllKillTime, 0);
    ChessWildMonsterSpawer::m_OpenChessSpaw = false;
    Tick();
    TickUntilStage(40000);
    EXPECT_TRUE(Group().m_Monsters.empty());
    EXPECT_FALSE(Group().m_StartSpaw);
    EXPECT_EQ(Group().m_AllKillTime, 0);
    ChessWildMonsterSpawer::m_OpenChessSpaw = true;
    Tick();
    // The wait starts only now, at 40040; the time spent with the switch off does not count
    // towards the 30000 ms.
    EXPECT_EQ(Group().m_AllKillTime, Progress().GetStateTime());
}

TEST_F(WildMonsterGroupTest, EntriesCarryTheirDropsAndMissingRowsAreSkipped) {
    // The middle entry names a row that does not exist, which puts the gap between two valid
    // monsters.
    const std::vector<Entry> entries{{3003, 1, {{4001, 2, 100}}}, {9999, 1, {}}, {3004, 1, {}}};
    Load({Point(7, 12500, 6500, &entries), Point(9, 2500, 2500, nullptr)});
    ToFreePlay();
    TickUntilStage(30160);
    ASSERT_EQ(Group().m_Monsters.size(), 2u);
    // Logged once: the missing entry is passed over, not tried again in later ticks.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "野怪配置表没有找到"), 1);
    const auto& drops = Wave()[0]->GetDropConfigs();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].m_ItemCfgId, 4001);
    EXPECT_EQ(drops[0].m_ItemCount, 2);
    EXPECT_EQ(drops[0].m_Probability, 100);
    // Drops belong to their entry and do not carry over to the monsters after it.
    EXPECT_TRUE(Wave()[1]->GetDropConfigs().empty());
    EXPECT_EQ(Group().m_Monsters[0] + 1, Group().m_Monsters[1]);  // no id for the gap
    EXPECT_TRUE(Group(1).m_Monsters.empty());                     // a point without a group makes nothing
}

TEST_F(WildMonsterGroupTest, TearDownDestroysTheLivingMonstersAndForgetsTheGroups) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    TickUntilStage(30160);
    // The groups are gone after Destroy(), so the pointers are collected first.
    const std::vector<WildMonster*> wave = Wave();
    ASSERT_EQ(wave.size(), 3u);
    // One monster is dead but not yet removed by the registry, so the tear-down meets living and
    // dead ones in the same wave.
    wave[1]->ChangeHP(0);
    spawner.Destroy();
    EXPECT_TRUE(spawner.GetGroups().empty());
    EXPECT_TRUE(wave[0]->IsDestroy());
    EXPECT_FALSE(wave[1]->IsDestroy());  // dead: left to the registry's removal
    EXPECT_TRUE(wave[2]->IsDestroy());
}

// Reverses the usual order: the groups still hold three ids when the registry that could resolve
// them is gone. The fixture's destructor then calls both Destroy functions once more, so each must
// also accept a repeated call.
TEST_F(WildMonsterGroupTest, GroupsOutlivingTheBattlesRegistryTearDownSafely) {
    Load({Point(7, 12500, 6500, &three)});
    ToFreePlay();
    TickUntilStage(30160);
    ASSERT_EQ(Group().m_Monsters.size(), 3u);
    BattleManager::Destroy();  // the registry and its units go first
    spawner.Destroy();
    EXPECT_TRUE(spawner.GetGroups().empty());
}

}  // namespace
