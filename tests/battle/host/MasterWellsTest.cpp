// The master match's wells in a running master battle of the bundled tables: unsealing by contact and by
// time, the waves and their slowing timer, the boss, the class switches, missing rows and the fall.
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "UnitsFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/RecordingRenderObject.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace BattleDll;

namespace {

// The tests name table rows by id, so the hit points, experience and level class they count on
// come from the bundled tables and change with them.
constexpr std::int64_t kWellRow = 7002;  // 5000 hit points and 500 per level, 10 experience
constexpr std::int64_t kMainWellRow = 7001;
constexpr std::int64_t kBossRow = 5001;
// Far past the 125000 ms that the longest test plays, so a well with this unseal time opens by
// contact or stays sealed.
constexpr std::int32_t kNeverByTime = 10000000;

// The seed is fixed so that a run repeats its random draws. No player is entered here, which
// leaves a test to place the hero it needs.
std::shared_ptr<FC_BattleData> MasterStartData() {
    auto data = std::make_shared<FC_BattleData>();
    data->m_Seed = 4242;
    data->m_Stage = 1;
    data->m_FightId = 7;
    data->m_BattleType = static_cast<std::int32_t>(BattleType::MasterLevel);
    return data;
}

class MasterWellsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the tables and the environment are ready
    // when Init starts the battle. The map is loaded after Init because the grid manager is
    // reached through the battle.
    MasterWellsTest() {
        EntityFactory::Install();
        BattleUiLink::SetEvents(events);
        BattleData data;
        data.m_FC_BattleData = MasterStartData();
        BattleManager::Init(data, static_cast<std::int32_t>(ServerMode::Local_InputEvent), false, 2);
        brush.Fill(24, 24);
        Battle().GetGridManager()->OnLoadMap(&brush);
        Engine::GameObject* holder = Engine::GameObject::Create("monsters");
        group = holder->AddComponent<ZEL::SpawMonsterGroupConfig>();
        // Two entries with different levels, 2 for row 3001 and 3 for row 3002, let a test check
        // that a monster's row and level come from the same entry.
        group->m_MonsterCfgs = {{3001, 2, {}}, {3002, 3, {}}};
    }
    ~MasterWellsTest() override {
        // These switches are static and outlive the fixture, so a test that turns them off would
        // otherwise leave them off for the next one.
        MasterSealEvilWell::m_GMSpaw = true;
        MasterMainSealEvilWell::m_GMSpaw = true;
        // The battle goes first, while the event object and the runtime it was started with still
        // stand.
        BattleManager::Destroy();
        BattleUiLink::SetEvents(nullptr);
        runtime.Shutdown();
    }

    static BattleMode& Battle() { return *BattleManager::GetBattle(); }
    static IBattleProgress& Progress() { return *Battle().GetBattleProgress(); }
    static bool InFreePlay() {
        return Progress().GetState() == static_cast<std::int32_t>(ChessBattleState::FreeGame);
    }

