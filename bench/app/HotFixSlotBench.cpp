// The cost of the hot-patch slot test on a method whose slot is not set, against the same method without it.
#include <benchmark/benchmark.h>

#include "app/hotfix/HotFixSlot.h"

namespace SlotBench {
struct Counter {
    int64_t Plain(int64_t step) { return m_Total += step; }
    int64_t Patchable(int64_t step) {
        TM_HOTFIX_SLOT(SlotBench::Counter, Patchable, this, step);
        return m_Total += step;
    }
    int64_t m_Total = 0;
};
}  // namespace SlotBench

TM_HOTFIX_TYPE_NAME(SlotBench::Counter, "Bench.Counter");

namespace {

void BM_MethodWithoutSlot(benchmark::State& state) {
    SlotBench::Counter counter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(counter.Plain(1));
    }
}
BENCHMARK(BM_MethodWithoutSlot);

void BM_MethodWithUnsetSlot(benchmark::State& state) {
    SlotBench::Counter counter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(counter.Patchable(1));
    }
}
BENCHMARK(BM_MethodWithUnsetSlot);

}  // namespace
