#pragma once
/// Scene markers of the waypoint graph.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "space/map/MapConfigId.h"

namespace ZEL {

/// One waypoint: an integer position in millimetres and the waypoints reachable from it (directed). Its
/// scene type name is "ZEL.WaypointIntNode"; neighbours are given as {"ref": "<object id>"} values.
class WaypointIntNode : public MapConfigId {
public:
    /// Reads "m_MapConfigId", "positionX", "positionZ" and "neighbors".
    void Deserialize(const nlohmann::json& fields) override;
    /// Authoring: stores the scene position in millimetres (truncated toward zero) and moves the object to
    /// exactly that position, so that the stored integers and the drawn waypoint agree.
    void SaveData();
    /// The authoring tool's drawing: a blue line from 0.5 above this waypoint to 0.5 below each neighbour,
    /// so that the direction of each link shows.
    void OnDrawGizmos() const;

    std::int32_t positionX = 0;
    std::int32_t positionZ = 0;
    /// Index in the waypoint search's array, assigned at map load.
    std::int32_t ID = 0;
    /// Reachable waypoints; a reference reads as null once its scene object is gone.
    std::vector<Engine::WeakRef<WaypointIntNode>> neighbors;
    bool isActive = true;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::WaypointIntNode, "ZEL.WaypointIntNode");
