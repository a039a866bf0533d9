#pragma once
/// Markers of a campaign stage: where its heroes, monster waves, towers, buildings and wild groups stand.
/// They carry no behaviour; the campaign reads each marker's world position (and, for buildings, its facing)
/// once when the stage's map loads, as integer millimetres.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Object.h"
#include "space/map/MapConfigId.h"
#include "space/map/SpawMonsterGroupConfig.h"

namespace Engine {
class Transform;
}

namespace ZEL {

/// A marker object's world position in millimetres (x 1000, truncated toward zero); zero when detached.
VInt3 MarkerPosition(const Engine::Component& marker);
/// A marker object's forward direction, length 1000; (0, 0, 1000) when detached.
VInt3 MarkerForward(const Engine::Component& marker);

/// The hero anchor: the stage's heroes spawn around it and its camera starts there.
class PassActorSpawPoint : public MapConfigId {};

/// One monster spawn position of the stage's waves.
class PassSpawPoint : public MapConfigId {};

/// One tower seat.
class PassTowerSpawPoint : public MapConfigId {};

/// Place and facing of the building whose building row is "m_BuildingCfgId".
class PassBuildingSpawPoint : public MapConfigId {
public:
    void Deserialize(const nlohmann::json& fields) override;

    std::int64_t m_BuildingCfgId = 0;
};

/// A resource building's marker. Scene field "m_ResPoint" ({"ref": id} of an object): where its workers
/// gather.
class PassWorkerBuildingSpawPoint : public PassBuildingSpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;

    Engine::WeakRef<Engine::Transform> m_ResPoint;
};

/// One wild-monster group. Scene fields: "m_MonsterDatas" ({"ref": id} of an object with a monster group),
/// "m_MinLevel" and "m_MaxLevel", the level range added to the stage id.
class PassWildMonsterSpawPoint : public MapConfigId {
public:
    void Deserialize(const nlohmann::json& fields) override;

    Engine::WeakRef<SpawMonsterGroupConfig> m_MonsterDatas;
    std::int32_t m_MinLevel = 0;
    std::int32_t m_MaxLevel = 0;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::PassActorSpawPoint, "ZEL.PassActorSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PassSpawPoint, "ZEL.PassSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PassTowerSpawPoint, "ZEL.PassTowerSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PassBuildingSpawPoint, "ZEL.PassBuildingSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PassWorkerBuildingSpawPoint, "ZEL.PassWorkerBuildingSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PassWildMonsterSpawPoint, "ZEL.PassWildMonsterSpawPoint");
