#pragma once
/// The battle toolkit's buff call: the add-or-refresh road of every hit.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/skills/HurtInfo.h"

namespace BattleDll {

class Buff;
class Entity;

class BattleBuffTool {
public:
    /// The hit's buff refreshed when the defender carries it, else a new one; null for no buff, no row, or a
    /// defender without buff manager.
    static Buff* AddBuff(const HurtInfo& hurtInfo, Entity* defender);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleBuffTool, "BattleDll.BattleBuffTool");
