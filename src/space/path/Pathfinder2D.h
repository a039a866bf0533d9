#pragma once
/// A* over the battle grid's cells with fixed costs (10 straight, 14 diagonal), the open heap's tie order
/// and the fall-backs for blocked start and end cells.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "space/grid/BrushGrid.h"
#include "space/path/OpenHeap.h"
#include "space/path/PathNodes.h"

namespace BattleDll {

/// The grid path search of one battle map, also keeping the static unit that holds each cell.
class Pathfinder2D {
public:
    Pathfinder2D();
    Pathfinder2D(const Pathfinder2D&) = delete;
    Pathfinder2D& operator=(const Pathfinder2D&) = delete;

    /// Builds the map from column-major cell records (entry x x height + y is cell (x, y)).
    void Create2DMap(std::int32_t width, std::int32_t height,
                     const std::vector<const BrushGrid::GridData*>& cells);
    /// New open and closed arrays of a length, all empty.
    void SetListsSize(std::int32_t size);

    /// The cell's painted walkability (the unit id is not considered); false outside the map.
    bool IsNodeWalkable(std::int32_t x, std::int32_t z) const;
    /// The static unit holding the cell, 0 for none, -1 outside the map.
    std::int32_t GetNodeUnitId(std::int32_t x, std::int32_t z) const;
    /// Gives a free cell to a unit, frees it with 0; refuses another holder with an error log.
    void ModifyNodeUnitId(std::int32_t x, std::int32_t z, std::int32_t unitId);

    /// Path of cells from start to end (start excluded); empty when there is none. Both cells must lie
    /// inside the map.
    std::vector<NodeXY> FindPath(NodeXY startPos, NodeXY endPos);
    /// The same into a caller's list (cleared first), so repeated searches need no new memory.
    void FindPath(NodeXY startPos, NodeXY endPos, std::vector<NodeXY>& result);

    /// Sets F of every heap entry with the id without re-ordering.
    void ChangeFValue(std::int32_t id, std::int32_t f) { m_SortedOpenList.ChangeFValue(id, f); }

    std::int32_t GetWidth() const { return m_Width; }
    std::int32_t GetHeight() const { return m_Height; }

    /// Weight added to the heuristic; negative counts as 0.
    std::int32_t m_HeuristicAggression = 0;
    /// Allow the four diagonal steps.
    bool m_MoveDiagonal = true;

private:
    // What a search keeps per reached cell, packed for the inner loop.
    struct SearchNode {
        std::int32_t G = 0;
        std::int32_t H = 0;
        std::int32_t parent = -1;
        std::int32_t sortedIndex = -1;
    };
    struct HeapPosition {
        SearchNode* nodes;
        void operator()(std::int32_t id, std::int32_t index) const { nodes[id].sortedIndex = index; }
    };

    bool Inside(std::int32_t x, std::int32_t z) const {
        return x >= 0 && z >= 0 && x < m_Width && z < m_Height;
    }
    std::int32_t IdOf(std::int32_t x, std::int32_t z) const { return x * m_Height + z; }
    bool IsFree(std::int32_t x, std::int32_t z) const;
    static std::int32_t GetMovementCost(std::int32_t x, std::int32_t y, std::int32_t j, std::int32_t i) {
        return (x == j || y == i) ? 10 : 14;
    }
    std::int32_t GetHeuristics(std::int32_t x, std::int32_t y) const {
        const std::int32_t dx = x - m_EndNode.x;
        const std::int32_t dy = y - m_EndNode.y;
        return ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) * m_HeuristicWeight;
    }
    std::int32_t GetHeuristics(const NodeXY& a, const NodeXY& b) const;
    static std::int32_t Distance(const NodeXY& va, const NodeXY& vb);
    bool FindClosestNode(NodeXY pos, NodeXY& found) const;
    bool FindEndNode(NodeXY pos, NodeXY& found);
    void NeighbourCheck(std::int32_t currentId);

    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::vector<Node> m_Map;           ///< permanent node of every cell, [x x height + y]
    std::vector<std::uint8_t> m_Free;  ///< walkable and held by no static unit, [x x height + y]
    std::int32_t m_MaxSearchRounds = 0;
    // Open and closed arrays in one: a node is open or closed in a search when its mark carries the
    // search's stamp, which clears both arrays in one step.
    std::vector<SearchNode> m_Nodes;
    std::vector<std::uint32_t> m_Marks;  ///< 2 x stamp when open, 2 x stamp + 1 when closed
    std::uint32_t m_Stamp = 0;
    std::int32_t m_HeuristicWeight = 10;
    NodeXY m_EndNode;
    OpenHeap<HeapPosition> m_SortedOpenList;
    std::vector<NodeXY> m_RingCandidates;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Pathfinder2D, "BattleDll.Pathfinder2D");
