#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "fixmath/ZRandom.h"

using namespace BattleDll;

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

void Mix(std::uint64_t& hash, std::int64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= static_cast<std::uint64_t>(value >> (8 * byte)) & 0xFFu;
        hash *= kFnvPrime;
    }
}

// Four heroes on a walled 16 x 16 map walk grid paths to cells drawn from the battle's generator, one after
// another; a new target is drawn whenever a walk finishes. The hash covers every unit's id and position after
// every tick.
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

    std::uint64_t hash = kFnvOffset;
    for (std::int32_t tick = 0; tick < ticks; ++tick) {
        for (PushHero* hero : heroes) {
            if (hero->GetPathMoveAgent()->GetMoveState() == PathMoveAgent::MoveState::Moving)
                continue;
            const std::int32_t column = ZRandom::Random(0, 15);
            const std::int32_t row = ZRandom::Random(0, 15);
            auto path = battle.grid.FindPath(hero->GetPosition(), battle.grid.GetCellPos(column, row));
            if (!path)
                continue;
            hero->States().ChangeState(em_EntityState_WaypointMove);
            hero->GetPathMoveAgent()->SetWaypoints(std::make_shared<std::vector<VInt3>>(std::move(*path)), 0);
            ++walks;
        }
        battle.registry.Update(40);
        battle.battleTime += 40;
        for (PushHero* hero : heroes) {
            Mix(hash, hero->GetId());
            Mix(hash, hero->GetPosition().x);
            Mix(hash, hero->GetPosition().y);
            Mix(hash, hero->GetPosition().z);
        }
    }
    return hash;
}

TEST(ScriptedWalkTest, StateHashMatchesTheGoldenValue) {
    std::int32_t walks = 0;
    EXPECT_EQ(RunScriptedWalk(600, walks), 0xCB6E6EAB9CB87F9DULL);
    EXPECT_EQ(walks, 34);
}

}  // namespace
