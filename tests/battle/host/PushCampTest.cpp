// The main match's push camps in a running match: a wave of lane soldiers every 15000 ms of free play, one
// soldier per tick in entry order, sent toward the camp's first tower; experience every 5000 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HostFixture.h"
#include "UnitsFixture.h"
#include "battle/host/BattleMode.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Monsters.h"
#include "battle/units/PushCamp.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "battle/units/UnitSpawn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace BattleDll;

namespace {

// The 126 is 125 ticks of preparation plus the one that switches to free play, so after 151 ticks
// the state is 2 and its clock reads 0.
constexpr std::int32_t kFreePlayTicks = 25 + 126;  // waiting and preparation of a two-player match
// 7003 and 7001 are looked up in t_buildingBean, 6001 in t_towerBean.
constexpr std::int64_t kCampRow = 7003;
constexpr std::int64_t kMainWellRow = 7001;
constexpr std::int64_t kTowerRow = 6001;

// Builds a two-player match with a main well, two guard towers and one push camp on an open grid.
// Tests advance it with Tick and read the soldiers back from the object manager.
class PushCampTest : public ::testing::Test {
protected:
    // The order matters: the factory and the recording renderer are installed before any unit is
    // made, the grid manager is fetched from a battle that Init has created, and the well and
    // towers exist before MakeCamp links them to the camp.
    PushCampTest() {
        EntityFactory::Install();
        RecordingRenderObject::Install();
        BattleUiLink::SetEvents(events);
        events->AddMiniMap.AddFunction([this](Entity* unit) { minimap.push_back(unit); });
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
        BattleManager::Init(data, static_cast<int32_t>(ServerMode::Net), false, 1);
        brush.Fill(40, 40);
        BattleManager::GetBattle()->GetGridManager()->OnLoadMap(&brush);
        mainWell = MakeMainWell(VInt3(35500, 0, 35500));
        towers = {MakeTower(VInt3(20500, 0, 5500)), MakeTower(VInt3(30500, 0, 20500))};
        camp = MakeCamp(VInt3(5500, 0, 5500));
    }
    // The battle goes first, while the event set and the recording renderer are still in place.
    // m_GMSpaw is static, so it is put back to true here even when a test stops early with the
    // switch off.
    ~PushCampTest() override {
        BattleManager::Destroy();
        BattleUiLink::SetEvents(nullptr);
        RecordingRenderObject::Uninstall();
        PushCamp::m_GMSpaw = true;
    }

    ObjectManager& Registry() { return *BattleManager::GetObjectManager(); }

