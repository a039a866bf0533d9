/*
 * Turns a hit into a buff on the defender. A buff already carried only gets a new end time, so
 * repeated hits neither stack it nor add a property change twice.
 */
#include "battle/units/buffs/BattleBuffTool.h"

#include "battle/units/Entity.h"
#include "battle/units/buffs/BuffManager.h"

namespace BattleDll {

Buff* BattleBuffTool::AddBuff(const HurtInfo& hurtInfo, Entity* defender) {
    if (hurtInfo.m_BuffCfgId == 0 || defender == nullptr || !t_buff::GetConfig(hurtInfo.m_BuffCfgId))
        return nullptr;
    BuffManager* buffs = defender->GetBuffManager();
    if (buffs == nullptr)
        return nullptr;
    if (Buff* existing = buffs->GetExist(hurtInfo.m_BuffCfgId)) {
        existing->AddBuffAgain();
        return existing;
    }
    return buffs->TryAddBuff(hurtInfo.m_BuffCfgId);
}

}  // namespace BattleDll