    /// The steps of the spawner that matter here: row, place, guard group, level.
    template <typename Well>
    Well* Make(emEntityType type, std::int64_t row, const VInt3& at) {
        ObjectManager& registry = *Battle().GetObjectManager();
        // The cast is unchecked: type must be one for which the registry makes a Well, or the
        // calls below work on the wrong class.
        auto* well = static_cast<Well*>(registry.NewCreature(type));
        // The well takes the next free id here, so the first monster sent by a lone well gets the
        // id after it; two tests rely on this.
        well->SetId(registry.AssignClientId());
        well->SetBean(t_buildingBean::GetConfig(row));
        // The level class is read from the building row, so SetBean has to come first.
        well->SetLevelCfg(t_levelBean::GetConfig(well->GetBuildingBean()->t_level_class));
        well->InitInstance();
        well->SetPosition(at);
        well->SetGroup(GroupId::GuardGroupId);
        well->InitLevel(1);
        registry.AddPropertyEntity(well);
        return well;
    }
    // Both times are in milliseconds. An unseal time of 40 is a single tick, so such a well opens
    // in the first tick of free play.
    MasterSealEvilWell* MakeWell(std::int32_t unsealTime, std::int32_t interval) {
        auto* well = Make<MasterSealEvilWell>(em_EntityType_MasterWell, kWellRow, VInt3(12000, 0, 12000));
        well->m_MonsterCfgs = group;
        well->m_AutoUnsealTime = unsealTime;
        well->m_SpawerInterval = interval;
        return well;
    }
    MasterMainSealEvilWell* MakeMainWell(std::int32_t unsealTime) {
        auto* well =
            Make<MasterMainSealEvilWell>(em_EntityType_MasterMainWell, kMainWellRow, VInt3(6000, 0, 6000));
        well->m_AutoUnsealTime = unsealTime;
        well->m_BossHeroCfgId = kBossRow;
        well->m_BossLevel = 3;
        // The boss appears at this point, 3000 along x from the well, and not at the well itself.
        well->m_MonsterPoint = VInt3(9000, 0, 6000);
        return well;
    }
    /// An enemy hero standing far from the wells.
    PushHero* MakeEnemy() {
        // At (1000, 1000) the hero is about 15500 from the well of MakeWell and 7000 from the main
        // well, so a test has to make the contact itself through SetAttackMe or SetDefender.
        ObjectManager& registry = *Battle().GetObjectManager();
        auto* hero = static_cast<PushHero*>(registry.NewCreature(em_EntityType_PushHero));
        hero->SetId(registry.AssignClientId());
        hero->SetBaseHp(100);
        hero->SetPosition(VInt3(1000, 0, 1000));
        hero->InitInstance();
        hero->InitLevel(1);
        registry.AddPropertyEntity(hero);
        return hero;
    }

    // A tick is 40 ms and the first one of free play leaves the state time at 0, so after n ticks
    // of free play it is (n - 1) * 40: 14960 after 375.
    static void Tick() { BattleManager::LogicUpdate(); }
    static void TickToFreePlay() {
        while (!InFreePlay()) Tick();
    }
    /// Ticks of free play until the state time after the tick is `time`.
    static void TickToStateTime(std::int32_t time) {
        // Free play has to be reached first, since a state time read before it belongs to an
        // earlier state.
        TickToFreePlay();
        while (Progress().GetStateTime() < time) Tick();
    }
    static std::vector<IEntity*> Monsters() {
        return Battle().GetObjectManager()->GetCreatureByType(em_EntityType_MasterMonster);
    }
    /// The state times of the free-play ticks that sent a monster, up to a state time.
    static std::vector<std::int32_t> SpawnTimes(std::int32_t until) {
        // Counted before the wait for free play, so a monster sent by the very tick that enters
        // free play is still found as new and gets the time 0.
        std::size_t before = Monsters().size();
        TickToFreePlay();
        std::vector<std::int32_t> times;
        for (;;) {
            const std::size_t now = Monsters().size();
            // New monsters are known by the growth of the list, with one entry for each, so the
            // result holds as long as none leaves the list meanwhile.
            for (std::size_t i = before; i < now; ++i) times.push_back(Progress().GetStateTime());
            before = now;
            // Checked after the tick is recorded, so the tick at the given time is included; with
            // 0, just the first tick of free play is looked at when the call starts before it.
            if (Progress().GetStateTime() >= until)
                return times;
            Tick();
        }
    }
    /// Five consecutive ticks from a state time.
    static std::vector<std::int32_t> Wave(std::int32_t first) {
        // A wave sends one monster a tick for five ticks: 15040 gives 15040, 15080, 15120, 15160
        // and 15200.
        return {first, first + 40, first + 80, first + 120, first + 160};
    }

    // Members are built in this order and destroyed in reverse, so the runtime is there before the
    // others and goes after them.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    HostTest::HostEnvironment environment;
    UnitsTest::BundledTables tables;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    BrushGrid brush;
    // Set in the constructor to a component of the "monsters" object. A test that needs other
    // entries changes them before its first tick.
    ZEL::SpawMonsterGroupConfig* group = nullptr;
};

