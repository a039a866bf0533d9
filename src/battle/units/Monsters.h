#pragma once
/// Monster and soldier classes of the three battle types.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"

namespace BattleDll {

/// Common base of the computer-driven fighters that are neither heroes nor buildings.
class SmallMonster : public MoveableCreature {
public:
    void InitState() override {
        RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                        em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                        em_EntityState_InTrap});
    }
};

/// Soldier of the main match's camps.
class PushMonster : public SmallMonster {};
/// Neutral camp monster of the main match.
class WildMonster : public SmallMonster {};
/// Soldier of the master match's wells.
class MasterMonster : public SmallMonster {};
/// Campaign monster of a wave.
class PassMonster : public SmallMonster {};
/// Campaign wild monster.
class PassWildMonster : public SmallMonster {};
/// Campaign boss of a wave: a walking unit with its own skills, born first.
class PassMonsterHero : public MoveableCreature {
public:
    void InitState() override {
        RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                        em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                        em_EntityState_InTrap, em_EntityState_Born});
        m_StateManager.ChangeState(em_EntityState_Born);
    }
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SmallMonster, "BattleDll.SmallMonster");
