#include "space/path/Pathfinder2D.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Debug.h"

namespace BattleDll {

Pathfinder2D::Pathfinder2D() : m_SortedOpenList(HeapPosition{this}) {}

void Pathfinder2D::Create2DMap(std::int32_t width, std::int32_t height,
                               const std::vector<const BrushGrid::GridData*>& cells)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_Map.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Node{});
    for (std::int32_t x = 0; x < m_Width; ++x) {
        for (std::int32_t y = 0; y < m_Height; ++y) {
            const std::int32_t id = IdOf(x, y);
            const BrushGrid::GridData* cell =
                static_cast<std::size_t>(id) < cells.size() ? cells[static_cast<std::size_t>(id)] : nullptr;
            m_Map[static_cast<std::size_t>(id)] = Node(x, y, id, cell != nullptr && cell->Attr == 1, -1);
        }
    }
    SetListsSize(m_Width * m_Height);
}

void Pathfinder2D::SetListsSize(std::int32_t size)
{
    const std::size_t count = static_cast<std::size_t>(std::max(size, 0));
    m_Nodes.assign(count, Node{});
    m_OpenStamp.assign(count, 0);
    m_ClosedStamp.assign(count, 0);
    m_Stamp = 0;
    m_SortedOpenList.Clear();
    m_SortedOpenList.Reserve(count);
    m_RingCandidates.reserve(80);
}

bool Pathfinder2D::IsNodeWalkable(std::int32_t x, std::int32_t z) const
{
    return Inside(x, z) && m_Map[static_cast<std::size_t>(IdOf(x, z))].m_Walkable;
}

std::int32_t Pathfinder2D::GetNodeUnitId(std::int32_t x, std::int32_t z) const
{
    return Inside(x, z) ? m_Map[static_cast<std::size_t>(IdOf(x, z))].m_UnitId : -1;
}

void Pathfinder2D::ModifyNodeUnitId(std::int32_t x, std::int32_t z, std::int32_t unitId)
{
    if (!Inside(x, z)) return;
    Node& node = m_Map[static_cast<std::size_t>(IdOf(x, z))];
    if (node.m_UnitId == 0 || unitId == 0) {
        node.m_UnitId = unitId;
    } else if (node.m_UnitId != unitId) {
        Engine::Debug::LogError("该格子已有固定单位占有");
    }
}

bool Pathfinder2D::IsFree(std::int32_t x, std::int32_t z) const
{
    if (!Inside(x, z)) return false;
    const Node& node = m_Map[static_cast<std::size_t>(IdOf(x, z))];
    return node.m_Walkable && node.m_UnitId == 0;
}

std::int32_t Pathfinder2D::GetMovementCost(std::int32_t x, std::int32_t y, std::int32_t j, std::int32_t i)
{
    return (x == j || y == i) ? 10 : 14;
}

std::int32_t Pathfinder2D::GetHeuristics(std::int32_t x, std::int32_t y) const
{
    return GetHeuristics(NodeXY{x, y}, m_EndNode);
}

std::int32_t Pathfinder2D::GetHeuristics(const NodeXY& a, const NodeXY& b) const
{
    const std::int32_t weight = 10 * std::max(m_HeuristicAggression, 0) + 10;
    return (std::abs(a.x - b.x) + std::abs(a.y - b.y)) * weight;
}

std::int32_t Pathfinder2D::Distance(const NodeXY& va, const NodeXY& vb)
{
    const std::int32_t dx = va.x - vb.x;
    const std::int32_t dy = va.y - vb.y;
    return dx * dx + dy * dy;
}

