/*
 * Checks how a state machine changes states and how the units' own states keep time on the battle
 * clock. Some tests drive a bare machine with states that write a journal; the others spawn real
 * units, move the clock in 40 ms ticks and look at the state, position and recorded render calls.
 * The clock is moved before the registry updates, so a deadline falls due in the tick that reaches
 * it. The recording render object has to be installed before a unit is made, since the tests read
 * animations and effects from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitsFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Monsters.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/entity/RenderObjectMaker.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

/// A state that writes what it is told and what the machine reports meanwhile.
class JournalState : public StateBase {
public:
    JournalState(std::vector<std::string>& journal, StateManager& machine)
        : m_Journal(journal), m_Machine(machine) {}
    // Writes the machine's current type as seen from inside the call, which shows whether the
    // switch takes effect before or after Start.
    void Start(emEntityState prev) override {
        m_Journal.push_back("start " + std::to_string(GetStateType()) + " from " + std::to_string(prev) +
                            " while " + std::to_string(m_Machine.GetCurrentStateType()));
        // Asks for a second change while the first is still running, the case the machine must
        // refuse.
        if (reenter)
            m_Machine.ChangeState(em_EntityState_Attack);
    }
    void End(emEntityState next) override {
        m_Journal.push_back("end " + std::to_string(GetStateType()) + " to " + std::to_string(next));
    }
    bool reenter = false;

private:
    std::vector<std::string>& m_Journal;
    StateManager& m_Machine;
};

/// A hero that revives as its class rules say: full HP and back to Idle.
class RevivingHero : public PushHero {
public:
    void Alive() override {
        SetHpRuntime(GetMaxHP());
        GetStateManager()->ChangeState(em_EntityState_Idle);
    }
    VInt3 GetBornPosition() const override { return born; }
    VInt3 born{500, 0, 500};
};

class StateMachineTest : public ::testing::Test {
protected:
    // Both installs must come before the first spawn: the units take their states and render
    // objects from what is installed here.
    void SetUp() override {
        EntityFactory::Install();
        RecordingRenderObject::Install(true);
    }
    void TearDown() override { RecordingRenderObject::Uninstall(); }

    /// Advances the battle clock by one tick, then ticks the registry.
    void Tick() {
        // Time moves first, so the update sees the new value: from 101960 the next tick runs at
        // 102000 and meets a deadline of 102000.
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    // Stops at the first tick time that is not below the target, with the update for that time
    // already done. It can overshoot by up to 39 ms if the clock did not start on a matching step,
    // and does nothing if the time has passed.
    void TickUntil(std::int32_t time) {
        while (battle.battleTime < time) Tick();
    }
    template <typename T>
    T* Make(emEntityType type, const VInt3& at) {
        return Spawn<T>(battle, type, at);
    }
    /// Registers a journal state on the bare machine.
    JournalState* AddJournal(emEntityState type) {
        // The machine takes ownership, so the plain pointer is taken before the move and is valid
        // only while the machine holds the state.
        auto state = std::make_unique<JournalState>(journal, machine);
        JournalState* raw = state.get();
        machine.AddState(type, std::move(state));
        return raw;
    }
    // The cast is unchecked. It holds because SetUp makes the recording kind the one that units
    // receive.
    static RecordingRenderObject* Render(Entity* unit) {
        return static_cast<RecordingRenderObject*>(unit->GetRender());
    }

    TestBattle battle{8, 8};
    Engine::LogCapture log;
    PropertyEntity owner;
    StateManager machine;
    std::vector<std::string> journal;
};

TEST_F(StateMachineTest, ANewMachineReportsIdleThroughItsPlaceholder) {
    machine.SetOwner(&owner);
    AddJournal(em_EntityState_Idle);
    AddJournal(em_EntityState_Move);
    EXPECT_EQ(machine.GetCurrentStateType(), em_EntityState_Idle);
    // The placeholder reports Idle but is a different object from the registered Idle state, which
    // becomes current only after a real change to it.
    EXPECT_NE(machine.GetCurrentState(), machine.GetState(em_EntityState_Idle));
    EXPECT_FALSE(machine.ChangeState(em_EntityState_Idle));  // already Idle: the registered Idle never starts
    EXPECT_TRUE(journal.empty());

    // Leaving the placeholder writes no "end" line, so the journal begins with the start of Move.
    EXPECT_TRUE(machine.ChangeState(em_EntityState_Move));
    EXPECT_TRUE(machine.ChangeState(em_EntityState_Idle));
    EXPECT_FALSE(machine.ChangeState(em_EntityState_Idle));
    // The old object and type are current during End and Start; End hears the next type, Start the previous.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start 2 from 0 while 0", "end 2 to 0", "start 0 from 2 while 2"}));
    EXPECT_EQ(machine.GetCurrentState(), machine.GetState(em_EntityState_Idle));
}

TEST_F(StateMachineTest, RefusesAChangeDuringAChangeAndAnUnregisteredState) {
    machine.SetOwner(&owner);
    AddJournal(em_EntityState_Move)->reenter = true;
    AddJournal(em_EntityState_Attack);
    // The outer change still succeeds: only the inner request for Attack is turned down and
    // logged, and Attack never starts.
    EXPECT_TRUE(machine.ChangeState(em_EntityState_Move));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "state change error, check track"));
    EXPECT_EQ(machine.GetCurrentStateType(), em_EntityState_Move);  // the first change completed

    // Dead was never added. The lookup fails before the current state is ended, so Move stays
    // current with both its type and its object.
    EXPECT_FALSE(machine.ChangeState(em_EntityState_Dead));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not find state:em_EntityState_Dead"));
    EXPECT_EQ(machine.GetCurrentStateType(), em_EntityState_Move);
    EXPECT_EQ(machine.GetCurrentState(), machine.GetState(em_EntityState_Move));
}

TEST_F(StateMachineTest, AddingAStateBeforeTheOwnerIsLogged) {
    // Without an owner the machine logs an error but stores the state all the same.
    machine.AddState(em_EntityState_Idle, std::make_unique<State_Idle>());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "初始化m_Owner错误，添加AddState前必须先设置Owner"));
    EXPECT_NE(machine.GetState(em_EntityState_Idle), nullptr);
}

TEST_F(StateMachineTest, AMonsterThatCannotReviveIsRemovedTwoSecondsAfterDeath) {
    auto* monster = Make<PushMonster>(em_EntityType_PushMonster, VInt3(1500, 0, 1500));
    // Starting far from zero shows that the two seconds count from the death: 100000 + 2000 =
    // 102000.
    battle.battleTime = 100000;
    // Reaching 0 HP enters Dead at once, without waiting for a tick.
    monster->ChangeHP(0);
    EXPECT_EQ(monster->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    EXPECT_EQ(Render(monster)->m_Animation, "dead");
    EXPECT_FALSE(Render(monster)->m_ShowHud);
    EXPECT_EQ(monster->GetGridX(), kNoneId);  // left the grid when death began
    // The last tick before the deadline, at which the body must still be there.
    TickUntil(101960);
    EXPECT_FALSE(monster->IsDestroy());
    Tick();  // 102000
    EXPECT_TRUE(monster->IsDestroy());
    EXPECT_TRUE(battle.registry.GetCreatures().empty());
    EXPECT_TRUE(Render(monster)->m_Destroyed);
}

TEST_F(StateMachineTest, AHeroIsHiddenAfterTheAnimationAndRevivesAtItsBornPoint) {
    // Built step by step instead of through Make. The type, id, resource and base HP are set
    // before InitInstance and InitLevel, and the hero joins the registry last.
    auto* hero = new RevivingHero();
    hero->SetObjectType(em_EntityType_PushHero);
    hero->SetId(battle.registry.AssignClientId());
    hero->SetResource(RenderObjectMaker::New(3, em_EntityType_PushHero));
    hero->SetBaseHp(100);
    // Chosen away from the born point at 500, so that the later position check proves a move.
    hero->SetPosition(VInt3(4500, 0, 4500));
    hero->InitInstance();
    hero->InitLevel(1);
    // With this set, the end of the two seconds hides the hero instead of destroying it, and it
    // stays Dead until its revival time.
    hero->SetCanAlive(true);
    battle.registry.AddPropertyEntity(hero);

    Entity* followed = nullptr;
    // Makes this hero the local player's unit, which is the condition for the camera to return to
    // it on revival.
    BattleUiLink::SetUIUnitIdSource([id = hero->GetId()] { return id; });
    BattleUiLink::SetCameraFollow([&followed](Entity* entity) { followed = entity; });
    battle.battleTime = 100000;
    hero->SetAliveTime(110000);
    hero->ChangeHP(0);
    TickUntil(101960);
    EXPECT_TRUE(hero->GetVisiable());
    Tick();  // 102000
    EXPECT_FALSE(hero->GetVisiable());
    TickUntil(109960);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    Tick();  // 110000
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(hero->GetHP(), 100);
    EXPECT_EQ(hero->GetPosition(), VInt3(500, 0, 500));
    EXPECT_TRUE(hero->GetVisiable());
    EXPECT_TRUE(Render(hero)->m_ShowHud);
    EXPECT_EQ(Render(hero)->m_Animation, "idle");
    EXPECT_EQ(followed, hero);  // the local player's unit gets the camera back
    // Both hooks are global and the camera one refers to a local variable, so they must be cleared
    // before the test returns.
    BattleUiLink::SetUIUnitIdSource(nullptr);
    BattleUiLink::SetCameraFollow(nullptr);

    // A revival time that has already passed revives in the first Dead tick.
    hero->ChangeHP(0);
    // The next tick runs 40 ms after this time, so the hero revives without the two seconds of the
    // death animation.
    hero->SetAliveTime(battle.battleTime);
    Tick();
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
}

TEST_F(StateMachineTest, TheControlStateKeepsItsThreeEndTimes) {
    UnitsTest::BundledTables tables;  // skill 10103 traps for 2000 ms
    auto* hero = Make<GuardHero>(em_EntityType_GuardHero, VInt3(1500, 0, 1500));
    // Taken from the registered states before the change, and the same object that then runs, so
    // the test can call it directly.
    auto* trap = static_cast<State_InTrap*>(hero->GetStateManager()->GetState(em_EntityState_InTrap));
    battle.battleTime = 5000;
    ASSERT_TRUE(hero->GetStateManager()->ChangeState(em_EntityState_InTrap));
    EXPECT_TRUE(hero->IsBeingControlled());
    EXPECT_FALSE(hero->CanMove());
    // Ends at 5000 + 1000 = 6000. The second call would end at 5100 + 200 = 5300, which is earlier
    // and therefore ignored.
    trap->Dizzy(1000);
    battle.battleTime = 5100;
    trap->Dizzy(200);
    EXPECT_EQ(trap->m_DizzyTime, 6000);  // only ever extended
    // The first trap ends at 5100 + 2000 = 7100, and the repeat at 5500 moves that to 7500.
    trap->Trap(10103);
    battle.battleTime = 5500;
    trap->Trap(10103);  // the same skill again moves its end without a second effect
    EXPECT_EQ(trap->m_TrapTimes.at(10103), 7500);
    EXPECT_EQ(Render(hero)->m_AttachedEffects.size(), 2u);  // dizzy at the head, one trap
    trap->Trap(999999);                                     // no row: nothing
    EXPECT_EQ(trap->m_TrapTimes.size(), 1u);

    // From 5500 the ticks fall on 5980 and 6020, so the dizziness ends in the tick at 6020. The
    // unit stays in this state because the trap still runs.
    TickUntil(6000);
    EXPECT_FALSE(trap->m_DizzyState);
    EXPECT_EQ(Render(hero)->m_AttachedEffects.size(), 1u);
    TickUntil(7460);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_InTrap);
    Tick();  // 7500: nothing left
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_TRUE(Render(hero)->m_AttachedEffects.empty());
}

TEST_F(StateMachineTest, BornLastsTwoSecondsAndTransportThree) {
    // The boss starts in its born state when it spawns at time 0, so 1960 is the last tick inside
    // it and 2000 ends it.
    auto* boss = Make<PassMonsterHero>(em_EntityType_PassMonsterHero, VInt3(1500, 0, 1500));
    EXPECT_TRUE(boss->IsInBorn());
    TickUntil(1960);
    EXPECT_TRUE(boss->IsInBorn());
    Tick();
    EXPECT_EQ(boss->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);

    auto* hero = Make<PushHero>(em_EntityType_PushHero, VInt3(1500, 0, 2500));
    battle.battleTime = 10000;
    ASSERT_TRUE(hero->GetStateManager()->ChangeState(em_EntityState_Transport));
    // The target is set after the state has started. This works because the move happens when the
    // three seconds are up, and until then the hero stays in place.
    static_cast<State_Transport*>(hero->GetStateManager()->GetCurrentState())->m_TransportPos =
        VInt3(6500, 0, 6500);
    TickUntil(12960);
    EXPECT_EQ(hero->GetPosition(), VInt3(1500, 0, 2500));
    Tick();  // 13000
    EXPECT_EQ(hero->GetPosition(), VInt3(6500, 0, 6500));
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
}

TEST_F(StateMachineTest, MovePosStopsInsideAMetre) {
    struct Case {
        std::int32_t distance;
        emEntityState after;
    };
    // The limit is exclusive: at 999 the first tick already ends the walk, while at 1000 the hero
    // keeps walking. A new hero is used for each distance.
    for (const Case& c : {Case{999, em_EntityState_Idle}, Case{1000, em_EntityState_MovePos}}) {
        auto* hero = Make<PushHero>(em_EntityType_PushHero, VInt3(500, 0, 500));
        auto* walk = static_cast<State_MovePos*>(hero->GetStateManager()->GetState(em_EntityState_MovePos));
        walk->SetDestionPosition(VInt3(500 + c.distance, 0, 500));
        hero->GetStateManager()->ChangeState(em_EntityState_MovePos);
        Tick();
        EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), c.after) << c.distance;
    }
}

TEST_F(StateMachineTest, WalkingStatesDriveTheRenderObject) {
    auto* hero = Make<PushHero>(em_EntityType_PushHero, VInt3(500, 0, 500));
    // Spawning and entering Idle may have written calls of their own, so the journal is emptied
    // before the part under test.
    Render(hero)->ClearJournal();
    hero->SetMoveSpeed(1500);  // at least 1.5 times the design speed of 1000: run
    hero->Move(1, 0);
    EXPECT_EQ(Render(hero)->Journal(),
              (std::vector<std::string>{"animSpeed 1000", "anim run", "moveSpeed 1500", "moveType 1"}));
    hero->GetStateManager()->ChangeState(em_EntityState_Idle);
    // One below the limit of 1500, so the same unit now walks instead of running.
    hero->SetMoveSpeed(1499);
    Render(hero)->ClearJournal();
    // Unlike Move, this state sends no moveSpeed call, and the exact comparison would fail if one
    // appeared.
    hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
    EXPECT_EQ(Render(hero)->Journal(),
              (std::vector<std::string>{"animSpeed 1000", "anim walk", "moveType 1"}));
}

}  // namespace
