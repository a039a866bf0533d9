#pragma once
/// The timed loop of the fight benchmarks: ticks a fight, starting a new one untimed whenever a side has
/// fallen, and reports ticks per second and heap allocations per tick.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"

namespace BattleBench {

template <typename MakeFight, typename BothSidesStand>
void TickFights(benchmark::State& state, MakeFight makeFight, BothSidesStand bothSidesStand) {
    auto fight = makeFight();
    std::uint64_t allocations = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        if (!bothSidesStand(*fight)) {
            state.PauseTiming();
            fight.reset();
            fight = makeFight();
            state.ResumeTiming();
        }
        const std::uint64_t before = SpaceBench::AllocationCount();
        benchmark::DoNotOptimize(fight->Tick());
        allocations += SpaceBench::AllocationCount() - before;
        ++ticks;
    }
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}

}  // namespace BattleBench