    // The table row is set before the render object and the instance are made, and the well is
    // registered last, once its position, group and level are complete.
    SealEvilWell* MakeMainWell(const VInt3& at) {
        auto* well = static_cast<SealEvilWell*>(Registry().NewCreature(em_EntityType_Well));
        well->m_WellType = WellType::MainWell;
        well->SetId(Registry().AssignClientId());
        well->SetBean(t_buildingBean::GetConfig(kMainWellRow));
        well->CreateRender(nullptr, Building::kBuildingResourceType);
        well->InitInstance();
        well->SetPosition(at);
        well->SetGroup(GroupId::GuardGroupId);
        well->InitLevel(1);
        Registry().AddPropertyEntity(well);
        return well;
    }
    Tower* MakeTower(const VInt3& at) {
        const auto row = t_towerBean::GetConfig(kTowerRow);
        // The tower's class follows from the row's t_job, so the row is fetched before the tower
        // is created.
        auto* tower = static_cast<Tower*>(
            Registry().NewTower(static_cast<TowerType>(row->t_job), BattleType::ChessLevel));
        tower->SetBean(row);
        tower->SetGroup(GroupId::GuardGroupId);
        tower->SetId(Registry().AssignClientId());
        tower->CreateRender(nullptr, 4);
        tower->SetPosition(at);
        tower->InitInstance();
        tower->InitLevel(1);
        Registry().AddPropertyEntity(tower);
        return tower;
    }
    // The camp steps of the main-match spawner: the camp is not entered into the registry's lists.
    PushCamp* MakeCamp(const VInt3& at) {
        auto* made = static_cast<PushCamp*>(Registry().NewCreature(em_EntityType_PushCamp));
        auto* group = Engine::GameObject::Create("camp wave")->AddComponent<ZEL::SpawMonsterGroupConfig>();
        // Each entry gives a monster row and a level, in the order the soldiers leave: 3001 at
        // level 2, 3002 at level 3, 3001 at level 1.
        group->m_MonsterCfgs = {{3001, 2, {}}, {3002, 3, {}}, {3001, 1, {}}};
        made->m_MonsterCfgs = group;
        made->SetId(Registry().AssignClientId());
        made->SetBean(t_buildingBean::GetConfig(kCampRow));
        made->SetLevelCfg(t_levelBean::GetConfig(made->GetBuildingBean()->t_level_class));
        made->CreateRender(nullptr, Building::kPushCampResourceType);
        made->InitInstance();
        made->SetPosition(at);
        // Counting from 0 on the free-play clock puts the first wave at 15000 ms.
        made->m_LastSpawTime = 0;
        // Soldiers come out at (7500, 0, 5500), level with the first tower at x 20500 and 13000
        // units away from it.
        made->m_MonsterPoint = at + VInt3(2000, 0, 0);
        // The order of adding counts: soldiers head for the tower added first.
        for (Tower* tower : towers) made->AddTower(tower);
        made->SetMainWell(mainWell);
        made->SetGroup(GroupId::PushGroupId);
        made->InitLevel(1);
        return made;
    }
    // One logic tick with the camp's tick after it, as the spawner gives it.
    void Tick() {
        // The match clock advances before the camp looks at it, so the camp sees the new stage
        // time within the same tick.
        BattleManager::LogicUpdate();
        camp->Update(40);
    }
    static IBattleProgress& Progress() { return *BattleManager::GetBattle()->GetBattleProgress(); }
    void ToFreePlay() {
        for (std::int32_t i = 0; i < kFreePlayTicks; ++i) Tick();
        ASSERT_EQ(Progress().GetState(), 2);
    }
    // Keeps the object manager's order, which the wave test relies on as spawn order when it takes
    // the last three of six.
    std::vector<PushMonster*> Soldiers() {
        std::vector<PushMonster*> soldiers;
        for (IEntity* unit : Registry().GetCreatureByType(em_EntityType_PushMonster))
            soldiers.push_back(static_cast<PushMonster*>(unit));
        return soldiers;
    }

    // Members are built in this order before the constructor body runs, so the engine runtime,
    // host environment and tables are ready when the first unit is made.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    HostTest::HostEnvironment env;
    UnitsTest::BundledTables tables;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    std::vector<Entity*> minimap;
    BrushGrid brush;
    SealEvilWell* mainWell = nullptr;
    std::vector<Tower*> towers;
    PushCamp* camp = nullptr;
};

TEST_F(PushCampTest, AWaveEveryFifteenSecondsOfFreePlayOneSoldierPerTick) {
    ToFreePlay();
    std::vector<std::int32_t> spawnTimes;
    std::size_t seen = 0;
    // Runs past 30120 ms, when the second wave's last soldier appears.
    while (Progress().GetStateTime() < 30200) {
        Tick();
        const std::size_t now = Soldiers().size();
        // Notes the stage time once for each new soldier, so two in the same tick would show up as
        // a repeated time.
        for (; seen < now; ++seen) spawnTimes.push_back(Progress().GetStateTime());
        // On the due tick the camp is already spawning but has sent nobody; the first soldier
        // follows 40 ms later, at 15040 or 30040.
        if (Progress().GetStateTime() == 15000 || Progress().GetStateTime() == 30000) {
            EXPECT_TRUE(camp->IsSpawning());
        }
    }
    EXPECT_EQ(spawnTimes, (std::vector<std::int32_t>{15040, 15080, 15120, 30040, 30080, 30120}));
    // Holds the time the wave fell due, not the 30120 of its last soldier, so the delay of a wave
    // does not push back the next one.
    EXPECT_EQ(camp->m_LastSpawTime, 30000);
    EXPECT_FALSE(camp->IsSpawning());

    // The second wave, just sent: entry order, consecutive ids, the camp's group, a marker and the effect.
    const std::vector<PushMonster*> all = Soldiers();
    ASSERT_EQ(all.size(), 6u);
    // Indexes 0 to 2 are the first wave, 3 to 5 the second.
    const std::vector<PushMonster*> soldiers(all.begin() + 3, all.end());
    const std::int64_t rows[] = {3001, 3002, 3001};
    const std::int64_t levels[] = {2, 3, 1};
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        const PushMonster* soldier = soldiers[i];
        EXPECT_EQ(soldier->GetSmallMonsterBean()->t_id, rows[i]);
        EXPECT_EQ(soldier->GetLevel(), levels[i]);
        EXPECT_EQ(soldier->GetGroup(), GroupId::PushGroupId);
        EXPECT_EQ(soldier->GetCamp(), camp);
        // Consecutive ids show that nothing else drew an id while the wave was coming out.
        EXPECT_EQ(soldier->GetId(), soldiers[0]->GetId() + static_cast<std::int32_t>(i));
        EXPECT_TRUE(std::find(minimap.begin(), minimap.end(), soldier) != minimap.end());
        const auto& render = *static_cast<const RecordingRenderObject*>(soldier->GetRender());
        // The spawn flash is left in the world where the soldier came out.
        ASSERT_FALSE(render.m_PointEffects.empty());
        EXPECT_EQ(render.m_PointEffects.front().first, UnitSpawn::kSpawnEffect);
    }
    // The last soldier has just left the camp's monster point for the first tower.
    EXPECT_EQ(soldiers.back()->GetCurrentTower(), towers.front());
    EXPECT_EQ(all.front()->GetCurrentTower(), towers.front());
    // The loop stopped at 30200, so this soldier has had only 80 ms to walk and is still near the
    // start, while the first soldier of wave one has been under way since 15040.
    EXPECT_LT(VInt3::Distance2D(soldiers.back()->GetPosition(), camp->m_MonsterPoint).i, 1000);
    EXPECT_LT(VInt3::Distance2D(all.front()->GetPosition(), towers.front()->GetPosition()),
              VInt3::Distance2D(camp->m_MonsterPoint, towers.front()->GetPosition()));
}

