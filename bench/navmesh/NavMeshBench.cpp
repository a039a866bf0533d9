// Path queries on generated meshes of 1,000 to 100,000 triangles: our path finder (point location,
// corridor search, funnel; height probe off) and, when it is installed, Detour on the same triangles and
// the same query pairs. Pairs that a path joins and pairs that walls cut apart are timed apart (the second
// argument: 0 reachable, 1 unreachable), since the two sides answer an unreachable pair by different means.
// Before timing, one untimed pass over the queries gives each side's share of queries with a path (1 and 0
// when both agree with the grid's regions), and the mean corner count (the start included) and length of
// the paths found.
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
/// The largest square tiles of whole cells that Detour takes (two triangles a cell, under 32,768 a tile):
/// one tile for the smaller meshes, 2 x 2 for the largest.
constexpr float kDetourTileSize = 125.0f;

const GeneratedMesh& Mesh(int32_t triangles) {
    static std::map<int32_t, GeneratedMesh> meshes;
    auto it = meshes.find(triangles);
    if (it == meshes.end()) {
        it = meshes.emplace(triangles, NavBench::MakeMesh(triangles, kQueries)).first;
    }
    return it->second;
}

/// Counts paths of one untimed pass: answer(query) gives (corners with the start, length), 0 corners for
/// none.
/// The pairs of the benchmark's second argument: 0 reachable, 1 unreachable.
const std::vector<NavBench::QueryPair>& Queries(const benchmark::State& state,
                                                const GeneratedMesh& generated) {
    return state.range(1) == 0 ? generated.reachable : generated.unreachable;
}

template <class Answer>
void CountPaths(benchmark::State& state, const GeneratedMesh& generated, Answer&& answer) {
    double found = 0.0, corners = 0.0, length = 0.0;
    const auto& queries = Queries(state, generated);
    for (const NavBench::QueryPair& query : queries) {
        const auto [count, along] = answer(query);
        if (count > 0) {
            found += 1.0;
            corners += count;
            length += along;
        }
    }
    state.counters["triangles"] = static_cast<double>(generated.mesh.m_Triangles.size());
    state.counters["pairs"] = static_cast<double>(queries.size());
    state.counters["found"] = queries.empty() ? 0.0 : found / static_cast<double>(queries.size());
    state.counters["corners"] = found > 0.0 ? corners / found : 0.0;
    state.counters["length"] = found > 0.0 ? length / found : 0.0;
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
    CountPaths(state, generated, [&](const NavBench::QueryPair& query) {
        const auto path = finder.FindPath(query.start, query.end);
        std::pair<int, float> answer{0, 0.0f};
        if (path) {
            // The query points lie inside the mesh, so the path starts where the query does.
            answer.first = static_cast<int>(path->size()) + 1;
            Engine::Vector3 from = query.start;
            for (const Engine::Vector3& point : *path) {
                answer.second += Engine::Vector3::Distance(from, point);
                from = point;
            }
        }
        return answer;
    });
    const auto& queries = Queries(state, generated);
    if (queries.empty()) {
        state.SkipWithError("no pair of this kind");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& query = queries[next++ % queries.size()];
        auto path = finder.FindPath(query.start, query.end);
        benchmark::DoNotOptimize(path);
    }
    finder.Destroy();
    runtime.Shutdown();
}
BENCHMARK(BM_PathFinderFindPath)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"triangles", "unreachable"})
    ->Unit(benchmark::kMicrosecond);

#ifdef TM_BENCH_DETOUR
void BM_DetourFindPath(benchmark::State& state) {
    const GeneratedMesh& generated = Mesh(static_cast<int32_t>(state.range(0)));
    NavBench::DetourReference detour(generated.mesh, kDetourTileSize);
    CountPaths(state, generated, [&](const NavBench::QueryPair& query) {
        const NavBench::ReferencePath path = detour.FindPath(query.start, query.end);
        return std::pair<int, float>{path.corners, path.length};
    });
    const auto& queries = Queries(state, generated);
    if (queries.empty()) {
        state.SkipWithError("no pair of this kind");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& query = queries[next++ % queries.size()];
        auto path = detour.FindPath(query.start, query.end);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_DetourFindPath)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"triangles", "unreachable"})
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
