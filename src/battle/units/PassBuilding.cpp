/*
 * Gives the campaign building its one pass state of its own, the dead one.
 */
#include "battle/units/PassBuilding.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/States.h"

namespace BattleDll {

void PassBuilding::InitState() {
    TM_HOTFIX_SLOT(BattleDll::PassBuilding, InitState, this);
    RegisterStates(NewPassState(em_EntityState_Dead));
}

}  // namespace BattleDll
