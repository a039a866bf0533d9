/*
 * Turns entity kinds and states into their enumerator names as text. Kinds are contiguous and use
 * a table indexed by value; states have gaps and use a switch.
 */
#include "space/entity/EntityTypes.h"

namespace BattleDll {

const char* EntityTypeName(emEntityType type) {
    // Position is the value: entry 0 is kind 0 and entry 22 is kind 22. A new kind must be added
    // at the index equal to its number, or later names shift.
    static constexpr const char* kNames[] = {
        "em_EntityType_None",
        "em_EntityType_Actor",
        "em_EntityType_Hero",
        "em_EntityType_PassTower",
        "em_EntityType_PassMonster",
        "em_EntityType_PassMonsterHero",
        "em_EntityType_PassWildMonster",
        "em_EntityType_PushHero",
        "em_EntityType_GuardHero",
        "em_EntityType_PushMonster",
        "em_EntityType_GuardTower",
        "em_EntityType_PushCamp",
        "em_EntityType_WildMonster",
        "em_EntityType_Well",
        "em_EntityType_MasterWell",
        "em_EntityType_PassHero",
        "em_EntityType_Item",
        "em_EntityType_Building",
        "em_EntityType_PassWorker",
        "em_EntityType_MasterMainWell",
        "em_EntityType_MasterHero",
        "em_EntityType_MasterMonster",
        "em_EntityType_Effect",
    };
    const auto index = static_cast<std::int32_t>(type);
    // The bound follows the table's size, 23 entries, so 22 is the last value with a name; 23 or
    // -1 gives an empty string, never null.
    if (index < 0 || index >= static_cast<std::int32_t>(sizeof(kNames) / sizeof(kNames[0])))
        return "";
    return kNames[index];
}

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// state added without a name here.
std::string EntityStateName(emEntityState state) {
    switch (state) {
        case em_EntityState_Idle:
            return "em_EntityState_Idle";
        case em_EntityState_Move:
            return "em_EntityState_Move";
        case em_EntityState_Attack:
            return "em_EntityState_Attack";
        case em_EntityState_Dead:
            return "em_EntityState_Dead";
        case em_EntityState_InTrap:
            return "em_EntityState_InTrap";
        case em_EntityState_MovePos:
            return "em_EntityState_MovePos";
        case em_EntityState_WaypointMove:
            return "em_EntityState_WaypointMove";
        case em_EntityState_SeatWell:
            return "em_EntityState_SeatWell";
        case em_EntityState_Transport:
            return "em_EntityState_Transport";
        case em_EntityState_MoveBorn:
            return "em_EntityState_MoveBorn";
        case em_EntityState_Born:
            return "em_EntityState_Born";
    }
    // Reached by values in the gaps, for example 3, which becomes "3".
    return std::to_string(static_cast<std::int32_t>(state));
}

}  // namespace BattleDll