// The contact wave at 4000 does not restart the timer, or the second wave would come 15000 after
// it and not at 15040. From the third finished wave on, each one adds 7500 to the interval: 22500
// after three, 30000 after four, 37500 after five.
TEST_F(MasterWellsTest, ContactUnsealsAtOnceAndTheTimerSlowsAfterThreeWaves) {
    MasterSealEvilWell* well = MakeWell(kNeverByTime, 15000);
    PushHero* enemy = MakeEnemy();
    TickToStateTime(3960);
    EXPECT_FALSE(well->IsUnsealed());
    // Set after the tick at 3960, so the next tick is the first to see it; that tick unseals the
    // well and sends the first monster at 4000.
    well->SetAttackMe(enemy);
    // The timer starts a wave in the first tick whose state time is at least the interval after the last
    // start: 15000, 30000, then 30000 + 22500 (three finished waves) falls between ticks and gives 52520,
    // then 52520 + 30000 = 82520 and 82520 + 37500, which gives 120040. Each wave sends from the next tick.
    std::vector<std::int32_t> expected;
    for (const std::int32_t first : {4000, 15040, 30040, 52560, 82560, 120080}) {
        const std::vector<std::int32_t> wave = Wave(first);
        expected.insert(expected.end(), wave.begin(), wave.end());
    }
    EXPECT_EQ(SpawnTimes(125000), expected);
    EXPECT_TRUE(well->IsUnsealed());
    EXPECT_EQ(well->GetSpawProcess(), 6);
    // Level 1 from Make and one more for each of the six waves.
    EXPECT_EQ(well->GetLevel(), 7);
    EXPECT_EQ(well->GetHP(), well->GetMaxHP());  // each level-up adds the gain in maximum hit points
}

// The two triggers fall a tick apart: the unseal time counts the time spent, which reaches 15000
// at state time 14960, while the timer compares the state time itself and is due at 15000. By then
// the first wave is still sending, until 15120, and no second one may follow it.
TEST_F(MasterWellsTest, TheUnsealTimeAndTheTimerStartOneWaveOfFive) {
    MasterSealEvilWell* well = MakeWell(15000, 15000);
    // 375 ticks of 40 ms are spent in free play at state time 14960.
    EXPECT_EQ(SpawnTimes(29960), Wave(14960));
    EXPECT_TRUE(well->IsUnsealed());
    EXPECT_EQ(well->GetLevel(), 2);
}

// The timer does not ask for the seal to be broken: it is due at 15000 and sends from the next
// tick, while the well stays sealed throughout.
TEST_F(MasterWellsTest, ASealedWellStillSendsItsTimedWaves) {
    MasterSealEvilWell* well = MakeWell(kNeverByTime, 15000);
    EXPECT_EQ(SpawnTimes(15200), Wave(15040));
    EXPECT_FALSE(well->IsUnsealed());
}

TEST_F(MasterWellsTest, AMonsterIsAnAggressiveGuardOfItsEntryOnAFreeCellNearTheWell) {
    MasterSealEvilWell* well = MakeWell(40, 15000);
    // Plays just into the first tick of free play, in which the well opens and sends one monster
    // of its five.
    SpawnTimes(0);
    ASSERT_EQ(Monsters().size(), 1u);
    auto* monster = static_cast<MasterMonster*>(Monsters().front());
    EXPECT_EQ(monster->GetId(), well->GetId() + 1);
    EXPECT_TRUE(monster->GetAggressive());
    EXPECT_EQ(monster->GetGroup(), GroupId::GuardGroupId);
    const std::int64_t row = monster->GetSmallMonsterBean()->t_id;
    EXPECT_TRUE(row == 3001 || row == 3002);
    EXPECT_EQ(monster->GetLevel(), row == 3001 ? 2 : 3);
    EXPECT_EQ(monster->GetBornPosition(), monster->GetPosition());
    // The distance is in millimetres. Zero is ruled out because the monster needs a cell of its
    // own and not the well's point.
    const std::int32_t distance = VInt3::Distance2D(monster->GetPosition(), well->GetPosition()).i;
    EXPECT_GT(distance, 0);
    EXPECT_LE(distance, 8000);
    EXPECT_EQ(monster->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(Battle().GetObjectManager()->GetCreatureById(monster->GetId()), monster);
}

TEST_F(MasterWellsTest, MonstersAndTheBossShowWithTheirRowsNameAndTheirHeadBar) {
    // Installed before the ticks that create the monsters and the boss, so that the render object
    // they get is the recording one.
    RecordingRenderObject::Install();
    MakeWell(40, 15000);
    MakeMainWell(40);
    TickToStateTime(200);
    const std::vector<IEntity*> bosses =
        Battle().GetObjectManager()->GetCreatureByType(em_EntityType_MasterHero);
    ASSERT_FALSE(Monsters().empty());
    ASSERT_EQ(bosses.size(), 1u);
    const auto* monster = static_cast<const MasterMonster*>(Monsters().front());
    const auto* boss = static_cast<const MasterHero*>(bosses.front());
    const struct {
        const Entity* unit;
        std::string name;
        std::string objectName;
    } cases[] = {
        {monster, monster->GetSmallMonsterBean()->t_name, "MasterMonster" + std::to_string(monster->GetId())},
        {boss, boss->GetMonsterBean()->t_name, "MasterHero" + std::to_string(boss->GetId())},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.objectName);
        // The cast gives null for any other kind of render object, and the assertion then stops
        // the test before m_Look is read.
        const auto* render = dynamic_cast<const RecordingRenderObject*>(expected.unit->GetRender());
        ASSERT_NE(render, nullptr);
        const RecordingRenderObject::LookPushes& look = render->m_Look;
        EXPECT_EQ(look.animationType, 2);
        EXPECT_EQ(look.campGroup, GroupId::GuardGroupId);
        EXPECT_EQ(look.shadowType, 1);
        EXPECT_FALSE(look.showExp);
        EXPECT_TRUE(look.showLevel);
        EXPECT_EQ(look.languageName, expected.name);
        EXPECT_EQ(look.objectName, expected.objectName);
        EXPECT_TRUE(look.hudEnabled);
        EXPECT_TRUE(look.showHudName);
        EXPECT_FALSE(render->m_WeaponEff);
    }
    // The units go with the battle before their recording render type is uninstalled. The
    // fixture's destructor calls Destroy once more, so a second call has to be harmless.
    BattleManager::Destroy();
    RecordingRenderObject::Uninstall();
}

