#pragma once
/// A* over the scene's waypoint graph, from the waypoint nearest the start to the one nearest the end.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "space/path/OpenHeap.h"
#include "space/path/WaypointIntNode.h"

namespace BattleDll {

/// One node of a waypoint search.
class WaypointListNode {
public:
    using NeighbourList = std::vector<Engine::WeakRef<ZEL::WaypointIntNode>>;

    WaypointListNode() = default;
    /// The waypoint's own neighbour list, shared, not copied; empty once the waypoint is gone.
    std::span<const Engine::WeakRef<ZEL::WaypointIntNode>> GetNeighbors() const;

    VInt3 position;
    std::int32_t ID = 0;
    std::int32_t parent = -1;  ///< ID of the predecessor, -1 for the start
    std::int32_t F = 0;
    std::int32_t H = 0;
    std::int32_t G = 0;
    Engine::WeakRef<ZEL::WaypointIntNode> waypoint;  ///< whose neighbour list the node walks
    std::int32_t sortedIndex = -1;
};

/// The waypoint search of one battle map.
class WaypointPathfinder {
public:
    enum class WaypointMethod : std::int32_t { ExactPosition = 0, ClosestWaypoint = 1 };

    WaypointPathfinder();
    WaypointPathfinder(const WaypointPathfinder&) = delete;
    WaypointPathfinder& operator=(const WaypointPathfinder&) = delete;

    /// Takes the waypoints (indexed by their ID) and sizes the open and closed arrays.
    void Init(std::vector<ZEL::WaypointIntNode*> nodes);
    /// Waypoint positions from the start's nearest waypoint to the end's; none when there is no waypoint;
    /// empty when the end's waypoint cannot be reached.
    std::optional<std::vector<VInt3>> FindPath(const VInt3& startPos, const VInt3& endPos);
    /// The same into a caller's list; false when there is no waypoint.
    bool FindPath(const VInt3& startPos, const VInt3& endPos, std::vector<VInt3>& result);
    /// Sets F of every heap entry with the id without re-ordering.
    void ChangeFValue(std::int32_t id, std::int32_t f) { m_SortedOpenList.ChangeFValue(id, f); }

    /// The waypoints by ID; one whose scene object has been destroyed reads as null and is skipped.
    std::vector<Engine::WeakRef<ZEL::WaypointIntNode>> Map;
    WaypointMethod SearchMethod = WaypointMethod::ClosestWaypoint;

private:
    struct HeapPosition {
        WaypointPathfinder* finder;
        void operator()(std::int32_t id, std::int32_t index) const {
            finder->m_Nodes[id].sortedIndex = index;
        }
    };
    std::int32_t FindClosestNode(const VInt3& pos) const;
    void NeighbourCheck(std::int32_t currentId, const VInt3& endPosition);

    std::vector<WaypointListNode> m_Nodes;
    std::vector<std::uint8_t> m_State;  ///< 0 none, 1 open, 2 closed
    OpenHeap<HeapPosition> m_SortedOpenList;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::WaypointPathfinder, "BattleDll.WaypointPathfinder");