TEST_F(PushCampTest, NoWaveOutsideFreePlayNorAfterTheMatchHasEnded) {
    // 150 ticks stop one short of free play. The next tick enters it, so the finish below is
    // tested from state 2 and not from preparation.
    for (std::int32_t i = 0; i < kFreePlayTicks - 1; ++i) Tick();
    EXPECT_TRUE(Soldiers().empty());
    Tick();
    Progress().OnFinishGame(static_cast<std::int32_t>(FinishReason::MainWell), 0);
    // 500 ticks make 20000 ms, well past the 15000 at which a wave would have been due.
    for (std::int32_t i = 0; i < 20000 / 40; ++i) Tick();
    EXPECT_TRUE(Soldiers().empty());
}

TEST_F(PushCampTest, AFallenCampSendsNoMoreSoldiers) {
    ToFreePlay();
    // Zero health puts the camp into its dead state within the call; no tick is needed before the
    // check.
    camp->ChangeHP(0);
    EXPECT_EQ(camp->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    for (std::int32_t i = 0; i < 20000 / 40; ++i) Tick();
    EXPECT_TRUE(Soldiers().empty());
    EXPECT_TRUE(camp->IsDestroy());  // the dead state's removal ends it, though the registry never listed it
}

TEST_F(PushCampTest, TheSwitchStopsWavesAndExperienceInFreePlayOnly) {
    PushCamp::m_GMSpaw = false;
    // 150 ticks are 6000 ms, enough for one grant of experience at 5000 even with the switch off.
    for (std::int32_t i = 0; i < kFreePlayTicks - 1; ++i) Tick();
    // Level and experience are folded into one number, so a level-up that lowers the experience
    // still counts as growth. A camp at level 1 with no experience gives exactly 1000000.
    const std::int64_t beforePlay = camp->GetExp() + camp->GetLevel() * 1000000;
    EXPECT_GT(beforePlay, 1000000);  // experience came while waiting and preparing
    for (std::int32_t i = 0; i < 20000 / 40; ++i) Tick();
    EXPECT_EQ(camp->GetExp() + camp->GetLevel() * 1000000, beforePlay);
    EXPECT_TRUE(Soldiers().empty());
    PushCamp::m_GMSpaw = true;
    // The stage clock stands at 19960 when the switch comes back on, and 375 more ticks take it to
    // 34960, across the 30000 mark.
    for (std::int32_t i = 0; i < 15000 / 40; ++i) Tick();
    EXPECT_FALSE(Soldiers().empty());
    EXPECT_GT(camp->GetExp() + camp->GetLevel() * 1000000, beforePlay);
}

}  // namespace
