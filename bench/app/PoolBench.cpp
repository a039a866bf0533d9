#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/pool/ArrayPool.h"
#include "app/pool/PooledClassManager.h"

namespace {

// A message-sized record, as the network and command pools hold.
class BenchRecord : public PooledClassObject {
public:
    void New(void* param) override {
        PooledClassObject::New(param);
        m_Length = 0;
    }
    void DestroyClass() override { PooledClassManager<BenchRecord>::DeleteClass(this); }
    int64_t m_Payload[8] = {};
    int32_t m_Length = 0;
};

void BM_PooledCreateDelete(benchmark::State& state) {
    for (auto _ : state) {
        BenchRecord* record = PooledClassManager<BenchRecord>::CreateClass(nullptr);
        benchmark::DoNotOptimize(record);
        record->DestroyClass();
    }
}
BENCHMARK(BM_PooledCreateDelete);

void BM_PlainNewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto* record = new BenchRecord();
        benchmark::DoNotOptimize(record);
        delete record;
    }
}
BENCHMARK(BM_PlainNewDelete);

// The pool and plain arrays race at the same lengths (the pool's bucket sizes, so a rent returns exactly that
// length) and with the same clearing: either both zero the array or neither does.
void BM_ArrayPoolRentReturn(benchmark::State& state) {
    auto pool = ArrayPool<uint8_t>::Create(8192, 50);
    const auto length = static_cast<int32_t>(state.range(0));
    const bool clear = state.range(1) != 0;
    for (auto _ : state) {
        auto array = pool->Rent(length);
        benchmark::DoNotOptimize(array.Data());
        pool->Return(array, clear);
    }
    state.SetLabel(clear ? "cleared" : "not cleared");
}
BENCHMARK(BM_ArrayPoolRentReturn)->Args({128, 1})->Args({8192, 1})->Args({128, 0})->Args({8192, 0});

void BM_PlainArrayAllocation(benchmark::State& state) {
    const auto length = static_cast<size_t>(state.range(0));
    const bool clear = state.range(1) != 0;
    for (auto _ : state) {
        auto array =
            clear ? std::make_unique<uint8_t[]>(length) : std::make_unique_for_overwrite<uint8_t[]>(length);
        benchmark::DoNotOptimize(array.get());
        benchmark::ClobberMemory();
    }
    state.SetLabel(clear ? "cleared" : "not cleared");
}
BENCHMARK(BM_PlainArrayAllocation)->Args({128, 1})->Args({8192, 1})->Args({128, 0})->Args({8192, 0});

}  // namespace
