/*
 * Searches a column-major grid with A*, where a cell's index is x times height plus row.
 * Create2DMap builds the permanent cells, the free mask and the per-search arrays, so it has to
 * run before any search. FindPath swaps blocked end cells for free ones, then pops the lowest open
 * entry and relaxes its neighbours until the end cell is popped, and finally follows the parent
 * ids back. The search nodes, marks and heap are shared by all searches of one object, so searches
 * on it cannot overlap.
 */
#include "space/path/Pathfinder2D.h"

#include <algorithm>
#include <cstdlib>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace BattleDll {

// The position writer has no node array yet; SetListsSize gives it one.
Pathfinder2D::Pathfinder2D() : m_SortedOpenList(HeapPosition{nullptr}) {}

void Pathfinder2D::Create2DMap(std::int32_t width, std::int32_t height,
                               const std::vector<const BrushGrid::GridData*>& cells) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    // Negative sizes have become 0 here, which gives an empty map: Inside then rejects every cell
    // and every search returns an empty path.
    m_Map.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Node{});
    for (std::int32_t x = 0; x < m_Width; ++x) {
        for (std::int32_t y = 0; y < m_Height; ++y) {
            const std::int32_t id = IdOf(x, y);
            // A cell list shorter than the map, or a null entry in it, makes the cell unwalkable
            // instead of failing.
            const BrushGrid::GridData* cell =
                static_cast<std::size_t>(id) < cells.size() ? cells[static_cast<std::size_t>(id)] : nullptr;
            m_Map[static_cast<std::size_t>(id)] = Node(x, y, id, cell != nullptr && cell->Attr == 1, -1);
        }
    }
    m_Free.resize(m_Map.size());
    for (std::size_t id = 0; id < m_Map.size(); ++id) m_Free[id] = m_Map[id].m_Walkable ? 1 : 0;
    SetListsSize(m_Width * m_Height);
}

void Pathfinder2D::SetListsSize(std::int32_t size) {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, SetListsSize, this, size);
    const std::size_t count = static_cast<std::size_t>(std::max(size, 0));
    m_Nodes.assign(count, SearchNode{});
    // The writer holds a raw pointer into m_Nodes, and the assign above may have moved that
    // storage, so the pointer is renewed before the heap is used again.
    m_SortedOpenList.SetPositionWriter(HeapPosition{m_Nodes.data()});
    // The first search raises the stamp to 1 and uses the marks 2 and 3, so a mark of 0 reads as
    // neither open nor closed.
    m_Marks.assign(count, 0);
    m_Stamp = 0;
    m_SortedOpenList.Clear();
    m_SortedOpenList.Reserve(count);
    // The widest ring FindEndNode scans has radius 10 and 21 x 21 - 19 x 19 = 80 cells, so
    // collecting candidates does not reallocate.
    m_RingCandidates.reserve(80);
}

bool Pathfinder2D::IsNodeWalkable(std::int32_t x, std::int32_t z) const {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, IsNodeWalkable, this, x, z);
    return Inside(x, z) && m_Map[static_cast<std::size_t>(IdOf(x, z))].m_Walkable;
}

std::int32_t Pathfinder2D::GetNodeUnitId(std::int32_t x, std::int32_t z) const {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, GetNodeUnitId, this, x, z);
    return Inside(x, z) ? m_Map[static_cast<std::size_t>(IdOf(x, z))].m_UnitId : -1;
}

void Pathfinder2D::ModifyNodeUnitId(std::int32_t x, std::int32_t z, std::int32_t unitId) {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, ModifyNodeUnitId, this, x, z, unitId);
    if (!Inside(x, z))
        return;
    const auto id = static_cast<std::size_t>(IdOf(x, z));
    Node& node = m_Map[id];
    // A cell held by unit 7 is freed by 0 from any caller, is left as it is by another 7, and
    // keeps 7 with an error when 9 asks for it.
    if (node.m_UnitId == 0 || unitId == 0) {
        node.m_UnitId = unitId;
        // The mask has to change together with the unit id, because searches read only the mask.
        // Releasing an unwalkable cell leaves it blocked.
        m_Free[id] = node.m_Walkable && unitId == 0 ? 1 : 0;
    } else if (node.m_UnitId != unitId) {
        Engine::Debug::LogError("该格子已有固定单位占有");
    }
}

bool Pathfinder2D::IsFree(std::int32_t x, std::int32_t z) const {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, IsFree, this, x, z);
    return Inside(x, z) && m_Free[static_cast<std::size_t>(IdOf(x, z))] != 0;
}

