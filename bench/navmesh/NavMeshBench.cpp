// Path queries on generated meshes of 1,000 to 100,000 triangles: our path finder (point location,
// corridor search, funnel; height probe off) and, when it is installed, Detour on the same triangles and
// the same query pairs.
#include <benchmark/benchmark.h>

#include <map>

#include "GeneratedMeshes.h"
#include "navmesh/PathFinder.h"
#include "navmesh/PathMeshFile.h"
#include "platform/core/Runtime.h"
#ifdef TM_BENCH_DETOUR
#include "DetourReference.h"
#endif

namespace {

using NavBench::GeneratedMesh;

constexpr int32_t kQueries = 64;

const GeneratedMesh& Mesh(int32_t triangles) {
    static std::map<int32_t, GeneratedMesh> meshes;
    auto it = meshes.find(triangles);
    if (it == meshes.end()) {
        it = meshes.emplace(triangles, NavBench::MakeMesh(triangles, kQueries)).first;
    }
    return it->second;
}

void BM_PathFinderFindPath(benchmark::State& state) {
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    const GeneratedMesh& generated = Mesh(static_cast<int32_t>(state.range(0)));
    PathFinder finder;
    finder.SetShowMesh(false);
    if (!finder.OnLoadPath(WritePathMeshFile(generated.mesh))) {
        state.SkipWithError("mesh refused");
        return;
    }
    std::size_t next = 0, found = 0, corners = 0;
    for (auto _ : state) {
        const auto& query = generated.queries[next++ % generated.queries.size()];
        auto path = finder.FindPath(query.start, query.end);
        if (path) {
            ++found;
            corners += path->size();
        }
        benchmark::DoNotOptimize(path);
    }
    state.counters["triangles"] = static_cast<double>(finder.GetTriangleCount());
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(next));
    state.counters["corners"] =
        benchmark::Counter(static_cast<double>(corners) / static_cast<double>(found + 1));
    finder.Destroy();
    runtime.Shutdown();
}
BENCHMARK(BM_PathFinderFindPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

#ifdef TM_BENCH_DETOUR
void BM_DetourFindPath(benchmark::State& state) {
    const GeneratedMesh& generated = Mesh(static_cast<int32_t>(state.range(0)));
    NavBench::DetourReference detour(generated.mesh);
    std::size_t next = 0, found = 0, corners = 0;
    for (auto _ : state) {
        const auto& query = generated.queries[next++ % generated.queries.size()];
        const int count = detour.FindPath(query.start, query.end);
        found += count > 0 ? 1 : 0;
        corners += static_cast<std::size_t>(count);
        benchmark::DoNotOptimize(count);
    }
    state.counters["triangles"] = static_cast<double>(generated.mesh.m_Triangles.size());
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(next));
    state.counters["corners"] =
        benchmark::Counter(static_cast<double>(corners) / static_cast<double>(found + 1));
}
BENCHMARK(BM_DetourFindPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
