#pragma once
/// What the stage scene's campaign markers say, read once at map load as integer millimetres: the hero
/// anchor, the monster spawn positions and tower seats (ascending by map config id, ties in scene order),
/// the building markers (the same order) and the wild-monster groups (scene order).
#include <cstdint>
#include <optional>
#include <vector>

#include "fixmath/VInt3.h"
#include "space/tool/DropConfig.h"

namespace GameDll {

struct StageBuildingMarker {
    int32_t m_MapConfigId = 0;
    int64_t m_BuildingCfgId = 0;
    VInt3 m_Position;
    VInt3 m_Forward;                  ///< the marker's forward direction x 1000
    std::optional<VInt3> m_ResPoint;  ///< only on a resource building's marker
};

/// One monster of a wild group: its small-monster row and drops.
struct StageWildMonster {
    int64_t m_MonsterCfgId = 0;
    std::vector<ZEL::DropConfig> m_Drops;
};

struct StageWildGroup {
    VInt3 m_Position;
    std::vector<StageWildMonster> m_Monsters;  ///< empty when the marker has no description
    int32_t m_MinLevel = 0;
    int32_t m_MaxLevel = 0;
};

struct StageLayout {
    std::optional<VInt3> m_ActorSpawer;
    std::vector<VInt3> m_MonsterSpawers;
    std::vector<VInt3> m_TowerSeats;
    std::vector<StageBuildingMarker> m_Buildings;
    std::vector<StageWildGroup> m_WildGroups;
};

}  // namespace GameDll
