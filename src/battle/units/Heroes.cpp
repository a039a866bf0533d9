#include "battle/units/Heroes.h"

#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

void Hero::RaiseNetworkedDeath() {
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessActorDead.Raise(GetId());
    if (m_LevelCfg)
        BattleTool::DeadAreaExp(m_LevelCfg->t_id, GetGroup(), GetLevel(), GetPosition(), 5);
}

}  // namespace BattleDll
