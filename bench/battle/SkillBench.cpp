// Casting units from the bundled tables: logic ticks of 200 units (100 a side) casting direct hits, areas and
// bullets, with heap allocations per tick once the pools are warm; and the area search over 500 units.
#include <benchmark/benchmark.h>

#include <memory>

#include "TickLoop.h"
#include "SkillFight.h"
#include "UnitsFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/skills/DamageCal.h"

namespace {

using namespace BattleDll;

constexpr std::int32_t kPerSide = 100;
constexpr std::int32_t kWarmUpTicks = 200;  // pools, lists and buckets have reached their working sizes

bool BothSidesStand(const UnitsTest::SkillFight& fight) {
    bool sides[2] = {false, false};
    for (const UnitsTest::Caster* unit : fight.units)
        if (!unit->IsDestroy() && !unit->IsDead())
            sides[unit->GetGroup()] = true;
    return sides[0] && sides[1];
}

std::unique_ptr<UnitsTest::SkillFight> NewFight(bool renderObjects) {
    EntityFactory::Install();
    auto fight = std::make_unique<UnitsTest::SkillFight>(kPerSide, 7u);
    if (!renderObjects)
        for (UnitsTest::Caster* unit : fight->units) unit->SetResource(nullptr);
    for (std::int32_t i = 0; i < kWarmUpTicks; ++i) fight->Tick();
    return fight;
}

// Argument 1: with recording render objects (each hit formats its number text); 0: without.
void BM_TickOf200CastingUnits(benchmark::State& state) {
    UnitsTest::BundledTables tables;
    const bool renderObjects = state.range(0) != 0;
    BattleBench::TickFights(state, [renderObjects] { return NewFight(renderObjects); },
                            [](auto& fight) { return BothSidesStand(fight); });
}

BENCHMARK(BM_TickOf200CastingUnits)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AreaSearchOver500Units(benchmark::State& state) {
    UnitsTest::BundledTables tables;
    EntityFactory::Install();
    SpaceTest::TestBattle battle{32, 16};
    for (std::int32_t i = 0; i < 500; ++i)
        UnitsTest::SpawnCaster(battle, VInt3(500 + (i % 32) * 1000, 0, 500 + (i / 32) * 1000), i % 2);
    HitTestData data;
    data.group = 0;
    data.hitType = static_cast<HurtParamType>(state.range(0));
    data.range = 6000;
    data.angle = 90000;
    data.chang = 4000000;
    data.kuan = 12000000;
    data.pos = VInt3(16000, 0, 8000);
    data.dir = VInt3(1000, 0, 0);
    std::vector<Entity*> hits;
    hits.reserve(500);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        hits.clear();
        const std::uint64_t before = SpaceBench::AllocationCount();
        DamageCal::HitEnemies(data, hits, nullptr);
        allocations += SpaceBench::AllocationCount() - before;
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs"] = static_cast<double>(allocations);
    battle.registry.ClearAll();
}

// Shapes: 0 circle at the aimed point, 1 rectangle, 3 sector.
BENCHMARK(BM_AreaSearchOver500Units)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
