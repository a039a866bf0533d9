/*
 * Checks how buildings claim and free grid cells, run their activation timer, take hit points and
 * experience from their rows, fall, and buff nearby heroes. Most tests create a building through
 * the registry, give it id, row and position in that order, then initialise it and drive it with
 * 40 ms ticks against the battle's clock. The timer and experience tests depend on that clock
 * being moved by hand, since an update sees the time before the step. Callbacks reach the tests
 * through a shared event link, which has to be emptied again before the listening objects go out
 * of scope.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "HeroFixture.h"
#include "UnitsFixture.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/HeroBuilding.h"
#include "battle/units/PassBuilding.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/buffs/BuffManager.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::BuildingRow;
using UnitsTest::Spawn;

namespace {

// Logged when a footprint meets a cell that another static building or tower already holds; the
// overlap tests count it.
constexpr const char* kOverlap = "存在两个静态建筑或者防御塔需要占用同一个格子";

class BuildingTest : public ::testing::Test {
protected:
    // The creature factories must be in place before Make asks the registry for a building.
    void SetUp() override { EntityFactory::Install(); }

    // Creates a building that stands on the grid but is not yet initialised or registered. T has
    // to match the type, since the cast is unchecked.
    template <typename T>
    T* Make(emEntityType type, std::int32_t size, const VInt3& position) {
        auto* building = static_cast<T*>(battle.registry.NewCreature(type));
        // The id and the row come before the position: SetPosition claims the cells, marks them
        // with the id and reads the footprint size from the row.
        building->SetId(battle.registry.AssignClientId());
        building->SetBean(BuildingRow(size));
        building->SetPosition(position);
        return building;
    }

    /// One logic tick at the current battle time, then the clock moves on by 40 ms.
    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }
    /// Ticks until the battle time reaches `time`.
    void TickUntil(std::int32_t time) {
        while (battle.battleTime < time) Tick();
    }

    // Cells are 1000 units wide, so 2500 lies in cell 2 and 3500 in cell 3.
    TestBattle battle{6, 6};
};

/// Records the build-state callbacks: (building id, state, battle time).
class BuildStateLog {
public:
    // Installs its own events in the global link, replacing what was there, so one log at a time
    // can listen. The battle is held by reference and must outlive the log.
    explicit BuildStateLog(const TestBattle& battle) : m_Battle(battle) {
        BattleUiLink::SetEvents(m_Events);
        m_Events->OnBuildStateChangeed.AddFunction([this](std::int32_t id, std::int32_t state) {
            calls.push_back({id, state, m_Battle.battleTime});
        });
    }
    // The callback points at this object, so the link is emptied before the list it fills is gone.
    ~BuildStateLog() { BattleUiLink::SetEvents(nullptr); }

    struct Call {
        std::int32_t id, state, time;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

private:
    const TestBattle& m_Battle;
    std::shared_ptr<GameDll::RenderEvent> m_Events = std::make_shared<GameDll::RenderEvent>();
};

struct FootprintCase {
    std::int32_t size;
    std::size_t cells;
};

class BuildingFootprint : public BuildingTest, public ::testing::WithParamInterface<FootprintCase> {};

// The well stands in cell (2, 2). Size 2000 covers cells 1 to 3 in both directions, nine in all,
// and each one carries the well's id and lists it as a building. Leaving sets the marks back to 0
// and the recorded cell to kNoneId.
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

// The sizes sit on both sides of each limit: below 1000 no cell, from 1000 one, from 2000 the
// block of nine, and from 4000 none again.
INSTANTIATE_TEST_SUITE_P(Sizes, BuildingFootprint,
                         ::testing::Values(FootprintCase{999, 0}, FootprintCase{1000, 1},
                                           FootprintCase{1999, 1}, FootprintCase{2000, 9},
                                           FootprintCase{3999, 9}, FootprintCase{4000, 0}));

// The tower holds (1, 1), a corner of the camp's block from 1 to 3. The camp takes the other 8 of
// 9 cells, logs the clash once and leaves the tower's mark alone.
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
    // 2600 and 2400 both fall into cell 2, so this well wants the very cell the first one holds.
    // It records the cell as its place but owns nothing.
    auto* second = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2600, 0, 2400));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, kOverlap), 1);
    EXPECT_TRUE(second->GetBuildingGrids().empty());
    EXPECT_EQ(second->GetGridX(), 2);
    // Leaving may free only owned cells; clearing by recorded place would wipe the first well's
    // mark.
    second->LeaveGrid();
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), first->GetId());
    EXPECT_EQ(battle.grid.GetEntity(2, 2)->GetBuildings().size(), 1u);
}

TEST_F(BuildingTest, AMoveInsideTheSameCellKeepsTheCells) {
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 2000, VInt3(2500, 0, 2500));
    const auto before = well->GetBuildingGrids();
    // Clearing this mark behind the well's back makes a recalculation visible: a new footprint
    // would claim (1, 1) again.
    battle.grid.ModifyMapStaticUnit(1, 1, 0);  // would be taken again by a fresh footprint
    well->SetPosition(VInt3(2900, 0, 2100));
    EXPECT_EQ(well->GetBuildingGrids(), before);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 1), 0);
    // Crossing into cell 3 shifts the block from 1-3 to 2-4, so column 4 is taken and column 1 is
    // freed.
    well->SetPosition(VInt3(3500, 0, 2500));
    EXPECT_EQ(well->GetGridX(), 3);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(4, 2), well->GetId());
    EXPECT_EQ(battle.grid.GetMapStaticUnit(1, 2), 0);
}

TEST_F(BuildingTest, OffTheGridKeepsThePreviousCells) {
    Engine::LogCapture log;
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500));
    // No cell exists at this position, so the error is logged and the old footprint and recorded
    // cell stay.
    well->SetPosition(VInt3(-9000, 0, 0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find"));
    EXPECT_EQ(well->GetBuildingGrids().size(), 1u);
    EXPECT_EQ(well->GetGridX(), 2);
}

// Initialises the building before the registry gets it. Anything that InitLevel uses, such as
// another row, must be set before this call.
template <typename T>
T* Register(TestBattle& battle, T* building, std::int64_t level = 1) {
    building->InitInstance();
    building->InitLevel(level);
    battle.registry.AddPropertyEntity(building);
    return building;
}

// The start at 1000 is active until 6000 and then cools down until 16000. If the start at 3000
// counted, the active phase would end at 8000 instead; the one at 10000 falls into the cooldown
// and is dropped too.
TEST_F(BuildingTest, AStartGivesFiveSecondsActiveThenTenOfCooldownAndIsIgnoredMeanwhile) {
    BuildStateLog log(battle);
    auto* well = Register(battle, Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500)));
    TickUntil(1000);
    well->ActiveBuildState();
    EXPECT_EQ(well->GetBuildState(), BuildActiveState::InActive);
    EXPECT_TRUE(log.calls.empty());  // the start itself raises nothing
    TickUntil(3000);
    well->ActiveBuildState();
    // The last update here ran at 5960, so the well is still active; the single tick after it runs
    // at 6000 and changes the state.
    TickUntil(6000);
    EXPECT_EQ(well->GetBuildState(), BuildActiveState::InActive);
    Tick();
    EXPECT_EQ(well->GetBuildState(), BuildActiveState::InCooldown);
    TickUntil(10000);
    well->ActiveBuildState();
    TickUntil(16040);
    // Each call marks the end of a phase: 1 when the active time is over, 0 when the cooldown is
    // over.
    EXPECT_EQ(log.calls,
              (std::vector<BuildStateLog::Call>{{well->GetId(), 1, 6000}, {well->GetId(), 0, 16000}}));
    EXPECT_EQ(well->GetBuildState(), BuildActiveState::Cooleddown);
    well->ActiveBuildState();
    EXPECT_EQ(well->GetBuildState(), BuildActiveState::InActive);
}

TEST_F(BuildingTest, TheTimerOfAFallenBuildingStandsStill) {
    BuildStateLog log(battle);
    auto* building = Register(battle, Make<PushCamp>(em_EntityType_PushCamp, 1000, VInt3(2500, 0, 2500)));
    building->ActiveBuildState();
    building->SetHpRuntime(0);
    TickUntil(8000);
    EXPECT_EQ(building->GetBuildState(), BuildActiveState::InActive);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(BuildingTest, PlainBuildingsRaiseNoBuildStateCallbacks) {
    BuildStateLog log(battle);
    PassBuilding plain;  // the campaign makes its buildings itself, not the registry's factory
    plain.SetId(battle.registry.AssignClientId());
    plain.SetBean(BuildingRow(1000));
    plain.InitInstance();
    plain.InitLevel(1);
    plain.ActiveBuildState();
    // The building is in no registry, so the clock is set and the update called by hand. 16000 is
    // past the 5000 + 10000 both phases need, so the timer does run through and only the callbacks
    // are absent.
    for (std::int32_t t = 0; t <= 16000; t += 40) {
        battle.battleTime = t;
        plain.Update(40);
    }
    EXPECT_EQ(plain.GetBuildState(), BuildActiveState::Cooleddown);
    EXPECT_TRUE(log.calls.empty());
    plain.SetHpRuntime(0);
    // Unlike a camp, which dies at 0 hit points, this building stays idle.
    plain.OnHpChanged();
    EXPECT_EQ(plain.GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);  // stands at 0 hit points
}

TEST_F(BuildingTest, HitPointsComeFromTheRowAndTheLevel) {
    // The recording factory has to be installed before CreateRender, so that the values pushed to
    // the render object can be read back.
    RecordingRenderObject::Install();
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500));
    well->SetBean(BuildingRow(1000, 5000, 500));
    well->CreateRender(nullptr, Building::kBuildingResourceType);
    // At level 3 the row gives 5000 + 3 * 500 = 6500, and the building starts with full hit
    // points.
    Register(battle, well, 3);
    RecordingRenderObject::Uninstall();
    EXPECT_EQ(well->GetMaxHP(), 6500);
    EXPECT_EQ(well->GetHP(), 6500);
    const auto* render = static_cast<const RecordingRenderObject*>(well->GetRender());
    EXPECT_EQ(render->m_Hp, 6500);
    EXPECT_EQ(render->m_MaxHp, 6500);
    EXPECT_EQ(render->m_Animation, "idle");
    EXPECT_EQ(well->GetRadius(), 1000);
    EXPECT_EQ(well->GetBeanId(), 7000);
    EXPECT_TRUE(well->CanbeSelect());
}

TEST_F(BuildingTest, HitsLandAtTheRowsHeightInTheBuildingsFrame) {
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 300, 2500));
    EXPECT_EQ(well->GetHitPoint(), VInt3(2500, 300, 2500));
    // The row's height is added to the building's own: 300 + 2200 = 2500. Turning the building
    // leaves the point unchanged, as the offset is purely vertical.
    well->SetBean(BuildingRow(1000, 1000, 0, 0, 2200));
    well->SetForward(VInt3(1000, 0, 0));
    EXPECT_EQ(well->GetHitPoint(), VInt3(2500, 2500, 2500));
}

TEST_F(BuildingTest, CampsAndWellsGainTheRowsExperienceEveryFiveSeconds) {
    auto level = std::make_shared<t_levelBean>();
    level->t_base_exp = 1000;
    auto* well = Make<SealEvilWell>(em_EntityType_Well, 1000, VInt3(2500, 0, 2500));
    well->SetBean(BuildingRow(1000, 1000, 0, 30));
    well->SetLevelCfg(level);
    Register(battle, well);
    auto* camp = Make<PushCamp>(em_EntityType_PushCamp, 1000, VInt3(4500, 0, 4500));
    camp->SetBean(BuildingRow(1000, 1000, 0, 20));
    camp->SetLevelCfg(level);
    camp->InitInstance();
    camp->InitLevel(1);  // camps are ticked by their spawner, not by the registry
    // The last update runs at 4960, just short of the first gain, so both are still at 0.
    for (; battle.battleTime < 5000; battle.battleTime += 40) {
        battle.registry.Update(40);
        camp->Update(40);
    }
    EXPECT_EQ(well->GetExp(), 0);
    EXPECT_EQ(camp->GetExp(), 0);
    // Continues from the same clock without repeating a step. Gains fall at 5000 and 10000, giving
    // the well 2 * 30 = 60 and the camp 2 * 20 = 40.
    for (; battle.battleTime <= 10000; battle.battleTime += 40) {
        battle.registry.Update(40);
        camp->Update(40);
    }
    EXPECT_EQ(well->GetExp(), 60);
    EXPECT_EQ(camp->GetExp(), 40);
}

TEST_F(BuildingTest, AFallenCampLeavesTheMinimapAndDiesOnce) {
    auto events = std::make_shared<GameDll::RenderEvent>();
    BattleUiLink::SetEvents(events);
    std::vector<Entity*> removed;
    events->RemoveMiniMap.AddFunction([&removed](Entity* entity) { removed.push_back(entity); });
    auto* camp = Register(battle, Make<PushCamp>(em_EntityType_PushCamp, 1000, VInt3(2500, 0, 2500)));
    camp->ChangeHP(0);
    EXPECT_EQ(camp->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    EXPECT_EQ(battle.grid.GetMapStaticUnit(2, 2), 0);  // the dead state frees the cells at once
    // A further hit point change at 0 raises the minimap event again, so the camp is listed twice
    // and listeners must cope with a repeat.
    camp->OnHpChanged();
    EXPECT_EQ(removed, (std::vector<Entity*>{camp, camp}));
    // The listener refers to the local list, so it is disconnected before the list goes out of
    // scope.
    BattleUiLink::SetEvents(nullptr);
}

// A battle whose spawner lists the heroes of both sides.
class HeroListBattle : public TestBattle, public IBattleSpawer {
public:
    // The battle is its own spawner and hands out pointers to its lists, so heroes pushed later
    // are seen without further calls.
    HeroListBattle() : TestBattle(10, 10) {}
    IBattleSpawer* GetBattleSpawer() override { return this; }
    const std::vector<PushHero*>* GetPushHeroes() override { return &pushHeroes; }
    const std::vector<GuardHero*>* GetGuardHeroes() override { return &guardHeroes; }
    std::vector<PushHero*> pushHeroes;
    std::vector<GuardHero*> guardHeroes;
};

// Compares the table row id, since the instance id differs between managers and additions.
bool HasBuff(Entity* hero, std::int64_t buffId) {
    for (const auto& buff : hero->GetBuffManager()->GetBuffs())
        if (buff->GetTemplateId() == buffId)
            return true;
    return false;
}

TEST(BuildingActivation, BuffsTheHeroesOfItsSideStrictlyWithinItsWarningDistance) {
    EntityFactory::Install();
    // Declared before the battle, the tables are destroyed after it and stay available for the
    // buffs given here.
    UnitsTest::BundledTables tables;
    HeroListBattle battle;
    auto* well = static_cast<SealEvilWell*>(battle.registry.NewCreature(em_EntityType_Well));
    well->SetId(battle.registry.AssignClientId());
    well->SetBean(BuildingRow(1000));
    well->SetPosition(VInt3(5500, 0, 5500));
    Register(battle, well);
    auto* camp = static_cast<PushCamp*>(battle.registry.NewCreature(em_EntityType_PushCamp));
    camp->SetId(battle.registry.AssignClientId());
    camp->SetBean(BuildingRow(1000));
    camp->SetPosition(VInt3(1500, 0, 1500));
    camp->InitInstance();
    camp->InitLevel(1);
    const auto guard = [&battle](const VInt3& at) {
        battle.guardHeroes.push_back(Spawn<GuardHero>(battle, em_EntityType_GuardHero, at, 1));
        return battle.guardHeroes.back();
    };
    GuardHero* onTheWell = guard(VInt3(5500, 0, 5500));
    // Exactly 3000 from the well and so outside a warning distance of 3000; the next hero, at
    // 2999, is inside. The dead one is only 500 away, so nothing but his 0 hit points excludes
    // him.
    GuardHero* atTheEdge = guard(VInt3(8500, 0, 5500));
    GuardHero* inside = guard(VInt3(8499, 0, 5500));
    GuardHero* dead = guard(VInt3(6000, 0, 5500));
    dead->SetHpRuntime(0);
    battle.pushHeroes.push_back(Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(1600, 0, 1500), 0));

    // With a strict comparison, 0 < 0 fails even for a hero at the same position.
    well->ActiveBuildState();  // warning distance 0: nobody, not even the hero standing on it
    camp->ActiveBuildState();
    EXPECT_FALSE(HasBuff(onTheWell, SealEvilWell::kActiveBuffId));
    EXPECT_FALSE(HasBuff(battle.pushHeroes[0], PushCamp::kActiveBuffId));

    // A fresh well is needed because the first one is already active and would ignore another
    // start. It stands on the same spot, so the distances above hold for it.
    SealEvilWell second;
    second.SetId(battle.registry.AssignClientId());
    second.SetBean(BuildingRow(1000));
    second.SetPosition(VInt3(5500, 0, 5500));
    second.SetWarningDist(3000);
    second.ActiveBuildState();
    EXPECT_TRUE(HasBuff(onTheWell, SealEvilWell::kActiveBuffId));
    EXPECT_TRUE(HasBuff(inside, SealEvilWell::kActiveBuffId));
    EXPECT_FALSE(HasBuff(atTheEdge, SealEvilWell::kActiveBuffId));
    EXPECT_FALSE(HasBuff(dead, SealEvilWell::kActiveBuffId));
    EXPECT_FALSE(HasBuff(battle.pushHeroes[0], SealEvilWell::kActiveBuffId));  // a well buffs the guards only
    second.LeaveGrid();

    // Again a camp that has not been started yet. The hero is 100 units away, within its 500.
    PushCamp near;
    near.SetId(battle.registry.AssignClientId());
    near.SetPosition(VInt3(1500, 0, 1500));
    near.SetWarningDist(500);
    near.ActiveBuildState();
    EXPECT_TRUE(HasBuff(battle.pushHeroes[0], PushCamp::kActiveBuffId));
    UnitsTest::EndBattle(battle);
}

struct AliveCase {
    std::int64_t level;
    std::int32_t time;
};

class HeroBuildingAliveTime : public BuildingTest, public ::testing::WithParamInterface<AliveCase> {};

// The alive time is 20000 less 1000 per level, but at least 8000: level 5 gives 15000, level 12
// lands exactly on 8000, and level 15 would give 5000 and is raised to the floor.
TEST_P(HeroBuildingAliveTime, ShrinksWithTheLevelDownToItsFloor) {
    UnitsTest::CustomTables tables(std::vector<std::pair<std::string, std::string>>{
        {"t_heroBuildingBean",
         "t_id,t_job,t_recovery_time,t_level_rectime,t_rec_min_time,t_rec_count\n"
         "a,b,c,d,e,f\nint64,int32,int32,int32,int32,int32\nall,all,all,all,all,all\n"
         "3,1,20000,1000,8000,3\n"}});
    auto row = BuildingRow(2000);
    // Links the building to row 3 of the hero building table above, which must be set before the
    // building is initialised.
    row->t_detail = 3;
    GameDll::HeroBuilding building;
    building.SetBean(row);
    building.InitInstance();
    building.InitLevel(GetParam().level);
    ASSERT_NE(building.GetDetailBean(), nullptr);
    EXPECT_EQ(building.GetDetailBean()->t_job, 1);
    EXPECT_EQ(building.GetHeroAliveTime(), GetParam().time);
}

// The last level guards the arithmetic: 4000000 * 1000 exceeds 32 bits, and a wrapped result would
// come out as a large positive time instead of the floor.
INSTANTIATE_TEST_SUITE_P(Levels, HeroBuildingAliveTime,
                         ::testing::Values(AliveCase{0, 20000}, AliveCase{5, 15000}, AliveCase{12, 8000},
                                           AliveCase{15, 8000}, AliveCase{4000000, 8000}));

}  // namespace
