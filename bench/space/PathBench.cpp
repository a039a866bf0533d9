// Grid A* on open, maze-like and blocked maps beside a textbook A*, and waypoint queries on a 1,000-node
// graph.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "TextbookAStar.h"
#include "platform/core/Debug.h"
#include "space/grid/BrushGrid.h"
#include "space/path/Pathfinder2D.h"
#include "space/path/WaypointPathfinder.h"

namespace {

// The values double as the benchmark's first argument: MapArguments passes 0, 1 and 2, and both
// grid benchmarks cast them straight back to MapKind.
enum class MapKind { Open = 0, Maze = 1, Blocked = 2 };

// Walls every fourth column with a gap alternating at the top and the bottom (maze), or one full wall in the
// middle (blocked: the end cannot be reached and the whole start side is searched).
bool IsWall(MapKind kind, std::int32_t size, std::int32_t x, std::int32_t y) {
    switch (kind) {
        case MapKind::Open:
            return false;
        case MapKind::Maze:
            if (x % 4 != 2)
                return false;
            // Walls stand at x = 2, 6, 10 and so on. At x = 2, 2 / 4 is even and the gap is at y =
            // size - 1; at x = 6 it is odd and the gap is at y = 0, so a path has to run nearly
            // the full height between two walls.
            return (x / 4) % 2 == 0 ? y != size - 1 : y != 0;
        case MapKind::Blocked:
            return x == size / 2;
    }
    return false;
}

// cells holds plain pointers obtained from brush, so the grid and the pointers are kept in one
// object and share one lifetime.
struct Map {
    BrushGrid brush;
    SpaceBench::PlainGrid plain;
    std::vector<const BrushGrid::GridData*> cells;
};

std::unique_ptr<Map> MakeMap(MapKind kind, std::int32_t size) {
    auto map = std::make_unique<Map>();
    map->brush.Fill(size, size);
    map->plain.width = size;
    map->plain.height = size;
    // x must stay the outer loop: push_back then puts cell (x, y) at index x * size + y, the
    // layout TextbookAStar reads. With size 64, cell (2, 5) lands at 2 * 64 + 5 = 133.
    for (std::int32_t x = 0; x < size; ++x) {
        for (std::int32_t y = 0; y < size; ++y) {
            const bool wall = IsWall(kind, size, x, y);
            map->brush.EditCell(x, y)->Attr = wall ? 0 : 1;
            map->plain.walkable.push_back(wall ? 0 : 1);
            map->cells.push_back(map->brush.GetCell(x, y));
        }
    }
    return map;
}

void BM_GridAStar(benchmark::State& state) {
    const auto kind = static_cast<MapKind>(state.range(0));
    const auto size = static_cast<std::int32_t>(state.range(1));
    const auto map = MakeMap(kind, size);
    BattleDll::Pathfinder2D finder;
    finder.Create2DMap(size, size, map->cells);
    Engine::Debug::SetEnabled(false);  // the blocked map logs its information line on every query
    std::vector<BattleDll::NodeXY> path;
    path.reserve(static_cast<std::size_t>(size) * 8);
    finder.FindPath({0, 0}, {size - 1, size - 1}, path);  // warm-up
    // Read after the map, the finder and the warm-up query, so that their allocations stay out of
    // the per-query figure.
    const std::uint64_t before = SpaceBench::AllocationCount();
    for (auto _ : state) {
        finder.FindPath({0, 0}, {size - 1, size - 1}, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(SpaceBench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["path_cells"] = static_cast<double>(path.size());
    Engine::Debug::SetEnabled(true);
}

void BM_TextbookAStar(benchmark::State& state) {
    const auto kind = static_cast<MapKind>(state.range(0));
    const auto size = static_cast<std::int32_t>(state.range(1));
    const auto map = MakeMap(kind, size);
    // Declared outside the loop because the last result is reported as path_cells. It counts
    // moves, and it is -1 on the blocked map.
    std::int32_t steps = 0;
    const std::uint64_t before = SpaceBench::AllocationCount();
    // No warm-up is needed for the allocation count: TextbookAStar builds its arrays and queue
    // anew on each call, so the first query has nothing to leave behind for later ones.
    for (auto _ : state) {
        steps = SpaceBench::TextbookAStar(map->plain, 0, 0, size - 1, size - 1);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(SpaceBench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["path_cells"] = steps;
}

// Crosses three map kinds with two sizes, giving six runs per benchmark. The order in Args
// matters, since the benchmarks read the kind from range(0) and the size from range(1).
void MapArguments(benchmark::internal::Benchmark* bench) {
    for (std::int64_t kind : {0, 1, 2})
        for (std::int64_t size : {64, 256}) bench->Args({kind, size});
    bench->ArgNames({"map", "size"});
}

BENCHMARK(BM_GridAStar)->Apply(MapArguments);
BENCHMARK(BM_TextbookAStar)->Apply(MapArguments);

// A 40 x 25 lattice of waypoints 2 m apart, each linked to its four neighbours.
void BM_WaypointQuery(benchmark::State& state) {
    constexpr std::int32_t kColumns = 40;
    constexpr std::int32_t kRows = 25;
    std::vector<std::unique_ptr<ZEL::WaypointIntNode>> nodes;
    for (std::int32_t x = 0; x < kColumns; ++x) {
        for (std::int32_t z = 0; z < kRows; ++z) {
            nodes.push_back(std::make_unique<ZEL::WaypointIntNode>());
            nodes.back()->positionX = x * 2000;
            nodes.back()->positionZ = z * 2000;
            // The node is already in the vector, so size - 1 is its own index. The first node gets
            // ID 0, and node (3, 4) gets 3 * 25 + 4 = 79, the same index that the at lambda
            // computes.
            nodes.back()->ID = static_cast<std::int32_t>(nodes.size()) - 1;
        }
    }
    const auto at = [&](std::int32_t x, std::int32_t z) {
        return nodes[static_cast<std::size_t>(x * kRows + z)].get();
    };
    // Linking needs a second pass because a node also points to x + 1 and z + 1, which do not
    // exist yet while the first pass runs. The bounds checks leave a corner node with two links
    // and an edge node with three.
    for (std::int32_t x = 0; x < kColumns; ++x) {
        for (std::int32_t z = 0; z < kRows; ++z) {
            if (x > 0)
                at(x, z)->neighbors.push_back(at(x - 1, z));
            if (x + 1 < kColumns)
                at(x, z)->neighbors.push_back(at(x + 1, z));
            if (z > 0)
                at(x, z)->neighbors.push_back(at(x, z - 1));
            if (z + 1 < kRows)
                at(x, z)->neighbors.push_back(at(x, z + 1));
        }
    }
    std::vector<ZEL::WaypointIntNode*> map;
    // The finder gets raw pointers while nodes keeps ownership, so nodes has to outlive the
    // finder.
    for (auto& node : nodes) map.push_back(node.get());
    BattleDll::WaypointPathfinder finder;
    finder.Init(map);
    std::vector<VInt3> path;
    path.reserve(128);
    // The query crosses the whole lattice: it starts 100 units off the first node on both axes and
    // ends exactly on the last one, at 39 * 2000 = 78000 and 24 * 2000 = 48000.
    const VInt3 from(100, 0, 100);
    const VInt3 to(78000, 0, 48000);
    finder.FindPath(from, to, path);
    const std::uint64_t before = SpaceBench::AllocationCount();
    for (auto _ : state) {
        finder.FindPath(from, to, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(SpaceBench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["path_points"] = static_cast<double>(path.size());
}

BENCHMARK(BM_WaypointQuery);

}  // namespace
