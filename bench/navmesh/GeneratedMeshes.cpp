/*
 * Builds a repeatable square grid with random wall strokes, turns it into a path mesh and draws
 * start and end points for queries on it. A flood fill over the same grid labels connected cells,
 * and comparing the labels of two points sorts each pair into the reachable or the unreachable
 * list without asking any path finder. Mesh and labels must come from the same finished grid, so
 * all walls are placed before either is made.
 */
#include "GeneratedMeshes.h"

#include <cmath>
#include <random>
#include <utility>

#include "navmesh/PathMeshBuilder.h"

namespace NavBench {

namespace {

/// Labels each walkable cell with its region: cells joined through cells that share an edge, as the mesh's
/// triangles are. Walls are -1.
std::vector<std::vector<int32_t>> Regions(const std::vector<std::vector<bool>>& walkable) {
    // The grid must be square, since this one size bounds both rows and columns.
    const auto side = static_cast<int32_t>(walkable.size());
    std::vector<std::vector<int32_t>> region(walkable.size(), std::vector<int32_t>(walkable.size(), -1));
    // An explicit stack instead of recursion, so a large region cannot exhaust the call stack.
    std::vector<std::pair<int32_t, int32_t>> open;
    int32_t next = 0;
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            if (!walkable[row][column] || region[row][column] >= 0)
                continue;
            region[row][column] = next;
            open.push_back({row, column});
            while (!open.empty()) {
                const auto [r, c] = open.back();
                open.pop_back();
                const std::pair<int32_t, int32_t> around[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (const auto& [nr, nc] : around) {
                    if (nr < 0 || nc < 0 || nr >= side || nc >= side || !walkable[nr][nc] ||
                        region[nr][nc] >= 0)
                        continue;
                    // Labelling a cell when it is pushed, not when it is popped, keeps it from
                    // entering the stack twice.
                    region[nr][nc] = next;
                    open.push_back({nr, nc});
                }
            }
            ++next;
        }
    }
    return region;
}

}  // namespace

GeneratedMesh MakeMesh(int32_t triangles, int32_t queryCount) {
    // Assumes 1.6 triangles per grid cell: 16,000 wanted triangles give 10,000 cells and a side of
    // 100. The count is a target, not exact.
    const auto side = static_cast<int32_t>(std::lround(std::sqrt(triangles / 1.6)));
    // Seeded by the size, so a size gets the same mesh and queries on every run. Adding or moving
    // a draw changes everything drawn after it.
    std::mt19937 random(static_cast<uint32_t>(triangles));
    std::vector<std::vector<bool>> walkable(static_cast<std::size_t>(side), std::vector<bool>(side, true));
    std::uniform_int_distribution<int32_t> cell(0, side - 1);
    // With a side of 100 this makes 500 strokes of up to 4 cells, so at most a fifth of the grid
    // becomes wall.
    const int32_t strokes = side * side / 20;
    for (int32_t s = 0; s < strokes; ++s) {
        int32_t row = cell(random), column = cell(random);
        const bool alongX = random() % 2 == 0;
        // A stroke that meets the far edge stays on the last cell and blocks it again, so it comes
        // out shorter.
        for (int32_t step = 0; step < 4; ++step) {
            walkable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = false;
            (alongX ? column : row) = std::min(side - 1, (alongX ? column : row) + 1);
        }
    }
    GeneratedMesh generated;
    generated.mesh = BuildGridPathMesh(walkable, 1.0f, Engine::Vector3::zero(), nullptr);
    const auto region = Regions(walkable);
    // Keeps points at least about a tenth of a cell away from the cell's borders, where the region
    // would be ambiguous.
    std::uniform_real_distribution<float> inside(0.1f, 0.9f);
    // A point inside a walkable cell, and the cell's region.
    auto point = [&] {
        // Draws again until a cell is open, so the grid needs at least one walkable cell.
        for (;;) {
            const int32_t row = cell(random), column = cell(random);
            if (walkable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                const Engine::Vector3 at{column + inside(random), 0.0f, row + inside(random)};
                return std::pair{at, region[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]};
            }
        }
    };
    const auto wanted = static_cast<std::size_t>(queryCount);
    // The limit ends the search when one kind of pair is rare or impossible, as with a single
    // region; that list then stays short. It is 64-bit because the product can exceed 32 bits.
    for (int64_t draws = 0; draws < int64_t{10000} * queryCount; ++draws) {
        if (generated.reachable.size() == wanted && generated.unreachable.size() == wanted)
            break;
        const auto [start, startRegion] = point();
        const auto [end, endRegion] = point();
        auto& list = startRegion == endRegion ? generated.reachable : generated.unreachable;
        if (list.size() < wanted)
            list.push_back({start, end});
    }
    return generated;
}

}  // namespace NavBench
