#pragma once
/// Scene markers of the waypoint graph.
#include <cstdint>
#include <vector>

namespace ZEL {

/// Base of scene markers ordered by their map configuration id.
class MapConfigId {
public:
    virtual ~MapConfigId() = default;
    std::int32_t m_MapConfigId = 0;
};

/// One waypoint: an integer position in millimetres and the waypoints reachable from it (directed).
class WaypointIntNode : public MapConfigId {
public:
    std::int32_t positionX = 0;
    std::int32_t positionZ = 0;
    /// Index in the waypoint search's array, assigned at map load.
    std::int32_t ID = 0;
    std::vector<WaypointIntNode*> neighbors;
    bool isActive = true;
    /// False once the waypoint's scene object is gone; such neighbours are skipped by the search.
    bool m_Exists = true;
};

}  // namespace ZEL
