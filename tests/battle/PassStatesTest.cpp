// The campaign's states: death once per death (removal, revival, buildings standing), and the wild monster's
// walk home with its healing.
#include <gtest/gtest.h>

#include <vector>

#include "CampaignFixture.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using CampaignTest::CampaignBattle;

namespace {

RecordingRenderObject* Render(const Entity* unit) {
    return static_cast<RecordingRenderObject*>(unit->GetRender());
}

/// A plain campaign building that counts its deaths.
class CountingBuilding : public PassBuilding {
public:
    // Replaces the building's own death handling without calling it, so a death leaves nothing
    // behind but the count.
    void OnDead() override { ++deaths; }
    std::int32_t deaths = 0;
};

class PassStatesTest : public ::testing::Test {
protected:
    CampaignBattle c{24, 24};
    Engine::LogCapture log;
};

// A null answer from the state manager means the type was never registered, while the cast shows
// which class stands behind a registered one. No tick is run here, so the current states read are
// those the units were spawned into.
TEST_F(PassStatesTest, EachUnitRegistersItsCampaignStatesAndStartsWhereItShould) {
    auto* hero = c.Hero(c.Cell(2, 2));
    auto* wave = c.Wave(c.Cell(5, 5));
    auto* wild = c.Wild(c.Cell(8, 8));
    auto* tower = c.Tower(c.Cell(11, 11));
    auto* building = c.Building<PassBuilding>(CampaignTest::kPlainBuilding, c.Cell(14, 14));
    const auto has = [](Entity* unit, emEntityState state) {
        return unit->GetStateManager()->GetState(state) != nullptr;
    };
    // The probe is a null pointer passed only for its static type, which decltype turns into the
    // target of the cast. An unregistered state gives false as well, since a dynamic_cast of null
    // is null.
    const auto is = [](Entity* unit, emEntityState state, auto probe) {
        return dynamic_cast<decltype(probe)>(unit->GetStateManager()->GetState(state)) != nullptr;
    };
    EXPECT_TRUE(is(hero, em_EntityState_Idle, static_cast<State_PassIdle*>(nullptr)));
    EXPECT_TRUE(is(hero, em_EntityState_InTrap, static_cast<State_PassInTrap*>(nullptr)));
    EXPECT_TRUE(is(hero, em_EntityState_Transport, static_cast<State_Transport*>(nullptr)));
    EXPECT_FALSE(has(hero, em_EntityState_Born));
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Idle);
    EXPECT_TRUE(is(wave, em_EntityState_Dead, static_cast<State_PassDead*>(nullptr)));
    EXPECT_FALSE(has(wave, em_EntityState_MovePos));
    EXPECT_FALSE(has(wave, em_EntityState_MoveBorn));
    EXPECT_EQ(CampaignBattle::State(wave), em_EntityState_Born);
    EXPECT_TRUE(is(wild, em_EntityState_MoveBorn, static_cast<State_PassMoveBorn*>(nullptr)));
    EXPECT_FALSE(has(wild, em_EntityState_InTrap));
    EXPECT_EQ(CampaignBattle::State(wild), em_EntityState_Born);
    EXPECT_TRUE(is(tower, em_EntityState_Attack, static_cast<State_PassAttack*>(nullptr)));
    EXPECT_FALSE(has(tower, em_EntityState_Move));
    EXPECT_TRUE(is(building, em_EntityState_Dead, static_cast<State_PassDead*>(nullptr)));
    // The cast also accepts a class derived from State_Idle, so this check alone does not rule out
    // a subclass.
    EXPECT_TRUE(is(building, em_EntityState_Idle, static_cast<State_Idle*>(nullptr)));
    EXPECT_EQ(Render(wave)->m_Animation, "idle");

    // A type without a state leaves the unit where it is and logs.
    EXPECT_FALSE(wave->GetStateManager()->ChangeState(em_EntityState_MoveBorn));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not find state:"));
}

