#include "battle/units/Heroes.h"

#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
// Death of the networked heroes and the boss: the battle hub's death notice first, then death experience
// over 5 cells.
void RaiseNetworkedDeath(MoveableCreature& unit, const t_levelBean* levelCfg) {
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessActorDead.Raise(unit.GetId());
    if (levelCfg)
        BattleTool::DeadAreaExp(levelCfg->t_id, unit.GetGroup(), unit.GetLevel(), unit.GetPosition(), 5);
}
}  // namespace

void PushHero::OnDead() {
    RaiseNetworkedDeath(*this, m_LevelCfg.get());
}

void PushHero::InitState() {
    // The seat-well channelling state comes with the push hero's well rules.
    RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                    em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                    em_EntityState_InTrap, em_EntityState_Transport});
}

void GuardHero::OnDead() {
    RaiseNetworkedDeath(*this, m_LevelCfg.get());
}

void GuardHero::InitState() {
    RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                    em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                    em_EntityState_InTrap, em_EntityState_Transport});
}

void MasterHero::OnDead() {
    RaiseNetworkedDeath(*this, m_LevelCfg.get());
}

void MasterHero::InitState() {
    RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                    em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                    em_EntityState_InTrap, em_EntityState_Transport});
}

}  // namespace BattleDll
