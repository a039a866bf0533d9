#pragma once
/// A plain A* for comparison: std::priority_queue, lazy deletion, the same costs (10 straight, 14 diagonal,
/// Manhattan x 10 heuristic).
#include <cstdint>
#include <vector>

namespace SpaceBench {

/// Grid of walkable flags, [x x height + y].
struct PlainGrid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> walkable;
};

/// Path length in steps from start to end, or -1 when there is none.
std::int32_t TextbookAStar(const PlainGrid& grid, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                           std::int32_t ey);

}  // namespace SpaceBench
