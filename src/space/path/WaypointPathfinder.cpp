/*
 * Runs A* over directed links between waypoints, using distances between their positions as costs.
 * Init sets up the arrays, and FindPath picks the nearest waypoint to each end, expands nodes
 * through NeighbourCheck and traces parents back into positions. Map, the nodes and the states are
 * all indexed by waypoint ID, and the last two are reused by each search.
 */
#include "space/path/WaypointPathfinder.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"

namespace BattleDll {

namespace {
constexpr std::uint8_t kOpen = 1;
constexpr std::uint8_t kClosed = 2;

// A waypoint stores no height, so it lies at y 0.
VInt3 PositionOf(const ZEL::WaypointIntNode& node) {
    return VInt3(node.positionX, 0, node.positionZ);
}
}  // namespace

std::span<const Engine::WeakRef<ZEL::WaypointIntNode>> WaypointListNode::GetNeighbors() const {
    const ZEL::WaypointIntNode* node = waypoint.Get();
    if (node == nullptr)
        return {};
    return node->neighbors;
}

// The writer reaches m_Nodes through this object rather than by a raw array pointer, so Init can
// reassign the nodes without renewing it.
WaypointPathfinder::WaypointPathfinder() : m_SortedOpenList(HeapPosition{this}) {}

// Each waypoint's ID must equal its index in the list, since searches use the ID to look it up.
void WaypointPathfinder::Init(std::vector<ZEL::WaypointIntNode*> nodes) {
    TM_HOTFIX_SLOT(BattleDll::WaypointPathfinder, Init, this, nodes);
    Map.assign(nodes.begin(), nodes.end());
    m_Nodes.assign(Map.size(), WaypointListNode{});
    m_State.assign(Map.size(), 0);
    m_SortedOpenList.Clear();
    m_SortedOpenList.Reserve(Map.size());
}

// Returns the ID of the nearest living waypoint, the earlier one on a tie, or -1. The final check
// that the ID leads to a living entry lets FindPath dereference it without another test.
std::int32_t WaypointPathfinder::FindClosestNode(const VInt3& pos) const {
    std::int32_t best = 2147483647;
    std::int32_t winner = -1;
    for (const Engine::WeakRef<ZEL::WaypointIntNode>& entry : Map) {
        const ZEL::WaypointIntNode* node = entry.Get();
        if (node == nullptr)
            continue;
        const std::int32_t distance = VInt3::Distance(PositionOf(*node), pos).i;
        if (distance < best) {
            best = distance;
            winner = node->ID;
        }
    }
    if (winner < 0 || static_cast<std::size_t>(winner) >= Map.size() ||
        !Map[static_cast<std::size_t>(winner)])
        return -1;
    return winner;
}

void WaypointPathfinder::NeighbourCheck(std::int32_t currentId, const VInt3& endPosition) {
    const WaypointListNode& current = m_Nodes[static_cast<std::size_t>(currentId)];
    const VInt3 currentPosition = current.position;
    const std::int32_t currentG = current.G;
    for (const Engine::WeakRef<ZEL::WaypointIntNode>& link : current.GetNeighbors()) {
        const ZEL::WaypointIntNode* neighbour = link.Get();
        if (neighbour == nullptr)
            continue;
        const std::int32_t id = neighbour->ID;
        if (id < 0 || static_cast<std::size_t>(id) >= m_Nodes.size())
            continue;
        // The current node is closed before this runs, so a waypoint linking to itself is skipped
        // here.
        if (m_State[static_cast<std::size_t>(id)] == kClosed)
            continue;
        const VInt3 position = PositionOf(*neighbour);
        const std::int32_t cost = currentG + VInt3::Distance(currentPosition, position).i;
        WaypointListNode& node = m_Nodes[static_cast<std::size_t>(id)];
        if (m_State[static_cast<std::size_t>(id)] == kOpen) {
            // With 5000 to the current node and 3000 to the neighbour, the cost is 8000; a known G
            // of 9000 is replaced, while one of 8000 stays.
            if (cost < node.G) {
                node.parent = currentId;
                node.G = cost;
                node.F = node.H + node.G;
                m_SortedOpenList.Resort(node.sortedIndex, node.F);
            }
            continue;
        }
        // The reset removes what an earlier search left. It has to precede Insert, because the
        // heap records the entry's position in this node.
        node = WaypointListNode{};
        node.position = position;
        node.ID = id;
        node.parent = currentId;
        node.waypoint = link;
        node.H = VInt3::Distance(endPosition, position).i;
        node.G = cost;
        node.F = node.H + node.G;
        m_State[static_cast<std::size_t>(id)] = kOpen;
        m_SortedOpenList.Insert(NodeSearch(id, node.F));
    }
}

std::optional<std::vector<VInt3>> WaypointPathfinder::FindPath(const VInt3& startPos, const VInt3& endPos) {
    std::vector<VInt3> result;
    if (!FindPath(startPos, endPos, result))
        return std::nullopt;
    return result;
}

bool WaypointPathfinder::FindPath(const VInt3& startPos, const VInt3& endPos, std::vector<VInt3>& result) {
    result.clear();
    const std::int32_t startId = FindClosestNode(startPos);
    const std::int32_t endId = FindClosestNode(endPos);
    if (startId < 0 || endId < 0)
        return false;
    const ZEL::WaypointIntNode& startWaypoint = *Map[static_cast<std::size_t>(startId)].Get();
    const VInt3 endPosition = PositionOf(*Map[static_cast<std::size_t>(endId)].Get());

    // Clearing the states is enough: an old node is overwritten when it is first reached.
    std::fill(m_State.begin(), m_State.end(), 0);
    m_SortedOpenList.Clear();
    WaypointListNode& start = m_Nodes[static_cast<std::size_t>(startId)];
    start = WaypointListNode{};
    start.position = PositionOf(startWaypoint);
    start.ID = startId;
    start.waypoint = Map[static_cast<std::size_t>(startId)];
    m_State[static_cast<std::size_t>(startId)] = kOpen;
    m_SortedOpenList.Insert(NodeSearch(startId, 0));

    while (!m_SortedOpenList.Empty()) {
        const std::int32_t currentId = m_SortedOpenList.PopLowest();
        m_State[static_cast<std::size_t>(currentId)] = kClosed;
        if (currentId == endId) {
            // The start's parent of -1 ends the walk after its position has been added, so the
            // start waypoint is part of the path.
            for (std::int32_t id = currentId; id >= 0; id = m_Nodes[static_cast<std::size_t>(id)].parent)
                result.push_back(m_Nodes[static_cast<std::size_t>(id)].position);
            std::reverse(result.begin(), result.end());
            // Avoids walking back to the first waypoint. With waypoints at x 0 and 10000 and a
            // start at x 4000, the second is 6000 away, less than 10000, so the first is dropped.
            if (result.size() >= 2 &&
                VInt3::Distance(result[1], startPos).i < VInt3::Distance(result[0], result[1]).i)
                result.erase(result.begin());
            return true;
        }
        NeighbourCheck(currentId, endPosition);
    }
    // An unreachable end still counts as success with an empty list; false is kept for a missing
    // start or end waypoint.
    return true;
}

}  // namespace BattleDll
