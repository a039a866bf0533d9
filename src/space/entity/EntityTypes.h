#pragma once
/// Kind tags of entities and effect objects, and the entity states the movement code reads.
#include <cstdint>
#include <string>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

/// Kind tag of an entity; the registry's factories set it on every entity they create.
enum emEntityType : std::int32_t {
    em_EntityType_None = 0,
    em_EntityType_Actor = 1,
    em_EntityType_Hero = 2,
    em_EntityType_PassTower = 3,
    em_EntityType_PassMonster = 4,
    em_EntityType_PassMonsterHero = 5,
    em_EntityType_PassWildMonster = 6,
    em_EntityType_PushHero = 7,
    em_EntityType_GuardHero = 8,
    em_EntityType_PushMonster = 9,
    em_EntityType_GuardTower = 10,
    em_EntityType_PushCamp = 11,
    em_EntityType_WildMonster = 12,
    em_EntityType_Well = 13,
    em_EntityType_MasterWell = 14,
    em_EntityType_PassHero = 15,
    em_EntityType_Item = 16,
    em_EntityType_Building = 17,
    em_EntityType_PassWorker = 18,
    em_EntityType_MasterMainWell = 19,
    em_EntityType_MasterHero = 20,
    em_EntityType_MasterMonster = 21,
    em_EntityType_Effect = 22,
};

/// The member name of a kind ("em_EntityType_Actor"); empty for values outside the enumeration.
const char* EntityTypeName(emEntityType type);

/// Kind of an effect object; scoped, since its first member shares its name with the entity kind 22.
enum class emEffType : std::int32_t {
    em_EntityType_Effect = 0,
    em_EntityType_SkillObj = 1,
    em_EntityType_Bullet = 2,
    em_EntityType_TriggerObj = 3,
};

/// States of an entity's state machine (values are part of the battle data; they are sparse).
enum emEntityState : std::int32_t {
    em_EntityState_Idle = 0,
    em_EntityState_Move = 2,
    em_EntityState_Attack = 4,
    em_EntityState_Dead = 9,
    em_EntityState_InTrap = 11,
    em_EntityState_MovePos = 12,
    em_EntityState_WaypointMove = 13,
    em_EntityState_SeatWell = 15,
    em_EntityState_Transport = 16,
    em_EntityState_MoveBorn = 17,
    em_EntityState_Born = 18,
};

/// The member name of a state ("em_EntityState_Move"); the number in decimal for values outside the
/// enumeration.
std::string EntityStateName(emEntityState state);

/// Tower types that the tower factory knows.
enum class TowerType : std::int32_t { None = 0, Bullet = 1, AcidFogLike = 2 };

/// Battle types: the campaign, the main match and the master match.
enum class BattleType : std::int32_t { PassLevel = 0, ChessLevel = 1, MasterLevel = 2 };

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleType, "BattleDll.BattleType");
TM_HOTFIX_TYPE_NAME(BattleDll::TowerType, "BattleDll.TowerType");
TM_HOTFIX_TYPE_NAME(BattleDll::emEffType, "BattleDll.emEffType");
TM_HOTFIX_TYPE_NAME(BattleDll::emEntityState, "BattleDll.emEntityState");
TM_HOTFIX_TYPE_NAME(BattleDll::emEntityType, "BattleDll.emEntityType");
