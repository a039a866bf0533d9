// The AI behaviours: the factory, stand and fight, the enemy search order, the tower's rule, the nearest
// enemy hero, the patrol forth and back, item fetching with its timing, the match heroes' switching and the
// toolkit's random wander.
#include <gtest/gtest.h>

#include <set>

#include "HeroFixture.h"
#include "UnitsFixture.h"
#include "battle/units/AI.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/PickableItem.h"
#include "battle/units/ThreeOneManager.h"
#include "fixmath/ZRandom.h"

using namespace BattleDll;

namespace {

constexpr std::int64_t kKnight = 1;  // normal attack reaches 2000 mm, its skill 6000 mm
constexpr std::int64_t kMoneyItem = 4001;
constexpr std::int32_t kStart = 20000;

class AITest : public ::testing::Test {
protected:
    AITest() : battle(24, 24) {
        // Units are made through the factory, so it has to be installed before a test spawns its
        // first one.
        EntityFactory::Install();
        battle.battleTime = kStart;  // skills are cooled down from their first second on
        // The generator is shared between tests; a fixed seed makes the random choices of the
        // behaviours repeatable.
        ZRandom::Seed(5u);
    }
    ~AITest() override { UnitsTest::EndBattle(battle); }
    VInt3 Cell(std::int32_t x, std::int32_t y) const { return battle.grid.GetCellPos(x, y); }
    template <typename T = MatchHero>
    T* Hero(const VInt3& at, std::int32_t group = GroupId::PushGroupId) {
        // The entity type follows the group: a group other than the push group gives a guard hero.
        // T changes only the C++ class of the object.
        const emEntityType type =
            group == GroupId::PushGroupId ? em_EntityType_PushHero : em_EntityType_GuardHero;
        return UnitsTest::SpawnHero<T>(battle, type, kKnight, at, group);
    }
    // A new state machine starts in a placeholder Idle whose start time is 0: enter Idle for real, now.
    static void IdleFromNow(PropertyEntity* unit) {
        unit->GetStateManager()->ChangeState(em_EntityState_Attack);
        unit->GetStateManager()->ChangeState(em_EntityState_Idle);
    }
    // The returned pointer is borrowed. The local shared_ptr ends with this call, so the pointer
    // is good only while the unit keeps the behaviour.
    template <typename Behaviour>
    Behaviour* Give(PropertyEntity* unit) {
        auto ai = std::make_shared<Behaviour>();
        ai->Init(unit);
        unit->UseAI(ai);
        unit->SetEnableAI(true);
        return ai.get();
    }
    // The clock moves before the units update, so the first tick of a test already runs at kStart
    // + 40.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    // Stops at the first tick at or past the given time, and does nothing if that time is already
    // reached. From kStart + 400 to kStart + 1400 it makes 25 ticks and lands exactly on the
    // target.
    void TickUntil(std::int32_t time) {
        while (battle.battleTime < time) Tick();
    }

    // Declared before the battle because members are destroyed in reverse order: the tables are
    // there before the battle and outlast it.
    UnitsTest::BundledTables tables;
    SpaceTest::TestBattle battle;
};

// Only ids 1 to 4 have a behaviour; the neighbours 0 and 5 give a null pointer, which a caller has
// to expect.
TEST_F(AITest, TheFactoryMakesTheFourBehavioursByIdOnly) {
    EXPECT_NE(dynamic_cast<AIStand*>(AICreator::CreateAI(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<AIWander*>(AICreator::CreateAI(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<AIPickItem*>(AICreator::CreateAI(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<AIStand_GuardTower*>(AICreator::CreateAI(4).get()), nullptr);
    EXPECT_EQ(AICreator::CreateAI(0), nullptr);
    EXPECT_EQ(AICreator::CreateAI(5), nullptr);
}

TEST_F(AITest, AStandingHeroFightsAnEnemyWithinItsWarningDistance) {
    auto* hero = Hero(Cell(5, 5));
    // 1500 mm is within the 2000 mm reach of the normal attack, so the hero can strike without
    // walking first.
    auto* enemy = Hero(Cell(5, 5) + VInt3(1500, 0, 0), GroupId::GuardGroupId);
    Give<AIStand>(hero);
    const std::int64_t hp = enemy->GetHP();
    Tick();
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Attack);
    EXPECT_EQ(hero->GetDefender(), enemy);
    // Waits for the first loss of HP, but for no more than 50 ticks or 2000 ms, so a missing hit
    // fails the check below instead of hanging the test.
    for (std::int32_t tick = 0; tick < 50 && enemy->GetHP() == hp; ++tick) Tick();
    EXPECT_LT(enemy->GetHP(), hp);  // the hit lands at the cast point
}

// Both enemies are within 9000 mm and both are listed, the far one first. At 7000 mm it is beyond
// even the 6000 mm skill, so the search passes on to the one at 1500 mm.
TEST_F(AITest, TheSearchAttacksTheFirstEnemyAnAttackCanStartOn) {
    auto* hero = Hero(Cell(5, 5));
    hero->SetWarningDist(9000);
    auto* far = Hero(Cell(5, 5) + VInt3(7000, 0, 0), GroupId::GuardGroupId);  // beyond every cast
    auto* near = Hero(Cell(5, 5) + VInt3(0, 0, 1500), GroupId::GuardGroupId);
    std::vector<IEntity*> enemies;
    AIFindEnemy::FindEnemy(hero, {}, enemies);
    EXPECT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies.front(), far);
    EXPECT_EQ(hero->GetDefender(), near);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Attack);
}

// The two limits differ by one millimetre: a defender already held is kept at exactly 3000 mm and
// dropped at 3001, while an attacker becomes the new defender only below 3000, here at 2999.
TEST_F(AITest, TheTowerRuleKeepsItsDefenderUpToTheWarningDistance) {
    auto* tower = Hero(Cell(10, 10), GroupId::GuardGroupId);
    tower->SetWarningDist(3000);
    auto* hero = Hero(Cell(10, 10) + VInt3(3000, 0, 0));
    tower->SetDefender(hero);
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), hero);
    hero->SetPosition(Cell(10, 10) + VInt3(3001, 0, 0));
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), nullptr);

