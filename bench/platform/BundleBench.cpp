#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"

namespace {

/// Reading and checking a bundle of 200 entries of 1 KiB, then taking one text asset out of it.
void LoadBundleFromMemory(benchmark::State& state) {
    std::vector<Engine::BundleInput> entries;
    for (int i = 0; i < 200; ++i) {
        entries.push_back(
            {Engine::BundleEntryKind::Text, "entry" + std::to_string(i), std::string(1024, 'x')});
    }
    const std::string file = Engine::WriteBundle("bench.jpg", entries);
    for (auto _ : state) {
        auto bundle = Engine::AssetBundle::LoadFromMemory(file, "bench.jpg");
        benchmark::DoNotOptimize(bundle->LoadAsset("entry100"));
        bundle->Unload(true);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(LoadBundleFromMemory);

}  // namespace
