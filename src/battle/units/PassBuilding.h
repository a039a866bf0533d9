#pragma once
/// The campaign's plain building; base of its resource building. It keeps standing at 0 hit points.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Building.h"

namespace BattleDll {

class PassBuilding : public Building {
public:
    /// Idle only: the campaign's own dead state is not part of the battle units yet.
    void InitState() override;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PassBuilding, "BattleDll.PassBuilding");
