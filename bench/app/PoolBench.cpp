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

void BM_ArrayPoolRentReturn(benchmark::State& state) {
    auto pool = ArrayPool<uint8_t>::Create(8192, 50);
    const auto length = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        auto array = pool->Rent(length);
        benchmark::DoNotOptimize(array.Data());
        pool->Return(array, false);
    }
}
BENCHMARK(BM_ArrayPoolRentReturn)->Arg(100)->Arg(8192);

void BM_PlainArrayAllocation(benchmark::State& state) {
    const auto length = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<uint8_t> array(length);
        benchmark::DoNotOptimize(array.data());
    }
}
BENCHMARK(BM_PlainArrayAllocation)->Arg(128)->Arg(8192);

}  // namespace