// Pins the removal to one tick. The monster dies at 10000 and a tick is 40 ms, so 11960 is the
// last tick before 2000 ms have passed and 12000 the first at which they have. Until then the kill
// event, the grid cell and the registry entry must be untouched.
TEST_F(PassStatesTest, AnEnemyIsRemovedWhenItsDeathHasPlayedWithoutBeingHiddenFirst) {
    auto* monster = c.Wave(c.Cell(5, 5));
    std::int32_t kills = 0;
    c.events->OnPassKillMonster.AddFunction([&](bool, std::int64_t, std::int64_t) { ++kills; });
    const std::int32_t id = monster->GetId();
    c.battle.battleTime = 10000;
    monster->ChangeHP(0);
    EXPECT_EQ(CampaignBattle::State(monster), em_EntityState_Dead);
    EXPECT_EQ(Render(monster)->m_Animation, "dead");
    EXPECT_FALSE(Render(monster)->m_ShowHud);
    c.TickUntil(11960);
    EXPECT_EQ(kills, 0);
    EXPECT_NE(c.battle.grid.GetEntity(monster->GetGridX(), monster->GetGridY()), nullptr);
    EXPECT_NE(c.battle.registry.GetCreatureById(id), nullptr);
    c.Tick();  // 12000
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(c.battle.registry.GetCreatureById(id), nullptr);
    // The object can still be read after the registry has let go of its id. The visible flag tells
    // this path from a hero's death, which hides the unit.
    EXPECT_TRUE(monster->IsDestroy());
    EXPECT_TRUE(monster->GetVisiable());
    EXPECT_EQ(monster->GetGridX(), kNoneId);
}

// Two waits follow each other: 2000 ms from the death at 10000 to OnDead at 12000, then 10000 ms
// to the revival at 22000. The checks at 11960 and 21960 sit one tick before each, so a change
// that comes early fails too.
TEST_F(PassStatesTest, AHeroIsHiddenWhenItsDeathHasPlayedAndRevivesOnItsCell) {
    auto* hero = c.Hero(c.Cell(4, 4));
    const VInt3 at = hero->GetPosition();
    c.battle.battleTime = 10000;
    hero->ChangeHP(0);
    c.TickUntil(11960);
    EXPECT_TRUE(hero->GetVisiable());
    EXPECT_EQ(hero->GetGridX(), 4);
    c.Tick();  // 12000: OnDead sets the revival 10000 ms ahead
    EXPECT_FALSE(hero->GetVisiable());
    EXPECT_EQ(hero->GetGridX(), kNoneId);
    EXPECT_EQ(hero->GetAliveTime(), 10000);
    c.TickUntil(21960);
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Dead);
    c.Tick();  // 22000
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Idle);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
    EXPECT_TRUE(hero->GetVisiable());
    EXPECT_TRUE(Render(hero)->m_ShowHud);
    EXPECT_EQ(hero->GetPosition(), at);
    EXPECT_EQ(hero->GetGridX(), 4);
    EXPECT_EQ(hero->GetGridY(), 4);
}

TEST_F(PassStatesTest, ABuildingAndATowerDieOnceAndStay) {
    auto hub = std::make_shared<BattleEvent>();
    IBattle::SetBattleEvent(hub);
    std::int32_t towerDeaths = 0;
    hub->OnChessTowerDead.Add(
        MulticastEvent<std::int32_t>::MakeHandler([&](std::int32_t) { ++towerDeaths; }));
    auto* building = c.Building<CountingBuilding>(CampaignTest::kPlainBuilding, c.Cell(8, 8));
    auto* tower = c.Tower(c.Cell(14, 14));  // group 0: hidden, never revived by itself
    // Kept to show that the building still holds its cells after death; the assertion below rules
    // out comparing zero with zero.
    const std::size_t cells = building->GetBuildingGrids().size();
    ASSERT_GT(cells, 0u);
    // The building is put into Dead directly, while the tower gets there through its HP. Running
    // on to 10000, long after the death has played, shows that staying in Dead does not report it
    // again.
    building->GetStateManager()->ChangeState(em_EntityState_Dead);
    tower->ChangeHP(0);
    c.TickUntil(1960);
    EXPECT_EQ(building->deaths, 0);
    c.TickUntil(10000);
    EXPECT_EQ(building->deaths, 1);
    EXPECT_EQ(towerDeaths, 1);
    EXPECT_TRUE(building->GetVisiable());
    EXPECT_EQ(building->GetBuildingGrids().size(), cells);
    EXPECT_FALSE(tower->GetVisiable());
    EXPECT_EQ(tower->GetGridX(), kNoneId);
    EXPECT_FALSE(tower->IsDestroy());

    // Revived by the campaign when a fight ends: visible and back on its cell.
    tower->SetHpRuntime(tower->GetMaxHP());
    tower->GetStateManager()->ChangeState(em_EntityState_Idle);
    EXPECT_TRUE(tower->GetVisiable());
    EXPECT_EQ(tower->GetGridX(), 14);
    EXPECT_EQ(c.battle.grid.GetMapStaticUnit(14, 14), tower->GetId());
    // The handler refers to the local counter, so the hub is taken out of its static place before
    // that counter goes.
    IBattle::SetBattleEvent(nullptr);
}

