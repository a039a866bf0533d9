/*
 * Checks how a walking unit's displacement is worked out and applied on a grid of 1000 mm cells.
 * The path agent turns waypoints into a displacement per tick and a facing, and the move agent
 * adds that displacement to the position unless the grid forbids it. The path tests drive both
 * through registry.Update(40), while the sliding, building and no-grid tests hand the move agent a
 * displacement directly. A path needs the waypoint state to be entered first, because leaving that
 * state empties the list.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;
using UnitsTest::SpawnWalker;

namespace {

class MoveAgentTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }

    // The state is entered before the waypoints are set, so the change cannot disturb the new
    // path. The points are taken by value and moved into a fresh shared list, which the agent may
    // empty without touching the caller's vector.
    void Walk(PushHero* hero, std::vector<VInt3> points) {
        hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
        hero->GetPathMoveAgent()->SetWaypoints(std::make_shared<std::vector<VInt3>>(std::move(points)), 0);
        hero->GetPathMoveAgent()->SetPlay(true);
    }
    // Edits only the brush. Callers run battle.Reload() afterwards, before spawning, so that the
    // grid takes over the blocked cell.
    void Block(std::int32_t x, std::int32_t y) { battle.brush.EditCell(x, y)->Attr = 0; }

    TestBattle battle{6, 6};
};

TEST_F(MoveAgentTest, AHeroWalksTheGridPathTickByTick) {
    PushHero* hero = SpawnWalker(battle, VInt3(500, 0, 500), 5000);  // 200 mm per tick
    const auto path = battle.grid.FindPath(hero->GetPosition(), VInt3(3500, 0, 500));
    ASSERT_TRUE(path.has_value());
    Walk(hero, *path);
    std::vector<std::int32_t> xs;
    // The limit of 20 ends the loop for a walker that never finishes. The expected walk takes 18
    // ticks: one to compute, 15 for the 3000 mm, and two to coast and return.
    for (int tick = 0;
         tick < 20 && hero->GetPathMoveAgent()->GetMoveState() == PathMoveAgent::MoveState::Moving; ++tick) {
        battle.registry.Update(40);
        xs.push_back(hero->GetPosition().x);
    }
    // One tick to compute the first step, then 200 mm per tick; the repeated end cell makes it coast one step
    // past the end and come back.
    EXPECT_EQ(xs, (std::vector<std::int32_t>{500, 700, 900, 1100, 1300, 1500, 1700, 1900, 2100, 2300, 2500,
                                             2700, 2900, 3100, 3300, 3500, 3700, 3500}));
    EXPECT_EQ(hero->GetPathMoveAgent()->GetMoveState(), PathMoveAgent::MoveState::FinishMove);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(hero->GetMoveAgent()->GetMoveSpeed(), VInt3::zero);
    EXPECT_EQ(hero->GetPathMoveAgent()->GetPointCount(), 0);
    EXPECT_TRUE(battle.grid.GetEntity(3, 0)->HasCreature(hero->GetId()));
}

// The tolerance is inclusive: 600 - 500 = 100 finishes on the first tick, while 601 leaves 101 and
// sets a full 200 mm step, not one shortened to the distance left. The facing is the direction
// scaled to length 1000.
TEST_F(MoveAgentTest, FinishesWithin100mmAndStepsOnAt101) {
    PushHero* near = SpawnWalker(battle, VInt3(500, 0, 500), 5000);
    Walk(near, {VInt3(600, 0, 500)});
    battle.registry.Update(40);
    EXPECT_EQ(near->GetPathMoveAgent()->GetMoveState(), PathMoveAgent::MoveState::FinishMove);

    PushHero* far = SpawnWalker(battle, VInt3(500, 0, 1500), 5000);
    Walk(far, {VInt3(601, 0, 1500)});
    battle.registry.Update(40);
    EXPECT_EQ(far->GetPathMoveAgent()->GetMoveState(), PathMoveAgent::MoveState::Moving);
    EXPECT_EQ(far->GetMoveAgent()->GetMoveSpeed(), VInt3(200, 0, 0));
    EXPECT_EQ(far->GetForward(), VInt3(1000, 0, 0));
}

TEST_F(MoveAgentTest, OvershootingAWaypointAdvancesToTheNext) {
    PushHero* hero = SpawnWalker(battle, VInt3(1100, 0, 500), 25000);  // 1000 mm per tick
    Walk(hero, {VInt3(1500, 0, 500), VInt3(2500, 0, 1500)});
    // This tick only computes the step towards 1500, so the index stays 0. The next one moves the
    // hero from 1100 to 2100, 600 mm past the first waypoint, and the agent goes on to the second
    // instead of turning back.
    battle.registry.Update(40);
    EXPECT_EQ(hero->GetPathMoveAgent()->GetIndex(), 0);
    battle.registry.Update(40);
    EXPECT_EQ(hero->GetPosition().x, 2100);
    EXPECT_EQ(hero->GetPathMoveAgent()->GetIndex(), 1);
}

TEST_F(MoveAgentTest, LeavingTheWaypointStateDropsThePath) {
    PushHero* hero = SpawnWalker(battle, VInt3(500, 0, 500), 5000);
    auto shared = std::make_shared<std::vector<VInt3>>(std::vector<VInt3>{VInt3(3500, 0, 500)});
    hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
    hero->GetPathMoveAgent()->SetWaypoints(shared, 0);
    hero->GetStateManager()->ChangeState(em_EntityState_Idle);
    battle.registry.Update(40);
    EXPECT_EQ(hero->GetPathMoveAgent()->GetMoveState(), PathMoveAgent::MoveState::None);
    EXPECT_TRUE(shared->empty());  // the list is shared, not copied
}

// Blocked cells are grid indices along x and z, step is the displacement for one update, and end
// is the position reached from (1500, 0, 1500), which lies in cell (1, 1).
struct SlideCase {
    std::vector<std::pair<int, int>> blocked;
    VInt3 step;
    VInt3 end;
};

class Sliding : public MoveAgentTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Sliding, BlockedCellsStopOrSlideAtTheFull2DSpeed) {
    for (auto [x, y] : GetParam().blocked) Block(x, y);
    battle.Reload();
    // With speed 0 the displacement comes solely from the Move call below.
    PushHero* hero = SpawnWalker(battle, VInt3(1500, 0, 1500), 0);
    hero->GetMoveAgent()->SetCheckAttr(true);
    hero->GetMoveAgent()->SetCheckMultBuilding(false);
    hero->GetMoveAgent()->Move(GetParam().step);
    hero->GetMoveAgent()->Update(40);
    EXPECT_EQ(hero->GetPosition(), GetParam().end);
}

// A slide uses the length of the whole step, cut to whole millimetres: (600, 300) gives 670, so z
// ends at 1500 + 670 = 2170, and (600, 700) gives 921, hence 2421.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sliding,
    ::testing::Values(SlideCase{{}, VInt3(600, 0, 700), VInt3(2100, 0, 2200)},
                      // Along x into a blocked neighbour: x is dropped, z kept at the full 2D speed.
                      SlideCase{{{2, 1}}, VInt3(600, 0, 300), VInt3(1500, 0, 2170)},
                      // Into a blocked corner with |x| < |z|: z first, then x, else stay.
                      SlideCase{{{2, 2}}, VInt3(600, 0, 700), VInt3(1500, 0, 2421)},
                      SlideCase{{{2, 2}, {1, 2}}, VInt3(600, 0, 700), VInt3(2421, 0, 1500)},
                      SlideCase{{{2, 2}, {1, 2}, {2, 1}}, VInt3(600, 0, 700), VInt3(1500, 0, 1500)},
                      // With |x| >= |z|: x first.
                      SlideCase{{{2, 2}}, VInt3(700, 0, 600), VInt3(2421, 0, 1500)},
                      // Off the grid: no horizontal movement.
                      SlideCase{{}, VInt3(0, 0, -5000), VInt3(1500, 0, 1500)}));

TEST_F(MoveAgentTest, BuildingsBlockUnitsOutsideTheirCell) {
    auto* camp = static_cast<PushCamp*>(battle.registry.NewCreature(em_EntityType_PushCamp));
    camp->SetId(battle.registry.AssignClientId());
    camp->SetBean(UnitsTest::BuildingRow(1000));
    camp->SetPosition(VInt3(2500, 0, 1500));
    battle.grid.ModifyMapStaticUnit(2, 1, 0);  // passable by attribute, blocked only by the building
    PushHero* hero = SpawnWalker(battle, VInt3(1500, 0, 1500), 0);
    hero->GetMoveAgent()->Move(VInt3(800, 0, 0));
    hero->GetMoveAgent()->Update(40);
    EXPECT_EQ(hero->GetPosition(), VInt3(1500, 0, 1500));
    hero->GetMoveAgent()->SetCheckMultBuilding(false);
    // The blocked update kept its displacement, so the same 800 mm applies now without another
    // Move.
    hero->GetMoveAgent()->Update(40);
    EXPECT_EQ(hero->GetPosition(), VInt3(2300, 0, 1500));
}

TEST_F(MoveAgentTest, WithoutTheGridTheDisplacementIsAppliedAsIs) {
    Block(2, 1);
    battle.Reload();
    PushHero* hero = SpawnWalker(battle, VInt3(1500, 0, 1500), 0);
    // The step ends at x 2300, inside blocked cell (2, 1), and is still taken in full.
    hero->GetMoveAgent()->SetUseGrid(false);
    hero->GetMoveAgent()->Move(VInt3(800, 0, 0));
    hero->GetMoveAgent()->Update(40);
    EXPECT_EQ(hero->GetPosition(), VInt3(2300, 0, 1500));
}

}  // namespace