TEST_F(MasterWellsTest, TheMainWellCallsUpTheBossOnceByTime) {
    MasterMainSealEvilWell* well = MakeMainWell(10000);
    PushHero* enemy = MakeEnemy();
    // State time 9920 is the 249th tick of free play with 9960 ms spent, one tick short of the
    // unseal time.
    TickToStateTime(9920);
    ObjectManager& registry = *Battle().GetObjectManager();
    EXPECT_TRUE(registry.GetCreatureByType(em_EntityType_MasterHero).empty());
    Tick();  // the 250th tick of free play: 10000 ms spent
    const std::vector<IEntity*> bosses = registry.GetCreatureByType(em_EntityType_MasterHero);
    ASSERT_EQ(bosses.size(), 1u);
    auto* boss = static_cast<MasterHero*>(bosses.front());
    EXPECT_TRUE(well->IsUnsealed());
    EXPECT_EQ(boss->GetBeanId(), kBossRow);
    EXPECT_EQ(boss->GetLevel(), 3);
    EXPECT_EQ(boss->GetPosition(), well->m_MonsterPoint);
    EXPECT_EQ(boss->GetGroup(), GroupId::GuardGroupId);
    EXPECT_FALSE(boss->CanAlive());
    // Contact with a well that time has already unsealed must not call up a second boss.
    well->SetAttackMe(enemy);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(registry.GetCreatureByType(em_EntityType_MasterHero).size(), 1u);
}

TEST_F(MasterWellsTest, TheMainWellCallsUpTheBossOnContact) {
    MasterMainSealEvilWell* well = MakeMainWell(kNeverByTime);
    PushHero* enemy = MakeEnemy();
    TickToStateTime(400);
    // For the main well a target set through SetDefender is contact enough; no attacker is set
    // here.
    well->SetDefender(enemy);
    Tick();
    EXPECT_EQ(Battle().GetObjectManager()->GetCreatureByType(em_EntityType_MasterHero).size(), 1u);
}

// Both triggers are armed from the start, an unseal time of one tick and an attacker, so the state
// of the battle is all that holds the wells back.
TEST_F(MasterWellsTest, NothingUnsealsBeforeFreePlay) {
    MasterSealEvilWell* well = MakeWell(40, 15000);
    MasterMainSealEvilWell* main = MakeMainWell(40);
    PushHero* enemy = MakeEnemy();
    well->SetAttackMe(enemy);
    main->SetAttackMe(enemy);
    // The seals are checked before each tick, so the tick that enters free play, which may unseal
    // them, is not checked.
    while (!InFreePlay()) {
        EXPECT_FALSE(well->IsUnsealed());
        EXPECT_FALSE(main->IsUnsealed());
        Tick();
    }
    EXPECT_EQ(well->GetAutoUnsealTime(), 40);
}

