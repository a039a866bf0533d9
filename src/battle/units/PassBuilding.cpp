#include "battle/units/PassBuilding.h"

#include "app/hotfix/HotFixSlot.h"

namespace BattleDll {

void PassBuilding::InitState() {
    TM_HOTFIX_SLOT(BattleDll::PassBuilding, InitState, this);
    RegisterStates(
        nullptr);  // campaign buildings stand at 0 hit points; the campaign's dead state is not built
}

}  // namespace BattleDll