    tower->SetAttackMe(hero);                             // 3001 mm: too far
    hero->SetPosition(Cell(10, 10) + VInt3(0, 0, 3000));  // exactly the warning distance: not taken either
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), nullptr);
    hero->SetPosition(Cell(10, 10) + VInt3(0, 0, 2999));
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), hero);
}

// At namespace scope because the source function takes no arguments and hands out the address of
// this list.
std::vector<Entity*> s_PushHeroes;
const std::vector<Entity*>* PushHeroes() {
    return &s_PushHeroes;
}

TEST_F(AITest, TheTowerRuleFallsBackToTheNearestPushHero) {
    auto* tower = Hero(Cell(10, 10), GroupId::GuardGroupId);
    tower->SetWarningDist(5000);
    auto* second = Hero(Cell(10, 10) + VInt3(2000, 0, 0));
    auto* first = Hero(Cell(10, 10) + VInt3(0, 0, 2000));
    auto* outside = Hero(Cell(10, 10) + VInt3(5000, 0, 0));
    // The listed order differs from the spawn order, so the winner shows that a tie at 2000 mm
    // goes by place in the list. The hero at 5000 mm leads the list and still is not picked.
    s_PushHeroes = {outside, first, second};
    AIFindEnemy::SetPushHeroSource(PushHeroes);
    AIFindEnemy::GuardTowerFindEnemy(tower, {});
    EXPECT_EQ(tower->GetDefender(), first);  // equal distances: the earlier hero
    // The list keeps its pointers to this battle's heroes after the test, so the source is
    // unhooked before they go.
    AIFindEnemy::SetPushHeroSource(nullptr);
}

TEST_F(AITest, FindBossTakesTheNearestHeroOfAnotherGroupDeadOrAlive) {
    auto* hunter = Hero(Cell(2, 2));
    Hero(Cell(3, 2));  // a friend
    EXPECT_EQ(AIFindEnemy::FindBoss(hunter), nullptr);
    auto* far = Hero(Cell(12, 2), GroupId::GuardGroupId);
    // Four cells from the hunter against ten for the far hero, but spawned later, so distance
    // decides and not spawn order.
    auto* near = Hero(Cell(6, 2), GroupId::GuardGroupId);
    near->ChangeHP(0);
    EXPECT_EQ(AIFindEnemy::FindBoss(hunter), near);
    (void)far;
}

TEST_F(AITest, AWanderingHeroWalksItsRouteForthAndBack) {
    auto* hero = Hero(Cell(2, 2));
    auto* wander = Give<AIWander>(hero);
    const std::vector<VInt3> route{Cell(2, 2), Cell(8, 2), Cell(8, 8)};
    // The route is set before the state change that starts the walk along it.
    wander->SetPoints(route);
    hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
    std::vector<VInt3> ends;
    // At most 1500 ticks, one minute of battle time, for three recorded starts.
    for (std::int32_t tick = 0; tick < 1500 && ends.size() < 3; ++tick) {
        Tick();
        // The front point is where the present leg began, and it changes when the route turns
        // round. Comparing it with the last entry records one point per leg instead of one per
        // tick.
        if (hero->GetPathMoveAgent()->GetMoveState() == PathMoveAgent::MoveState::Moving &&
            (ends.empty() || ends.back() != wander->GetPoints().front()) && battle.battleTime > 40)
            ends.push_back(wander->GetPoints().front());
    }
    EXPECT_EQ(ends, (std::vector<VInt3>{Cell(2, 2), Cell(8, 8), Cell(2, 2)}));
}