// The limit is one and a half times the design speed and itself counts as running: 3800 x 3 / 2 =
// 5700 runs, 5699 walks.
TEST_F(PassStatesTest, TheWalkHomeRunsOrWalksByTheSpeed) {
    struct Case {
        std::int32_t speed;  // the wolf's design speed is 3800
        const char* animation;
    };
    std::int32_t x = 2;
    for (const Case& t : {Case{5700, "run"}, Case{5699, "walk"}}) {
        auto* wolf = c.Wild(c.Cell(x, 20));
        x += 4;
        wolf->SetMoveSpeed(t.speed);
        wolf->GetStateManager()->ChangeState(em_EntityState_MoveBorn);
        EXPECT_EQ(Render(wolf)->m_Animation, t.animation) << t.speed;
        EXPECT_EQ(Render(wolf)->m_MoveType, 1);
    }
}

// The walk begins at 3040, so the heals fall at 4040 and 5040. Each adds a tenth of the current
// HP, rounded down, and not of the maximum: 333 + 33 = 366, then 366 + 36 = 402.
TEST_F(PassStatesTest, AWildMonsterDraggedPastItsBackRangeWalksHomeHealingATenthEachSecond) {
    auto* wolf = c.Wild(c.Cell(2, 12));
    const VInt3 home = wolf->GetPosition();
    wolf->SetMoveSpeed(1000);
    c.TickUntil(2000);  // born
    ASSERT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);
    wolf->SetPosition(home + VInt3(6000, 0, 0));  // dragged away by a fight
    wolf->SetHpRuntime(333);
    std::vector<std::int64_t> heals;
    wolf->GetEvent()->OnActorHPChanged.Add(
        MulticastEvent<>::MakeHandler([&] { heals.push_back(wolf->GetHP()); }));
    c.TickUntil(3000);
    EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);  // tests only more than 3000 ms apart
    c.Tick();                                                     // 3040
    EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_MoveBorn);
    EXPECT_FALSE(wolf->AttackRange(c.Hero(c.Cell(10, 12))));  // passive on the way
    c.TickUntil(4000);
    EXPECT_TRUE(heals.empty());
    c.Tick();  // 4040: a second after the walk began
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0], 366);
    c.TickUntil(5040);
    ASSERT_EQ(heals.size(), 2u);
    EXPECT_EQ(heals[1], 402);
    // Two seconds at speed 1000 cover about 2000 units; asking for 1500 leaves room for the start
    // of the walk.
    EXPECT_LT(VInt3::Distance(wolf->GetPosition(), home).i, 6000 - 1500);  // it walks, home-bound
    // Keeps the wait under 500 ticks, about 20 s of battle time, so a wolf that never arrives
    // fails the next check instead of hanging the test.
    std::int32_t guard = 0;
    while (CampaignBattle::State(wolf) == em_EntityState_MoveBorn && ++guard < 500) c.Tick();
    EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);
    EXPECT_LE(VInt3::Distance(wolf->GetPosition(), home).i, 1000);
    for (std::int64_t hp : heals) EXPECT_LE(hp, wolf->GetMaxHP());
}

TEST_F(PassStatesTest, HealingStopsAtTheMaximumAndArrivalComesBeforeHealing) {
    auto* wolf = c.Wild(c.Cell(2, 12));
    const std::int64_t max = wolf->GetMaxHP();
    wolf->SetPosition(wolf->GetBornPosition() + VInt3(8000, 0, 0));
    wolf->SetMoveSpeed(0);  // stays where it is
    // A tenth of this HP is more than the 5 points lacking, so the heal has to be cut at the
    // maximum.
    wolf->SetHpRuntime(max - 5);
    wolf->GetStateManager()->ChangeState(em_EntityState_MoveBorn);
    c.TickUntil(1000);
    EXPECT_EQ(wolf->GetHP(), max);

    // At exactly 1000 units the wolf counts as home, even with speed 0. The run to 3000 passes two
    // more heal times, and a single heal would have turned 333 into 366.
    wolf->SetHpRuntime(333);
    wolf->SetPosition(wolf->GetBornPosition() + VInt3(1000, 0, 0));  // within a metre
    c.TickUntil(3000);
    EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);
    EXPECT_EQ(wolf->GetHP(), 333);
}

TEST_F(PassStatesTest, AWildMonsterWithNoPathHomeStopsAndIdles) {
    auto* wolf = c.Wild(c.Cell(2, 12));
    c.TickUntil(2000);
    // No tick follows, so the call itself has to leave the wolf idle when no path is found.
    wolf->MoveActor2Born(VInt3(-50000, 0, -50000));  // off the grid
    EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);
}

}  // namespace
