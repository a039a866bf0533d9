#pragma once
/// Spawn points of a battle map: where each building, tower, hero and monster group of the map stands,
/// already in integer millimetres, with the data of its kind. Authored with the scene; the battle only
/// reads the stored integers.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Object.h"
#include "space/map/MapConfigId.h"
#include "space/map/SpawMonsterGroupConfig.h"

namespace Engine {
class Transform;
}

namespace ZEL {

/// The common part of every spawn point. Scene fields: "m_MapConfigId", "m_SpawType", "m_Id", "m_X", "m_Y",
/// "m_Z", "m_LookAtX", "m_LookAtY", "m_LookAtZ", "m_Group".
class SpawPoint : public MapConfigId {
public:
    enum class SpawType : std::int32_t {
        None = 0,
        PushCamp = 1,
        PushHero = 2,
        GuardHero = 3,
        GuardTower = 4,
        PushMonster = 5,
        Well = 6,
        MainWell = 7,
    };

    void Deserialize(const nlohmann::json& fields) override;
    /// Authoring: stores the object's position (x 1000, truncated) and a look-at point 1000 m ahead along its
    /// forward direction.
    virtual void InitData();

    SpawType m_SpawType = SpawType::None;
    std::int32_t m_Id = 0;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Z = 0;
    std::int32_t m_LookAtX = 0;
    std::int32_t m_LookAtY = 0;
    std::int32_t m_LookAtZ = 0;
    std::int32_t m_Group = 0;
};

/// The guard side's main well. Scene fields: "m_BuildCfgId", "m_BuildLevel", "m_AutoUnsealTime".
class MainWellSpawPoint : public SpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;

    std::int64_t m_BuildCfgId = 0;
    std::int64_t m_BuildLevel = 40;
    std::int32_t m_AutoUnsealTime = 15000;
};

/// A well. Scene fields: "m_BuildCfgId", "m_BuildLevel", "m_MonsterCfgs" ({"ref": id} of an object with a
/// monster group), "m_AutoUnsealTime", "m_PerSpawMonsterCount", "m_SpawerInterval".
class WellSpawPoint : public SpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;

    std::int64_t m_BuildCfgId = 0;
    std::int64_t m_BuildLevel = 0;
    Engine::WeakRef<SpawMonsterGroupConfig> m_MonsterCfgs;
    std::int32_t m_AutoUnsealTime = 15000;
    std::int32_t m_PerSpawMonsterCount = 5;
    std::int32_t m_SpawerInterval = 15000;
};

/// A guard tower. Scene fields: "m_TowerCfgId", "m_Level".
class GuardTowerSpawPoint : public SpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;

    std::int64_t m_TowerCfgId = 0;
    std::int32_t m_Level = 0;
};

/// Where a guard hero (or, in the master match, every push hero) stands.
class GuardHeroSpawPoint : public SpawPoint {};

/// A wild monster camp. Scene field: "m_MonsterCfgs" ({"ref": id} of an object with a monster group).
class WildMonsterSpawPoint : public SpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;

    Engine::WeakRef<SpawMonsterGroupConfig> m_MonsterCfgs;
};

/// A push camp; push heroes stand on the camp points too. Scene fields: "m_BuildCfgId", "m_Level",
/// "m_MonsterCfgs" ({"ref": id}), "m_MonsterX", "m_MonsterZ", "m_HeroX", "m_HeroZ", "m_GuardTowerIds" (list
/// of map config ids), "m_Monster" and "m_Hero" ({"ref": id} of marker objects) and "m_GuardTowers" (list of
/// {"ref": id} of tower points); the last three serve InitData only.
class PushCampSpawPoint : public SpawPoint {
public:
    void Deserialize(const nlohmann::json& fields) override;
    /// The base step, then the soldier and hero points from the markers and the tower ids from the towers.
    void InitData() override;

    std::int64_t m_BuildCfgId = 0;
    std::int64_t m_Level = 1;
    Engine::WeakRef<SpawMonsterGroupConfig> m_MonsterCfgs;
    std::int32_t m_MonsterX = 0;
    std::int32_t m_MonsterZ = 0;
    std::int32_t m_HeroX = 0;
    std::int32_t m_HeroZ = 0;
    std::vector<std::int32_t> m_GuardTowerIds;
    Engine::WeakRef<Engine::Transform> m_Monster;
    Engine::WeakRef<Engine::Transform> m_Hero;
    std::vector<Engine::WeakRef<GuardTowerSpawPoint>> m_GuardTowers;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::SpawPoint, "ZEL.SpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::MainWellSpawPoint, "ZEL.MainWellSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::WellSpawPoint, "ZEL.WellSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::GuardTowerSpawPoint, "ZEL.GuardTowerSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::GuardHeroSpawPoint, "ZEL.GuardHeroSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::WildMonsterSpawPoint, "ZEL.WildMonsterSpawPoint");
TM_HOTFIX_TYPE_NAME(ZEL::PushCampSpawPoint, "ZEL.PushCampSpawPoint");
