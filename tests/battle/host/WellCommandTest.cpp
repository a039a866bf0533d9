/*
 * Sends player commands to a running battle to activate a well, seat a hero at it and wear it down
 * by circling, then checks the outcome. The fixture subscribes to the battle's events on
 * construction and stores what they report, and tests compare those records with unit states and
 * the registry. Seating must come before circling. Time moves only when a test runs logic ticks,
 * so a command's delayed effects appear only after ticking far enough.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CommandFixture.h"
#include "battle/host/BattleModes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SeatWellState.h"
#include "space/grid/GridManager.h"

namespace {

using namespace BattleDll;
using HostTest::CommandBattle;

emEntityState StateOf(Entity& unit) {
    return unit.GetStateManager()->GetCurrentStateType();
}

// Runs logic ticks until the battle time reaches `time`.
void TickUntil(int32_t time) {
    while (BattleManager::GetBattleTime() < time) BattleManager::LogicUpdate();
}

// Shared setup for the well commands: a battle with one hero and one well, event recorders, and
// helpers that build or apply the commands in the name of the hero, whose id is 1.
class WellCommandTest : public ::testing::Test {
protected:
    WellCommandTest() {
        // The battle time is stored with each change, so a test can check when a state was entered
        // as well as which one.
        battle.events->OnBuildStateChangeed.AddFunction([this](int32_t id, int32_t state) {
            buildStates.push_back({id, state, BattleManager::GetBattleTime()});
        });
        battle.events->OnStartSeatWell.AddFunction([this](int32_t id) { seatStarts.push_back(id); });
        battle.events->OnStopSeatWell.AddFunction([this] { ++seatStops; });
        battle.events->OnBattleResult.AddFunction(
            [this](const BattleResultData& r) { results.push_back(r); });
        // The hero gets a recording render object, which HeroRender() relies on: its cast is
        // unchecked and holds only while this object is in place.
        battle.hero->SetResource(std::make_unique<RecordingRenderObject>(3, em_EntityType_PushHero));
    }
    InputEvent_BuildStateActive Activate(int32_t buildId) {
        InputEvent_BuildStateActive command;
        command.m_EntityId = 1;
        command.m_BuildId = buildId;
        return command;
    }
    const RecordingRenderObject& HeroRender() const {
        return *static_cast<const RecordingRenderObject*>(battle.hero->GetRender());
    }
    // Seats the hero at the fixture's well with an attack of `atk` in its normal skill.
    void Seat(int64_t atk) {
        battle.hero->Skill(0)->attack = atk;
        InputEvent_SeatWell seat;
        seat.m_EntityId = 1;
        seat.m_WellId = battle.well->GetId();
        battle.Apply(seat);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with a
        // hero that is not seated.
        ASSERT_EQ(StateOf(*battle.hero), em_EntityState_SeatWell);
    }
    void Circle(int32_t value) {
        InputEvent_CircleSeatWell circle;
        circle.m_EntityId = 1;
        circle.m_CircleValue = value;
        circle.m_WellId = battle.well->GetId();
        battle.Apply(circle);
    }

    // The defaulted comparison lets a whole list of records be matched at once, including its
    // length and order.
    struct StateCall {
        int32_t id, state, time;
        bool operator==(const StateCall&) const = default;
    };
    CommandBattle battle;
    std::vector<StateCall> buildStates;
    std::vector<int32_t> seatStarts;
    int32_t seatStops = 0;
    std::vector<BattleResultData> results;
};

// The command at 1000 leads to state 1 at 6000, 5000 ms later, and to state 0 at 16000, another
// 10000 ms on. The repeats at 3000 and 10000 fall into the two phases; had the first restarted the
// timing, state 1 would have come at 8000.
TEST_F(WellCommandTest, ActivationTimesTheWellAndIgnoresRepeatsAndCamps) {
    auto* camp = static_cast<PushCamp*>(battle.Registry().NewCreature(em_EntityType_PushCamp));
    camp->SetId(battle.Registry().AssignClientId());  // a camp is never entered into the registry's lists
    camp->SetBean(HostTest::BuildingRow());
    camp->InitInstance();
    camp->InitLevel(1);
    TickUntil(1000);
    auto start = Activate(battle.well->GetId());
    battle.Apply(start);
    auto atCamp = Activate(camp->GetId());
    battle.Apply(atCamp);
    EXPECT_EQ(camp->GetBuildState(), BuildActiveState::Cooleddown);
    EXPECT_EQ(battle.well->GetBuildState(), BuildActiveState::InActive);
    TickUntil(3000);
    battle.Apply(start);
    TickUntil(10000);
    battle.Apply(start);
    // One 40 ms tick beyond the last expected change.
    TickUntil(16040);
    const int32_t id = battle.well->GetId();
    EXPECT_EQ(buildStates, (std::vector<StateCall>{{id, 1, 6000}, {id, 0, 16000}}));
}

TEST_F(WellCommandTest, ActivationNeedsAValidBuilding) {
    auto hero = Activate(1);
    battle.Apply(hero);  // a hero is no building
    // With no hit points left the well is no valid target, although it is still registered.
    battle.well->SetHpRuntime(0);
    auto fallen = Activate(battle.well->GetId());
    battle.Apply(fallen);
    EXPECT_EQ(battle.well->GetBuildState(), BuildActiveState::Cooleddown);
}

TEST_F(WellCommandTest, SeatingShowsTheChainToTheWellsHitPointUntilTheHeroLeaves) {
    // Copies the table row before changing it, so the new hit point height stays with this well.
    auto row = std::make_shared<t_buildingBean>(*HostTest::BuildingRow());
    row->t_hit_point = 2500;
    battle.well->SetBean(row);
    Seat(100);
    EXPECT_EQ(seatStarts, std::vector<int32_t>{battle.well->GetId()});
    ASSERT_EQ(HeroRender().m_AttachedEffects.size(), 1u);
    const auto [handle, effect] = HeroRender().m_AttachedEffects.front();
    EXPECT_EQ(effect, State_SeatWell::kChainEffect);
    ASSERT_EQ(HeroRender().m_EffectEnds.count(handle), 1u);
    // The chain runs from the hero's hit point to the well's; the row's 2500 appears as the height
    // of the far end.
    EXPECT_EQ(HeroRender().m_EffectEnds.at(handle),
              std::make_pair(battle.hero->GetHitPoint(), VInt3(1500, 2500, 4500)));

    // A move command takes the hero off its seat, which reports one stop and removes the chain
    // effect.
    InputEvent_Move move;
    move.m_EntityId = 1;
    move.m_x = 1000;
    battle.Apply(move);
    EXPECT_EQ(seatStops, 1);
    EXPECT_TRUE(HeroRender().m_AttachedEffects.empty());
}

TEST_F(WellCommandTest, OnlyTheLocalPlayersHeroTellsTheUiOfItsSeat) {
    // In group 0 the other hero's seat is accepted, as its state shows, so the missing event comes
    // from whose hero it is and not from a refused command.
    battle.enemy->SetGroup(0);
    InputEvent_SeatWell seat;
    seat.m_EntityId = battle.enemy->GetId();
    seat.m_WellId = battle.well->GetId();
    battle.Apply(seat);
    EXPECT_EQ(StateOf(*battle.enemy), em_EntityState_SeatWell);
    EXPECT_TRUE(seatStarts.empty());
}

TEST_F(WellCommandTest, CirclingTheMainWellToNothingEndsTheMatchForTheGuards) {
    battle.well->m_WellType = WellType::MainWell;
    Seat(600);
    // A circle of 50 leaves 700 hit points, so the match goes on; the two circles of 100 after it
    // use up the rest, and the result is reported once.
    Circle(50);
    EXPECT_EQ(battle.well->GetHP(), 700);
    EXPECT_TRUE(results.empty());
    Circle(100);
    Circle(100);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].m_WinGroup, GroupId::GuardGroupId);
    EXPECT_EQ(BattleManager::GetBattle()->GetBattleProgress()->GetState(),
              static_cast<int32_t>(ChessBattleState::GameOver));
    EXPECT_NE(StateOf(*battle.well), em_EntityState_Dead);  // the main well ends the match, it does not die
}

TEST_F(WellCommandTest, AnEvilWellCircledToNothingIsCountedDiesAndGoes) {
    int32_t wellNotices = 0;
    std::vector<Entity*> removedMarkers;
    battle.events->OnWellDead.AddFunction([&wellNotices] { ++wellNotices; });
    battle.events->RemoveMiniMap.AddFunction([&removedMarkers](Entity* e) { removedMarkers.push_back(e); });
    const int32_t id = battle.well->GetId();
    Seat(1000);
    Circle(100);
    EXPECT_EQ(wellNotices, 1);
    EXPECT_EQ(BattleManager::GetBattle()->GetBattleStat()->GetDeadWellCount(), 1);
    EXPECT_EQ(removedMarkers, std::vector<Entity*>{battle.well});
    EXPECT_EQ(StateOf(*battle.well), em_EntityState_Dead);
    // The fallen well no longer occupies its grid cell, even though the unit itself is still
    // registered.
    EXPECT_EQ(BattleManager::GetBattle()->GetGridManager()->GetMapStaticUnit(1, 4), 0);
    EXPECT_TRUE(results.empty());
    battle.well->OnHpChanged();  // every later reaction at 0 hit points is reported again
    EXPECT_EQ(wellNotices, 2);
    const int32_t fell = BattleManager::GetBattleTime();
    TickUntil(fell + 2000);
    // Exactly 2000 ms after the fall the well is still registered; the next tick removes it.
    EXPECT_EQ(battle.Registry().GetCreatureById(id), battle.well);
    BattleManager::LogicUpdate();
    EXPECT_EQ(battle.Registry().GetCreatureById(id), nullptr);
    EXPECT_TRUE(battle.well->IsDestroy());
}

}  // namespace