bool Pathfinder2D::FindClosestNode(NodeXY pos, NodeXY& found) const
{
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

bool Pathfinder2D::FindEndNode(NodeXY pos, NodeXY& found)
{
    std::int32_t radius = 1;
    while (true) {
        if (m_MaxSearchRounds > 9) return false;
        m_RingCandidates.clear();
        for (std::int32_t z = pos.y - radius; z <= pos.y + radius; ++z) {
            for (std::int32_t x = pos.x - radius; x <= pos.x + radius; ++x) {
                if (std::max(std::abs(x - pos.x), std::abs(z - pos.y)) != radius) continue;
                if (IsFree(x, z)) m_RingCandidates.push_back(NodeXY{x, z});
            }
        }
        ++radius;
        ++m_MaxSearchRounds;
        if (m_RingCandidates.empty()) continue;
        std::int32_t best = 99999999;
        for (const NodeXY& candidate : m_RingCandidates) {
            const std::int32_t cost = GetHeuristics(pos, candidate);
            if (cost < best) {
                best = cost;
                found = candidate;
            }
        }
        return true;
    }
}

void Pathfinder2D::OpenNeighbour(std::int32_t currentId, std::int32_t x, std::int32_t z)
{
    const std::int32_t id = IdOf(x, z);
    if (!IsFree(x, z) || IsClosed(id)) return;
    const Node& current = m_Nodes[static_cast<std::size_t>(currentId)];
    const std::int32_t cost = current.G + GetMovementCost(current.m_x, current.m_z, x, z);
    Node& node = m_Nodes[static_cast<std::size_t>(id)];
    if (IsOpen(id)) {
        if (cost < node.G) {
            node.m_Parent = currentId;
            node.G = cost;
            node.F = node.H + node.G;
            m_SortedOpenList.Resort(node.sortedIndex, node.F);
        }
        return;
    }
    const Node& mapNode = m_Map[static_cast<std::size_t>(id)];
    node = Node(mapNode.m_x, mapNode.m_z, id, mapNode.m_Walkable, currentId);
    node.H = GetHeuristics(x, z);
    node.G = cost;
    node.F = node.H + node.G;
    m_OpenStamp[static_cast<std::size_t>(id)] = m_Stamp;
    m_SortedOpenList.Insert(NodeSearch(id, node.F));
}

void Pathfinder2D::NeighbourCheck(std::int32_t currentId)
{
    const std::int32_t cx = m_Nodes[static_cast<std::size_t>(currentId)].m_x;
    const std::int32_t cz = m_Nodes[static_cast<std::size_t>(currentId)].m_z;
    for (std::int32_t z = cz - 1; z <= cz + 1; ++z) {
        for (std::int32_t x = cx - 1; x <= cx + 1; ++x) {
            if (!Inside(x, z) || (x == cx && z == cz)) continue;
            if (!m_MoveDiagonal && GetMovementCost(cx, cz, x, z) > 13) continue;
            OpenNeighbour(currentId, x, z);
        }
    }
}

std::vector<NodeXY> Pathfinder2D::FindPath(NodeXY startPos, NodeXY endPos)
{
    std::vector<NodeXY> result;
    FindPath(startPos, endPos, result);
    return result;
}

void Pathfinder2D::FindPath(NodeXY startPos, NodeXY endPos, std::vector<NodeXY>& result)
{
    result.clear();
    m_MaxSearchRounds = 0;
    if (!Inside(startPos.x, startPos.y) || !Inside(endPos.x, endPos.y)) return;

    NodeXY start;
    if (!FindClosestNode(startPos, start)) return;
    NodeXY end;
    const bool endFoundDirectly = FindClosestNode(endPos, end);
    if (!endFoundDirectly && !FindEndNode(endPos, end)) {
        m_MaxSearchRounds = 0;
        return;
    }
    m_MaxSearchRounds = 0;
    m_EndNode = end;
    const std::int32_t endId = IdOf(end.x, end.y);

    // A new stamp empties the open and closed arrays; on wrap-around they are really cleared.
    if (++m_Stamp == 0) {
        std::fill(m_OpenStamp.begin(), m_OpenStamp.end(), 0);
        std::fill(m_ClosedStamp.begin(), m_ClosedStamp.end(), 0);
        m_Stamp = 1;
    }
    m_SortedOpenList.Clear();

    const std::int32_t startId = IdOf(start.x, start.y);
    const Node& startMap = m_Map[static_cast<std::size_t>(startId)];
    m_Nodes[static_cast<std::size_t>(startId)] = Node(start.x, start.y, startId, startMap.m_Walkable, -1);
    m_OpenStamp[static_cast<std::size_t>(startId)] = m_Stamp;
    m_SortedOpenList.Insert(NodeSearch(startId, 0));

    std::int32_t reached = -1;
    while (!m_SortedOpenList.Empty()) {
        const std::int32_t currentId = m_SortedOpenList.PopLowest();
        m_ClosedStamp[static_cast<std::size_t>(currentId)] = m_Stamp;
        m_OpenStamp[static_cast<std::size_t>(currentId)] = 0;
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

    for (std::int32_t id = reached; m_Nodes[static_cast<std::size_t>(id)].m_Parent >= 0;
         id = m_Nodes[static_cast<std::size_t>(id)].m_Parent) {
        const Node& node = m_Nodes[static_cast<std::size_t>(id)];
        result.push_back(NodeXY{node.m_x, node.m_z});
    }
    std::reverse(result.begin(), result.end());
    if (!endFoundDirectly) return;

    result.push_back(endPos);
    if (result.size() >= 3) {
        const std::size_t n = result.size();
        if (Distance(result[n - 1], result[n - 3]) < Distance(result[n - 3], result[n - 2]))
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(n - 2));
        if (result.size() >= 2 && Distance(result[1], startPos) < Distance(result[0], result[1]))
            result.erase(result.begin());
    }
}

}  // namespace BattleDll
