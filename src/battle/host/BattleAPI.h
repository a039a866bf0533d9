#pragma once
/// The small static facade through which entity code reaches the running battle.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class BattleMode;
class IEntity;
class ObjectManager;
class SkillManager;

class BattleAPI {
public:
    static BattleMode* GetBattle();
    /// The running battle's registry, or null.
    static ObjectManager* GetObjectManager();
    /// The registry's unit with that id that is not destroyed, or null.
    static IEntity* GetEntity(int32_t id);
    /// That unit's skill manager, or null when there is no such unit.
    static SkillManager* GetSkillManager(int32_t entityId);
    /// Battle time in milliseconds.
    static int32_t GetTime();
    /// Time spent in the current progress state; int32 maximum without a battle or a progress.
    static int32_t GetStageTime();
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleAPI, "BattleDll.BattleAPI");