// By 20000 the unseal time of 40 and the timer's 15000 have both passed, so the switches must stop
// both ways to a wave. Experience over time does not depend on them.
TEST_F(MasterWellsTest, WithTheSwitchesOffNothingUnsealsOrSpawnsButExperienceGrows) {
    MasterSealEvilWell::m_GMSpaw = false;
    MasterMainSealEvilWell::m_GMSpaw = false;
    MasterSealEvilWell* well = MakeWell(40, 15000);
    MasterMainSealEvilWell* main = MakeMainWell(40);
    SpawnTimes(20000);
    EXPECT_TRUE(Monsters().empty());
    EXPECT_TRUE(Battle().GetObjectManager()->GetCreatureByType(em_EntityType_MasterHero).empty());
    EXPECT_FALSE(well->IsUnsealed());
    EXPECT_FALSE(main->IsUnsealed());
    EXPECT_GT(well->GetExp(), 0);
    EXPECT_GT(main->GetExp(), 0);
}

// Each of the five sends of the wave looks up the row and fails on its own, hence five errors, at
// state times 0 to 160.
TEST_F(MasterWellsTest, AMissingMonsterRowIsLoggedAndSendsNothing) {
    group->m_MonsterCfgs = {{9999, 1, {}}};
    MasterSealEvilWell* well = MakeWell(40, 15000);
    Engine::LogCapture log;
    SpawnTimes(200);
    EXPECT_TRUE(Monsters().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "not find monster bean, id:9999"), 5);
    EXPECT_EQ(well->GetLevel(), 2);                                               // the wave still counts
    EXPECT_EQ(Battle().GetObjectManager()->AssignClientId(), well->GetId() + 1);  // no id was taken
}

TEST_F(MasterWellsTest, AMissingBossRowIsLoggedAndCallsUpNothing) {
    MasterMainSealEvilWell* well = MakeMainWell(40);
    well->m_BossHeroCfgId = 9999;
    Engine::LogCapture log;
    // Three ticks of free play, at 0, 40 and 80, against one logged error: the well counts as
    // unsealed after the failed call and does not try again.
    TickToStateTime(80);
    EXPECT_TRUE(well->IsUnsealed());
    EXPECT_TRUE(Battle().GetObjectManager()->GetCreatureByType(em_EntityType_MasterHero).empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "not find monster bean, id:9999"), 1);
}

// With no entry to choose from, the well must log the error and go on rather than pick from an
// empty list.
TEST_F(MasterWellsTest, AnEmptyMonsterGroupIsLoggedAndSendsNothing) {
    group->m_MonsterCfgs.clear();
    MakeWell(40, 15000);
    Engine::LogCapture log;
    SpawnTimes(0);
    EXPECT_TRUE(Monsters().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "master well has no monster cfg"));
}

TEST_F(MasterWellsTest, AFallenWellDiesSendsNothingMoreAndTheMatchGoesOn) {
    MasterSealEvilWell* well = MakeWell(kNeverByTime, 15000);
    MasterMainSealEvilWell* main = MakeMainWell(kNeverByTime);
    std::vector<Entity*> removed;
    // The handler notes the wells in the order in which their removal from the mini map is raised.
    events->RemoveMiniMap.Add(GameDll::RenderEvent::Callback<void(Entity*)>::MakeHandler(
        [&](Entity* entity) { removed.push_back(entity); }));
    TickToStateTime(14000);
    well->ChangeHP(0);
    main->ChangeHP(0);
    // Checked with no tick in between: the removal and the dead state below follow within ChangeHP
    // itself.
    EXPECT_EQ(removed, (std::vector<Entity*>{well, main}));
    EXPECT_EQ(well->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    EXPECT_EQ(main->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    // Runs past 15040 to 15200, where the timed wave of a standing well would appear, and past
    // 16000, when the fallen well is due for removal.
    EXPECT_EQ(SpawnTimes(16200), std::vector<std::int32_t>{});
    // Unlike in the main match, the fall of the main well does not bring the result here.
    EXPECT_TRUE(InFreePlay());
    EXPECT_TRUE(well->IsDestroy());  // removed 2000 ms after its fall
}

}  // namespace
