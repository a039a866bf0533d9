#pragma once
/// Cells, search nodes and heap entries of the grid path search.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

/// A cell by column and row.
struct NodeXY {
    std::int32_t x = 0;  ///< column
    std::int32_t y = 0;  ///< row
    friend bool operator==(const NodeXY&, const NodeXY&) = default;
};

/// One node of the grid search: the permanent node of a cell, or the search's node of a reached cell.
class Node {
public:
    Node() = default;
    /// (column, row, id, walkable, parent id or -1)
    Node(std::int32_t indexX, std::int32_t indexY, std::int32_t idValue, bool walkable, std::int32_t parent)
        : m_x(indexX), m_z(indexY), m_ID(idValue), m_Walkable(walkable), m_Parent(parent) {}

    std::int32_t m_x = 0;           ///< column
    std::int32_t m_z = 0;           ///< row
    std::int32_t m_ID = 0;          ///< column x height + row, the grid's cell id
    bool m_Walkable = false;        ///< painted attribute 1
    std::int32_t m_UnitId = 0;      ///< static unit holding the cell, 0 for none
    std::int32_t m_Parent = -1;     ///< id of the predecessor on the best known route, -1 for none
    std::int32_t F = 0;             ///< G + H
    std::int32_t H = 0;             ///< heuristic cost to the end
    std::int32_t G = 0;             ///< cost from the start
    std::int32_t sortedIndex = -1;  ///< position of the node's heap entry
};

/// One entry of the open heap: a node id and the F it was last given.
class NodeSearch {
public:
    NodeSearch() = default;
    NodeSearch(std::int32_t i, std::int32_t f) : id(i), F(f) {}
    std::int32_t ID() const { return id; }
    void SetID(std::int32_t value) { id = value; }
    /// Three-way comparison of the F values (-1, 0, 1).
    std::int32_t CompareTo(const NodeSearch& b) const { return F < b.F ? -1 : (F > b.F ? 1 : 0); }

    std::int32_t id = 0;
    std::int32_t F = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::NodeXY, "BattleDll.NodeXY");
