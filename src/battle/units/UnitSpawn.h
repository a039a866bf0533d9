#pragma once
/// The steps every unit a camp, well or wild monster group sends takes: made from its row with its drops and
/// render object, then, once placed, a drawn facing, its level, its head bar and its registration.
#include <cstdint>
#include <memory>
#include <string>

#include "config/tables/UnitTables.h"
#include "space/entity/EntityTypes.h"
#include "space/map/SpawMonsterGroupConfig.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

class MoveableCreature;

namespace UnitSpawn {

/// Render object kind of a unit.
constexpr std::int32_t kActorResource = 3;
/// Effect row shown where a unit appears.
constexpr std::int32_t kSpawnEffect = 21;
/// Range of each drawn component of a spawned unit's facing.
constexpr std::int32_t kFacingRange = 1000;

/// A unit of the type from its row: make, group, id, row, level row, drops (when given) and render object.
/// Null when the factory makes no unit of that class for the type; no id is taken then.
template <typename Unit, typename RowPtr>
Unit* NewUnit(ObjectManager& registry, emEntityType type, std::int32_t group, const RowPtr& row,
              const ZEL::DropItemConfig* drops) {
    auto* unit = dynamic_cast<Unit*>(registry.NewCreature(type));
    if (unit == nullptr)
        return nullptr;
    unit->SetGroup(group);
    unit->SetId(registry.AssignClientId());
    unit->SetBean(row);
    unit->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    if (drops != nullptr)
        unit->SetDropConfig(drops->m_MonsterDropConfigs);
    unit->CreateRender(nullptr, kActorResource);
    return unit;
}

/// The steps of a placed unit: a drawn facing (x, then z), the level, its look (animated, blob shadow, level
/// without experience, the row's language name, the scene-object name `objectName` + id, the head bar),
/// visible with its weapon effect off, and registration.
void Register(MoveableCreature& unit, std::int64_t level, ObjectManager& registry, const std::string& lanName,
              const char* objectName);
/// The spawn effect where the unit appears.
void PlaySpawnEffect(MoveableCreature& unit);

}  // namespace UnitSpawn

}  // namespace BattleDll
