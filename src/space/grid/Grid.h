#pragma once
/// A cell record of the grid search as the hot-update module knows it; the core's own search uses its
/// nodes instead.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class Grid {
public:
    Grid() = default;
    /// (column, row, id, walkable, parent): F, H and G start at 0, the heap position at -1 and the height at
    /// 0.
    Grid(std::int32_t indexX, std::int32_t indexY, std::int32_t idValue, bool w, std::shared_ptr<Grid> p)
        : m_x(indexX), m_z(indexY), m_PathWalkable(w), ID(idValue), parent(std::move(p)) {}

    std::int32_t m_x = 0;  ///< column
    std::int32_t m_z = 0;  ///< row
    std::int32_t m_h = 0;  ///< height
    bool m_PathWalkable = false;
    std::int32_t ID = 0;
    std::shared_ptr<Grid> parent;  ///< predecessor on a route, null for none
    std::int32_t F = 0;
    std::int32_t H = 0;
    std::int32_t G = 0;
    std::int32_t sortedIndex = -1;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Grid, "BattleDll.Grid");
