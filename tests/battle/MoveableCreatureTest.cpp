/*
 * Runs whole units through battle ticks: the order of steps in a tick, joystick and path walking,
 * chasing, choosing a skill, attacking and grid bookkeeping. Commands such as Move, PathMoveTo and
 * AttackRange switch the unit's state at once; Tick then advances the clock and has the registry
 * update the units, whose agents carry out the movement. AttackRange returns true when it attacks,
 * and otherwise may start a chase, stop a walk or leave the state alone. The journal classes write
 * to one list held by the unit, so entries from different objects keep their true order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightScenario.h"
#include "UnitsFixture.h"
#include "battle/units/Monsters.h"
#include "battle/units/States.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

// The distance is in millimetres. The base attack of 10 is the first term of the damage expected
// in the attack test, and the cooldown keeps a skill that was just used from being ready again
// while the battle time stands still.
std::shared_ptr<const t_skillBean> SkillRow(std::int32_t castDist) {
    auto row = std::make_shared<t_skillBean>();
    row->t_cast_dist = castDist;
    row->t_cooldown = 1000;
    row->t_base_atk = 10;
    return row;
}

/// A walking unit that writes each step of its tick.
class JournalCreature : public SmallMonster {
public:
    // The entry is written before the base call, so it precedes whatever the base method itself
    // causes to be logged.
    void CheckTarget() override {
        journal.push_back("target");
        SmallMonster::CheckTarget();
    }
    void OnWillDead() override { journal.push_back("willDead"); }
    // Setup calls land here too, not just the mover's, so a test has to clear the journal before
    // the tick it wants to examine.
    void SetPosition(const VInt3& position) override {
        journal.push_back("move");
        SmallMonster::SetPosition(position);
    }
    void SetForward(const VInt3& forward) override {
        journal.push_back("turn");
        SmallMonster::SetForward(forward);
    }
    std::vector<std::string> journal;
};

/// A state that writes its ticks into its owner's journal.
class JournalIdle : public State_Idle {
public:
    explicit JournalIdle(JournalCreature& owner) : m_Creature(owner) {}
    // Does not call the base state, so the state step leaves exactly one entry and has no other
    // effect.
    void Update(std::int32_t) override { m_Creature.journal.push_back("state"); }

private:
    JournalCreature& m_Creature;
};

// Its Update looks for no target itself, so both "target" entries in the expected journal come
// from the unit's own tick.
class JournalAI : public AIBase {
public:
    explicit JournalAI(JournalCreature& owner) : m_Owner(owner) {}
    void Update() override { m_Owner.journal.push_back("ai"); }

private:
    JournalCreature& m_Owner;
};

class MoveableCreatureTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }
    // The clock moves first, so units already see the new battle time during their update. Both
    // advance by the same 40 ms.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    // Builds a fighter that can attack, with reaches in millimetres; a negative secondReach means
    // no second skill, while 0 would still create one. Group, id and position are set before
    // InitInstance and InitLevel, and the unit joins the registry last, so a tick cannot reach it
    // half set up.
    UnitsTest::Fighter* MakeFighter(const VInt3& at, std::int32_t group, std::int32_t normalReach,
                                    std::int32_t secondReach) {
        UnitsTest::FighterStats stats;
        stats.normalSkill = SkillRow(normalReach);
        stats.secondSkill = secondReach < 0 ? nullptr : SkillRow(secondReach);
        stats.warningDist = 4000;
        auto* unit = new UnitsTest::Fighter(stats);
        unit->SetObjectType(em_EntityType_PushMonster);
        unit->SetGroup(group);
        unit->SetId(battle.registry.AssignClientId());
        unit->SetPosition(at);
        unit->InitInstance();
        unit->InitLevel(1);
        battle.registry.AddPropertyEntity(unit);
        return unit;
    }

    // 16 by 16 cells of 1000 mm, so valid coordinates run from 0 to 15999 on both axes.
    TestBattle battle{16, 16};
    Engine::LogCapture log;
};

TEST_F(MoveableCreatureTest, TheTickRunsItsStepsInTheFixedOrder) {
    auto* unit = new JournalCreature();
    unit->SetObjectType(em_EntityType_PushMonster);
    unit->SetId(battle.registry.AssignClientId());
    unit->SetBaseHp(100);
    unit->SetPosition(VInt3(500, 0, 500));
    unit->InitInstance();
    unit->InitLevel(1);
    // The state must be added before ChangeState can select it by its key.
    unit->GetStateManager()->AddState(em_EntityState_SeatWell, std::make_unique<JournalIdle>(*unit));
    unit->GetStateManager()->ChangeState(em_EntityState_SeatWell);
    unit->UseAI(std::make_unique<JournalAI>(*unit));
    unit->SetEnableAI(true);
    // The countdown of 1 runs out within a single 40 ms tick, which puts "willDead" into the
    // journal.
    unit->SetWillDeadTime(1);
    battle.registry.AddPropertyEntity(unit);
    // This displacement produces the single "move" entry and the final x of 600. The waypoints set
    // next add no entry, neither "move" nor "turn".
    unit->GetMoveAgent()->Move(VInt3(100, 0, 0));
    unit->GetPathMoveAgent()->SetWaypoints(
        std::make_shared<std::vector<VInt3>>(std::vector<VInt3>{{5500, 0, 500}}), 0);
    // Drops the "move" that SetPosition wrote during setup.
    unit->journal.clear();
    Tick();
    // Target checks and the countdown, the checks again, the state, the mover, the path follower, the AI.
    EXPECT_EQ(unit->journal,
              (std::vector<std::string>{"target", "willDead", "target", "state", "move", "ai"}));
    EXPECT_EQ(unit->GetPosition(), VInt3(600, 0, 500));
}

TEST_F(MoveableCreatureTest, JoystickWalkingMovesInTheSameTick) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    // 800 mm per second makes 32 mm per tick. Along (600, 800), whose length is 1000, that is 19.2
    // and 25.6, rounded to 19 and 26.
    hero->SetMoveSpeed(800);
    hero->Move(600, 800);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Move);
    Tick();
    EXPECT_EQ(hero->GetPosition(), VInt3(519, 0, 526));  // 32 mm along (600, 0, 800), each to the nearest mm
    Tick();
    EXPECT_EQ(hero->GetPosition(), VInt3(538, 0, 552));
    // Only the direction counts, not its length: (-1, 0) still moves the full 32 mm, from 538 to
    // 506.
    hero->Move(-1, 0);  // a second command only turns
    Tick();
    EXPECT_EQ(hero->GetPosition(), VInt3(506, 0, 552));
    EXPECT_EQ(hero->GetForward(), VInt3(-1000, 0, 0));

    hero->Move(0, 0);  // no direction: stays in place, facing unchanged
    Tick();
    EXPECT_EQ(hero->GetPosition(), VInt3(506, 0, 552));
    EXPECT_EQ(hero->GetForward(), VInt3(-1000, 0, 0));

    hero->ChangeHP(0);  // death ends the walk
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    EXPECT_FALSE(hero->CanMove());
}

TEST_F(MoveableCreatureTest, PathWalkingStartsOneTickAfterTheWaypointsAndEndsIdle) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    hero->SetMoveSpeed(5000);
    // x 500000 would be cell 500 on a grid of 16, so the call fails and reports it by returning
    // false.
    EXPECT_FALSE(hero->PathMoveTo(VInt3(500000, 0, 500)));  // outside the grid: no path
    ASSERT_TRUE(hero->PathMoveTo(VInt3(2500, 0, 500)));
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);
    std::vector<std::int32_t> xs;
    for (int tick = 0; tick < 20 && hero->GetStateManager()->IsState(em_EntityState_WaypointMove); ++tick) {
        Tick();
        xs.push_back(hero->GetPosition().x);
    }
    // The first tick only computes the step, unlike joystick walking, which moves at once. At 5000
    // mm per second the second tick then adds 200 mm.
    EXPECT_EQ(xs.front(), 500);
    EXPECT_EQ(xs[1], 700);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(hero->GetGridX(), 2);
}

TEST_F(MoveableCreatureTest, APathWalkGivenWhileWalkingByJoystickKeepsItsWaypoints) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    hero->SetMoveSpeed(5000);
    // One tick at this speed takes z from 500 to 700, the z of the path target below, so the path
    // runs straight along x.
    hero->Move(0, 1000);
    Tick();
    ASSERT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Move);
    ASSERT_TRUE(hero->PathMoveTo(VInt3(2500, 0, 700)));  // leaving Move stops the unit: the path comes after
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);
    // If the stop on leaving Move came after the waypoints were set, the list would be empty here.
    EXPECT_GT(hero->GetPathMoveAgent()->GetPointCount(), 0);
    for (int tick = 0; tick < 20 && hero->GetStateManager()->IsState(em_EntityState_WaypointMove); ++tick)
        Tick();
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(hero->GetGridX(), 2);
}

TEST_F(MoveableCreatureTest, AChaseRepathsOnlyWhenTheTargetMovedMoreThanAMetre) {
    auto* hunter = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    auto* prey = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(8500, 0, 8500), 1);
    hunter->SetMoveSpeed(1000);
    hunter->MoveActor2Enemy(hunter, prey);
    EXPECT_EQ(hunter->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);
    // At 40 mm per tick, 60 ticks carry the hunter past its first waypoint. The index has to be
    // above 0 by then, because a new path is recognised by the index falling back to 0.
    for (int tick = 0; tick < 60; ++tick) Tick();
    const std::int32_t index = hunter->GetPathMoveAgent()->GetIndex();
    ASSERT_GT(index, 0);
    prey->SetPosition(VInt3(9500, 0, 8500));  // exactly 1000 mm: keeps the old path
    hunter->MoveActor2Enemy(hunter, prey);
    EXPECT_EQ(hunter->GetPathMoveAgent()->GetIndex(), index);
    prey->SetPosition(VInt3(10501, 0, 8500));  // 1001 mm from the last chase point: a new path
    hunter->MoveActor2Enemy(hunter, prey);
    EXPECT_EQ(hunter->GetPathMoveAgent()->GetIndex(), 0);
}

// Both limits are inclusive: 4500 - 500 equals the warning distance of 4000 and still starts a
// chase, and later 2000 - 500 equals the cast distance of 1500 and already allows the attack. No
// tick runs in this test, so the fighter stays at x 500 and the cooldown cannot pass.
TEST_F(MoveableCreatureTest, AttackRangeChasesFromTheWarningDistanceAndAttacksInReach) {
    auto* fighter = MakeFighter(VInt3(500, 0, 500), 0, 1500, -1);
    auto* enemy = MakeFighter(VInt3(4500, 0, 500), 1, 1500, -1);
    EXPECT_FALSE(fighter->AttackRange(enemy));  // exactly the warning distance: chase
    EXPECT_EQ(fighter->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);

    fighter->GetStateManager()->ChangeState(em_EntityState_Idle);
    enemy->SetPosition(VInt3(2000, 0, 500));  // the cast distance exactly: in reach
    EXPECT_TRUE(fighter->AttackRange(enemy));
    EXPECT_EQ(fighter->GetStateManager()->GetCurrentStateType(), em_EntityState_Attack);
    EXPECT_EQ(fighter->GetDefender(), enemy);
    EXPECT_EQ(fighter->GetForward(), VInt3(1000, 0, 0));
    // The hit lands inside AttackRange itself, without a tick, and costs 17 HP.
    EXPECT_EQ(enemy->GetHP(), enemy->GetMaxHP() - (10 + 12 + 2 - 6 - 1));

    // No skill ready and the enemy within the normal reach: a walking unit stops, an attacking one stays.
    EXPECT_FALSE(fighter->AttackRange(enemy));
    EXPECT_EQ(fighter->GetStateManager()->GetCurrentStateType(), em_EntityState_Attack);
    // Ends the attack so that Move can start a walk, which the next AttackRange call must then
    // stop.
    fighter->AttackFinish(AttackFinishReason::Success);
    fighter->Move(1, 0);
    EXPECT_FALSE(fighter->AttackRange(enemy));
    EXPECT_EQ(fighter->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
}

TEST_F(MoveableCreatureTest, AChaserWalksIntoReachAndAttacks) {
    auto* hunter = MakeFighter(VInt3(500, 0, 500), 0, 1500, -1);
    auto* prey = MakeFighter(VInt3(12500, 0, 9500), 1, 1500, -1);
    // The prey is 12000 mm away along x and 9000 along z, 15000 in a straight line, far beyond the
    // 4000 that MakeFighter sets.
    hunter->SetWarningDist(100000);  // it sees the prey from the start
    const std::vector<UnitsTest::Fighter*> enemies{prey};
    hunter->UseAI(std::make_unique<UnitsTest::HuntAI>(*hunter, enemies));
    hunter->SetEnableAI(true);
    bool walked = false;
    std::int32_t distance = 0;
    // Stops at the first hit, or after 400 ticks if none lands. The distance is therefore the one
    // at the end of the tick that hit.
    for (int tick = 0; tick < 400 && hunter->m_Hits == 0; ++tick) {
        Tick();
        // Latched, because the unit has left the walking state by the time the loop ends.
        walked = walked || hunter->GetStateManager()->IsState(em_EntityState_WaypointMove);
        distance = VInt3::Distance2D(hunter->GetPosition(), prey->GetPosition()).i;
    }
    EXPECT_TRUE(walked);
    EXPECT_EQ(hunter->m_Hits, 1);
    EXPECT_LE(distance, 1500);
    EXPECT_EQ(hunter->GetStateManager()->GetCurrentStateType(), em_EntityState_Attack);
    EXPECT_LT(prey->GetHP(), prey->GetMaxHP());
}

TEST_F(MoveableCreatureTest, SeveralSkillsInReachDrawOnceOrTwice) {
    struct Case {
        std::uint32_t seed;
        std::int32_t draws;
    };
    // Seeds whose first draw of 0..100 is at most 30 (the normal attack) and above 30 (a second draw).
    std::vector<Case> cases;
    for (std::uint32_t seed = 1; cases.size() < 2; ++seed) {
        ZRandom::Seed(seed);
        const bool normal = ZRandom::Random(0, 100) <= 30;
        // While the list is empty only a seed leading to the normal attack is accepted, and after
        // that only one leading to a second draw. The cases thus always come in the order one
        // draw, two draws.
        if (cases.empty() ? normal : !normal)
            cases.push_back({seed, normal ? 1 : 2});
    }
    for (const Case& c : cases) {
        // The seed picks a row between z 2500 and 9500; seed 3, for example, gives 5500.
        auto* fighter =
            MakeFighter(VInt3(500, 0, 2500 + 1000 * static_cast<std::int32_t>(c.seed % 8)), 0, 1500, 1800);
        // 1000 mm apart, so both reaches, 1500 and 1800, cover the enemy and the choice is left to
        // the random draw.
        auto* enemy = MakeFighter(fighter->GetPosition() + VInt3(1000, 0, 0), 1, 1500, 1800);
        // Seeded again right before the call, so that random numbers used during setup do not
        // count.
        ZRandom::Seed(c.seed);
        ASSERT_TRUE(fighter->AttackRange(enemy));
        // The next number shows how far AttackRange advanced the generator. Replaying the seed and
        // discarding the expected number of draws must lead to the same value; one draw too many
        // or too few would give a different one.
        const std::uint32_t next = ZRandom::Random();
        ZRandom::Seed(c.seed);
        for (std::int32_t i = 0; i < c.draws; ++i) ZRandom::Random();
        EXPECT_EQ(ZRandom::Random(), next) << c.seed;
        // Only a single draw settles which skill was chosen; after two, the test checks the count
        // alone.
        if (c.draws == 1) {
            EXPECT_EQ(fighter->m_Skills.Current(), fighter->GetNormalSkill());
        }
    }
}

// The reach for a missing skill is -1 rather than 0, since at distance 0 a reach of 0 would count
// as being in reach and the unit would wait instead of walking.
TEST_F(MoveableCreatureTest, AMissingNormalSkillHasNoReach) {
    auto* unit = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    auto* enemy = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500), 1);
    unit->SetWarningDist(4000);
    EXPECT_EQ(unit->GetSkillCastDist(nullptr), -1);
    EXPECT_FALSE(unit->AttackRange(enemy));  // no skills, distance 0: approaches instead of waiting
    EXPECT_EQ(unit->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);
}

// A repeated SetPosition with the same value marks the unit as standing still. A position off the
// grid logs an error and leaves the cell index from the last valid position, here 1.
TEST_F(MoveableCreatureTest, PositionsStandOnTheGridAndNoteStandingStill) {
    auto* unit = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    unit->SetPosition(VInt3(1500, 0, 500));
    EXPECT_FALSE(unit->IsMoveSamePosition());
    unit->SetPosition(VInt3(1500, 0, 500));
    EXPECT_TRUE(unit->IsMoveSamePosition());
    EXPECT_EQ(unit->GetGridX(), 1);
    unit->SetPosition(VInt3(-5000, 0, 500));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "grid is not find, pos:"));
    EXPECT_EQ(unit->GetGridX(), 1);  // keeps its old cell
    unit->Destroy();
    // Destroy drops both agents and the states, yet the state manager can still be asked and
    // answers null.
    EXPECT_EQ(unit->GetMoveAgent(), nullptr);
    EXPECT_EQ(unit->GetPathMoveAgent(), nullptr);
    EXPECT_EQ(unit->GetStateManager()->GetState(em_EntityState_Idle), nullptr);
}

TEST_F(MoveableCreatureTest, TheBossWalksButIsNoHero) {
    Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    IEntity* boss = Spawn<MasterHero>(battle, em_EntityType_MasterHero, VInt3(1500, 0, 500));
    EXPECT_NE(dynamic_cast<MoveableCreature*>(boss), nullptr);
    EXPECT_EQ(dynamic_cast<Hero*>(boss), nullptr);
    std::vector<IEntity*> heroes;
    // Two units exist, but the boss is not listed among the heroes, although looking it up by id
    // still finds it.
    battle.registry.GetHeros(heroes);
    EXPECT_EQ(heroes.size(), 1u);
    EXPECT_EQ(battle.registry.GetActorById(boss->GetId()), boss);
    EXPECT_NE(dynamic_cast<SmallMonster*>(battle.registry.NewCreature(em_EntityType_WildMonster)), nullptr);
}

}  // namespace
