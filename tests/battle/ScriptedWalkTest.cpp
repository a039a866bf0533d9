#include <gtest/gtest.h>

#include "NoErrorLines.h"
#include "UnitsFixture.h"
#include "battle/units/BattleStateHash.h"
#include "fixmath/ZRandom.h"

using namespace BattleDll;

namespace {

// Four heroes on a walled 16 x 16 map walk grid paths to cells drawn from the battle's generator, one after
// another; a new target is drawn whenever a walk finishes. The battle state hash of every tick is folded into
// one value.
std::uint64_t RunScriptedWalk(std::int32_t ticks, std::int32_t& walks) {
    walks = 0;
    EntityFactory::Install();
    SpaceTest::TestBattle battle(
        16, 16,
        {"................", "......#.........", "......#...####..", "......#......#..", "..#####......#..",
         ".............#..", "........#.......", "........#.......", "...######.......", "..........#####.",
         "................", ".....#..........", ".....#...####...", ".....#..........", "................",
         "................"});
    for (std::int32_t y = 0; y < 16; ++y)
        battle.brush.EditCell(7, y)->RTY = 200 * y;  // slopes count for height
    battle.Reload();
    ZRandom::Seed(20240611u);
    std::vector<PushHero*> heroes;
    const std::int32_t speeds[] = {3000, 4500, 5200, 6100};
    for (std::int32_t i = 0; i < 4; ++i)
        heroes.push_back(UnitsTest::SpawnWalker(battle, VInt3(500 + 1000 * i, 0, 500), speeds[i]));

    std::uint64_t hash = 0;
    for (std::int32_t tick = 0; tick < ticks; ++tick) {
        for (PushHero* hero : heroes) {
            if (hero->GetPathMoveAgent()->GetMoveState() == PathMoveAgent::MoveState::Moving)
                continue;
            const std::int32_t column = ZRandom::Random(0, 15);
            const std::int32_t row = ZRandom::Random(0, 15);
            auto path = battle.grid.FindPath(hero->GetPosition(), battle.grid.GetCellPos(column, row));
            if (!path)
                continue;
            hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
            hero->GetPathMoveAgent()->SetWaypoints(std::make_shared<std::vector<VInt3>>(std::move(*path)), 0);
            ++walks;
        }
        battle.registry.Update(40);
        battle.battleTime += 40;
        hash = hash * 1099511628211ULL + ComputeBattleStateHash(battle.battleTime);
    }
    return hash;
}

TEST(ScriptedWalkTest, StateHashMatchesTheGoldenValue) {
    UnitsTest::NoErrorLines noErrors;
    std::int32_t walks = 0;
    EXPECT_EQ(RunScriptedWalk(600, walks), 0x086FD0667551372FULL);
    EXPECT_EQ(walks, 34);
}

}  // namespace