TEST_F(AITest, FetchingLooksForItemsAfterASecondAndTakesTheFirstOfEqualOnes) {
    auto* hero = Hero(Cell(5, 5));
    // The 400 ms offset separates the wait from the battle's start: the second counts from here,
    // so it is full at kStart + 1400.
    battle.battleTime = kStart + 400;
    IdleFromNow(hero);
    auto* fetch = Give<AIPickItem>(hero);
    // The two items lie four cells to either side of the hero, so distance cannot decide and the
    // one spawned first is expected.
    auto* first = static_cast<PickableItem*>(BattleTool::SpawPickableItem(Cell(9, 5), kMoneyItem, 1, 0));
    BattleTool::SpawPickableItem(Cell(1, 5), kMoneyItem, 1, 0);
    TickUntil(kStart + 1400);
    EXPECT_EQ(fetch->GetState(), AIPickItem::PickState::Idle);  // 1000 ms are not more than 1000
    Tick();                                                     // 1040 ms after it was made: time to look
    EXPECT_EQ(fetch->GetState(), AIPickItem::PickState::IdleCheck);
    Tick();  // the look
    EXPECT_EQ(fetch->GetState(), AIPickItem::PickState::Moving);
    EXPECT_EQ(fetch->GetItem(), first);
    for (std::int32_t tick = 0; tick < 200 && !first->IsDestroy(); ++tick) Tick();
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_EQ(hero->GetMoney() % 2, 0);
    EXPECT_GE(hero->GetMoney(), 200);
    EXPECT_EQ(fetch->GetState(), AIPickItem::PickState::Idle);
}

// The limit is inclusive here: 74 ticks leave the hero at 2960 ms with its old behaviour, and the
// tick that makes it 3000 ms switches at once.
TEST_F(AITest, MatchHeroesSwitchBehavioursAfterThreeSecondsOfIdling) {
    auto* hero = Hero(Cell(5, 5));
    IdleFromNow(hero);
    Give<AIStand>(hero);
    TickUntil(kStart + 2960);
    EXPECT_NE(dynamic_cast<AIStand*>(hero->GetAI()), nullptr);
    Tick();  // idle for 3000 ms
    AIBase* chosen = hero->GetAI();
    // The choice is drawn at random, so either cached behaviour is accepted at this point.
    ASSERT_TRUE(chosen == hero->GetAISwitcher().GetCached(3) || chosen == hero->GetAISwitcher().GetCached(2));
    std::set<AIBase*> seen;
    for (std::int32_t tick = 0; tick < 40; ++tick) {
        Tick();
        seen.insert(hero->GetAI());
    }
    // Both behaviours came up, each the one cached object; the stand behaviour never comes back.
    EXPECT_EQ(seen,
              (std::set<AIBase*>{hero->GetAISwitcher().GetCached(3), hero->GetAISwitcher().GetCached(2)}));
}

TEST_F(AITest, AHeroWithoutBehaviourFirstFetchesItems) {
    auto* hero = Hero(Cell(5, 5));
    // No behaviour is handed over: enabling the AI is enough for the first update to install one.
    hero->SetEnableAI(true);
    Tick();
    EXPECT_NE(dynamic_cast<AIPickItem*>(hero->GetAI()), nullptr);
    EXPECT_EQ(hero->GetAI(), hero->GetAISwitcher().GetCached(3));
}

TEST_F(AITest, RandomWanderGivesARouteOrStandsWhenNoOtherCellIsDrawn) {
    auto* hero = Hero(Cell(5, 5));
    BattleTool::SetRandomWander(hero);
    auto* wander = dynamic_cast<AIWander*>(hero->GetAI());
    ASSERT_NE(wander, nullptr);
    // The route starts on the hero's own cell, so it takes a second point to make a walk.
    EXPECT_EQ(wander->GetPoints().front(), Cell(5, 5));
    EXPECT_GT(wander->GetPoints().size(), 1u);

    SpaceTest::TestBattle single(1, 1);  // one cell only: every draw hits the hero's own cell
    auto* lone = UnitsTest::Spawn<PushHero>(single, em_EntityType_PushHero, single.grid.GetCellPos(0, 0));
    BattleTool::SetRandomWander(lone);
    EXPECT_NE(dynamic_cast<AIStand*>(lone->GetAI()), nullptr);
    UnitsTest::EndBattle(single);
    // The one-cell battle was in use up to here; the fixture's battle becomes the running one
    // again for the teardown.
    IBattle::SetRunning(&battle);
}

}  // namespace