// Manhattan distance times a weight: 10 per cell at aggression 0, 30 at aggression 2. A diagonal
// neighbour scores 20 at the lowest weight although its step costs 14, so the estimate can exceed
// the real cost and the route found is not necessarily the cheapest.
std::int32_t Pathfinder2D::GetHeuristics(const NodeXY& a, const NodeXY& b) const {
    const std::int32_t weight = 10 * std::max(m_HeuristicAggression, 0) + 10;
    return (std::abs(a.x - b.x) + std::abs(a.y - b.y)) * weight;
}

std::int32_t Pathfinder2D::Distance(const NodeXY& va, const NodeXY& vb) {
    const std::int32_t dx = va.x - vb.x;
    const std::int32_t dy = va.y - vb.y;
    return dx * dx + dy * dy;
}

// Takes the cell itself or else the first free one of the 3 x 3 block, by rising row and then
// column. With (4,4) and (5,4) both free around a blocked (5,5), the diagonal (4,4) wins.
bool Pathfinder2D::FindClosestNode(NodeXY pos, NodeXY& found) const {
    if (IsFree(pos.x, pos.y)) {
        found = pos;
        return true;
    }
    for (std::int32_t z = pos.y - 1; z <= pos.y + 1; ++z) {
        for (std::int32_t x = pos.x - 1; x <= pos.x + 1; ++x) {
            if (IsFree(x, z)) {
                found = NodeXY{x, z};
                return true;
            }
        }
    }
    return false;
}

// Widens a square ring from radius 1 to at most 10 and stops at the first ring with a free cell.
// The round counter is a member, so the caller must set it to 0 beforehand.
bool Pathfinder2D::FindEndNode(NodeXY pos, NodeXY& found) {
    std::int32_t radius = 1;
    while (true) {
        if (m_MaxSearchRounds > 9)
            return false;
        m_RingCandidates.clear();
        for (std::int32_t z = pos.y - radius; z <= pos.y + radius; ++z) {
            for (std::int32_t x = pos.x - radius; x <= pos.x + radius; ++x) {
                if (std::max(std::abs(x - pos.x), std::abs(z - pos.y)) != radius)
                    continue;
                if (IsFree(x, z))
                    m_RingCandidates.push_back(NodeXY{x, z});
            }
        }
        ++radius;
        ++m_MaxSearchRounds;
        if (m_RingCandidates.empty())
            continue;
        std::int32_t best = 99999999;
        for (const NodeXY& candidate : m_RingCandidates) {
            const std::int32_t cost = GetHeuristics(pos, candidate);
            // The strict comparison keeps the first candidate in scan order on a tie. Within
            // radius 2, a straight offset scores 20 and a corner 40 at the lowest weight.
            if (cost < best) {
                best = cost;
                found = candidate;
            }
        }
        return true;
    }
}

void Pathfinder2D::NeighbourCheck(std::int32_t currentId) {
    TM_HOTFIX_SLOT(BattleDll::Pathfinder2D, NeighbourCheck, this, currentId);
    // The hot loop of every search: plain pointers, so nothing is re-read through the vectors.
    const std::uint8_t* free = m_Free.data();
    std::uint32_t* marks = m_Marks.data();
    SearchNode* nodes = m_Nodes.data();
    const std::int32_t height = m_Height;
    const std::int32_t width = m_Width;
    const std::uint32_t open = 2 * m_Stamp;
    // Undoes IdOf: with height 10, id 37 is column 3, row 7.
    const std::int32_t cx = currentId / height;
    const std::int32_t cz = currentId - cx * height;
    const std::int32_t currentG = nodes[currentId].G;
    for (std::int32_t z = cz - 1; z <= cz + 1; ++z) {
        if (z < 0 || z >= height)
            continue;
        for (std::int32_t x = cx - 1; x <= cx + 1; ++x) {
            if (x < 0 || x >= width || (x == cx && z == cz))
                continue;
            const std::int32_t stepCost = GetMovementCost(cx, cz, x, z);
            // Straight steps cost 10 and diagonal ones 14, so this limit drops just the diagonals.
            // Only the target cell is tested for being free, so a diagonal step may pass between
            // two blocked cells.
            if (!m_MoveDiagonal && stepCost > 13)
                continue;
            const std::int32_t id = x * height + z;
            if (free[id] == 0)
                continue;
            std::uint32_t& mark = marks[id];
            if (mark == open + 1)
                continue;  // closed
            SearchNode& node = nodes[id];
            const std::int32_t cost = currentG + stepCost;
            if (mark == open) {
                if (cost < node.G) {
                    node.parent = currentId;
                    node.G = cost;
                    // The heap entry is found through the node's stored index, and its key must
                    // come from the G just lowered.
                    m_SortedOpenList.Resort(node.sortedIndex, node.H + node.G);
                }
                continue;
            }
            // The node may still hold values from an earlier search, so parent, H and G are all
            // overwritten before the mark declares it open.
            node.parent = currentId;
            node.H = GetHeuristics(x, z);
            node.G = cost;
            mark = open;
            m_SortedOpenList.Insert(NodeSearch(id, node.H + node.G));
        }
    }
}

