#include "battle/units/Heroes.h"

#include "app/hotfix/HotFixSlot.h"
#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

void Hero::RaiseNetworkedDeath() {
    TM_HOTFIX_SLOT(BattleDll::Hero, RaiseNetworkedDeath, this);
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessActorDead.Raise(GetId());
    if (m_LevelCfg)
        BattleTool::DeadAreaExp(m_LevelCfg->t_id, GetGroup(), GetLevel(), GetPosition(), 5);
}

}  // namespace BattleDll
