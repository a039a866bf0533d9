/*
 * Searches a flat grid with A* over eight neighbours and returns the number of moves. Cells are
 * numbered x * height + y, and that id indexes the cost, parent and closed arrays and travels in
 * the queue. An improved cell is pushed again instead of being updated in place, so the closed
 * array filters out the stale entries. All state is local to the call.
 */
#include "TextbookAStar.h"

#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

namespace SpaceBench {

// Both end points must lie inside the grid, as they are used as indexes unchecked. Equal end
// points give 0.
std::int32_t TextbookAStar(const PlainGrid& grid, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                           std::int32_t ey) {
    const std::int32_t count = grid.width * grid.height;
    std::vector<std::int32_t> g(static_cast<std::size_t>(count), -1);
    std::vector<std::int32_t> parent(static_cast<std::size_t>(count), -1);
    std::vector<std::uint8_t> closed(static_cast<std::size_t>(count), 0);
    using Entry = std::pair<std::int32_t, std::int32_t>;  // (F, id)
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto heuristic = [&](std::int32_t x, std::int32_t y) {
        // This can exceed the real cost: a cell one diagonal away is estimated at 20 but costs 14.
        // The result is therefore not promised to be the cheapest path.
        return (std::abs(x - ex) + std::abs(y - ey)) * 10;
    };
    const std::int32_t start = sx * grid.height + sy;
    const std::int32_t goal = ex * grid.height + ey;
    g[static_cast<std::size_t>(start)] = 0;
    open.emplace(heuristic(sx, sy), start);
    while (!open.empty()) {
        const std::int32_t id = open.top().second;
        open.pop();
        // A cell may be queued several times; its cheapest entry pops first and the later ones are
        // dropped here.
        if (closed[static_cast<std::size_t>(id)])
            continue;
        closed[static_cast<std::size_t>(id)] = 1;
        if (id == goal) {
            std::int32_t steps = 0;
            // The start is closed on the first pop and never gains a parent, so its -1 ends the
            // walk.
            for (std::int32_t at = id; parent[static_cast<std::size_t>(at)] >= 0;
                 at = parent[static_cast<std::size_t>(at)])
                ++steps;
            return steps;
        }
        const std::int32_t cx = id / grid.height;
        const std::int32_t cy = id % grid.height;
        for (std::int32_t y = cy - 1; y <= cy + 1; ++y) {
            for (std::int32_t x = cx - 1; x <= cx + 1; ++x) {
                // A diagonal move needs only its target to be walkable; the two cells beside it
                // are not tested.
                if (x < 0 || y < 0 || x >= grid.width || y >= grid.height || (x == cx && y == cy))
                    continue;
                const std::int32_t next = x * grid.height + y;
                if (!grid.walkable[static_cast<std::size_t>(next)] || closed[static_cast<std::size_t>(next)])
                    continue;
                const std::int32_t cost = g[static_cast<std::size_t>(id)] + ((x == cx || y == cy) ? 10 : 14);
                if (g[static_cast<std::size_t>(next)] >= 0 && cost >= g[static_cast<std::size_t>(next)])
                    continue;
                g[static_cast<std::size_t>(next)] = cost;
                parent[static_cast<std::size_t>(next)] = id;
                open.emplace(cost + heuristic(x, y), next);
            }
        }
    }
    return -1;
}

}  // namespace SpaceBench
