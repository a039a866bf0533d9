#pragma once
/// The campaign's plain building; base of its resource building. It keeps standing at 0 hit points, and in
/// the campaign's dead state when a caller puts it there.
#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Building.h"

namespace BattleDll {

class PassBuilding : public Building {
public:
    /// Idle and the campaign's dead state, "idle" played, then Idle.
    void InitState() override;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PassBuilding, "BattleDll.PassBuilding");
