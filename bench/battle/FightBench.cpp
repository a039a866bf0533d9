// Logic ticks of 200 units (100 a side) walking, chasing and fighting through the registry, with recording
// render objects: ticks per second, and heap allocations per tick once the fight is under way.
#include <benchmark/benchmark.h>

#include <memory>

#include "TickLoop.h"
#include "FightScenario.h"
#include "battle/units/EntityFactory.h"

namespace {

using namespace BattleDll;

constexpr std::int32_t kPerSide = 100;
constexpr std::int32_t kWarmUpTicks = 300;  // lists and buckets have grown to their working sizes

std::shared_ptr<const t_skillBean> Skill(std::int32_t castDist, std::int32_t cooldown) {
    auto row = std::make_shared<t_skillBean>();
    row->t_cast_dist = castDist;
    row->t_cooldown = cooldown;
    row->t_base_atk = 20;
    row->t_level_atk = 5;
    return row;
}

UnitsTest::FighterStats Stats(std::int32_t reach, std::int32_t speed) {
    UnitsTest::FighterStats stats;
    stats.baseHp = 40000;  // long enough for a steady fight
    stats.moveSpeed = speed;
    stats.warningDist = 6000;
    stats.normalSkill = Skill(reach, 1500);
    stats.secondSkill = Skill(reach + 500, 6000);
    return stats;
}

std::unique_ptr<UnitsTest::FightScenario> NewFight() {
    EntityFactory::Install();
    auto fight =
        std::make_unique<UnitsTest::FightScenario>(kPerSide, Stats(1500, 3000), Stats(3000, 2500), 7u);
    for (std::int32_t i = 0; i < kWarmUpTicks; ++i) fight->Tick();
    return fight;
}

void BM_TickOf200FightingUnits(benchmark::State& state) {
    BattleBench::TickFights(state, NewFight, [](auto& fight) {
        return fight.Alive(GroupId::PushGroupId) != 0 && fight.Alive(GroupId::GuardGroupId) != 0;
    });
}

BENCHMARK(BM_TickOf200FightingUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