std::vector<NodeXY> Pathfinder2D::FindPath(NodeXY startPos, NodeXY endPos) {
    std::vector<NodeXY> result;
    FindPath(startPos, endPos, result);
    return result;
}

void Pathfinder2D::FindPath(NodeXY startPos, NodeXY endPos, std::vector<NodeXY>& result) {
    result.clear();
    m_MaxSearchRounds = 0;
    if (!Inside(startPos.x, startPos.y) || !Inside(endPos.x, endPos.y))
        return;

    NodeXY start;
    if (!FindClosestNode(startPos, start))
        return;
    NodeXY end;
    const bool endFoundDirectly = FindClosestNode(endPos, end);
    if (!endFoundDirectly && !FindEndNode(endPos, end)) {
        m_MaxSearchRounds = 0;
        return;
    }
    m_MaxSearchRounds = 0;
    // NeighbourCheck estimates against this member, so it must be set before the loop starts.
    m_EndNode = end;
    const std::int32_t endId = IdOf(end.x, end.y);

    m_HeuristicWeight = 10 * std::max(m_HeuristicAggression, 0) + 10;
    // A new stamp empties the open and closed arrays; before the marks would wrap they are really cleared.
    if (++m_Stamp >= 0x7FFFFFFFu) {
        std::fill(m_Marks.begin(), m_Marks.end(), 0u);
        m_Stamp = 1;
    }
    m_SortedOpenList.Clear();

    const std::int32_t startId = IdOf(start.x, start.y);
    SearchNode& startNode = m_Nodes[static_cast<std::size_t>(startId)];
    // The reset sets parent to -1, which later ends the walk back, and G to 0.
    startNode = SearchNode{};
    m_Marks[static_cast<std::size_t>(startId)] = 2 * m_Stamp;
    m_SortedOpenList.Insert(NodeSearch(startId, 0));

    std::int32_t reached = -1;
    while (!m_SortedOpenList.Empty()) {
        const std::int32_t currentId = m_SortedOpenList.PopLowest();
        m_Marks[static_cast<std::size_t>(currentId)] = 2 * m_Stamp + 1;
        // Testing on removal rather than on insertion lets a cheaper route still replace the end
        // cell's parent while it is open.
        if (currentId == endId) {
            reached = currentId;
            break;
        }
        NeighbourCheck(currentId);
    }
    if (reached < 0) {
        Engine::Debug::Log("Empty Openlist, closedList");
        return;
    }

    // The start has no parent and is therefore not added; a start equal to the end adds nothing.
    for (std::int32_t id = reached; m_Nodes[static_cast<std::size_t>(id)].parent >= 0;
         id = m_Nodes[static_cast<std::size_t>(id)].parent) {
        const Node& node = m_Map[static_cast<std::size_t>(id)];
        result.push_back(NodeXY{node.m_x, node.m_z});
    }
    std::reverse(result.begin(), result.end());
    // A path to a ring cell ends there, without the requested cell and without the trimming below.
    if (!endFoundDirectly)
        return;

    // The requested cell is added even if blocked; if it was free and differs from the start, it
    // now stands twice at the end.
    result.push_back(endPos);
    if (result.size() >= 3) {
        const std::size_t n = result.size();
        // Drops the substitute cell when the one before it is nearer to the requested end. For end
        // (5,5), substitute (5,4) and previous (4,5), the squared distances are 1 < 2, so (5,4)
        // goes.
        if (Distance(result[n - 1], result[n - 3]) < Distance(result[n - 3], result[n - 2]))
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(n - 2));
        // The same at the front: from (5,5), a path beginning (5,4), (6,5) gives 1 < 2 and loses
        // (5,4).
        if (result.size() >= 2 && Distance(result[1], startPos) < Distance(result[0], result[1]))
            result.erase(result.begin());
    }
}

}  // namespace BattleDll
