#pragma once
/// The map configuration of a main or master match: every spawn point of the map, in authored order (which
/// is the order the spawners make entities in, and so decides their ids).
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "space/map/SpawPoint.h"

namespace ZEL {

/// Scene type name "ZEL.BRKMapConfig". Fields: "m_MainWell" ({"ref": id}), and lists of {"ref": id}
/// "m_GuardTowers", "m_GuardHeroes", "m_Wells", "m_PushCamps", "m_WildMonsters"; each names an object that
/// carries a spawn point of that kind.
class BRKMapConfig : public Engine::Component {
public:
    void Deserialize(const nlohmann::json& fields) override;

    Engine::WeakRef<MainWellSpawPoint> m_MainWell;
    std::vector<Engine::WeakRef<GuardTowerSpawPoint>> m_GuardTowers;
    std::vector<Engine::WeakRef<GuardHeroSpawPoint>> m_GuardHeroes;
    std::vector<Engine::WeakRef<WellSpawPoint>> m_Wells;
    std::vector<Engine::WeakRef<PushCampSpawPoint>> m_PushCamps;
    std::vector<Engine::WeakRef<WildMonsterSpawPoint>> m_WildMonsters;
};

/// Marks the map configuration object; no data.
class MapConfig : public Engine::Component {};

/// Registers the map configuration, spawn point, monster group and drop list components by their scene
/// type names (once per process).
void RegisterMapConfigComponents();

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::BRKMapConfig, "ZEL.BRKMapConfig");
TM_HOTFIX_TYPE_NAME(ZEL::MapConfig, "ZEL.MapConfig");
