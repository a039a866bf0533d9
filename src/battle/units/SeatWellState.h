#pragma once
/// A push hero channelling at a well: a chain effect from the hero's hit point to the well's, and the
/// local player's seat notices.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/StateManager.h"

namespace BattleDll {

class State_SeatWell : public StateBase {
public:
    /// Effect row of the chain.
    static constexpr std::int32_t kChainEffect = 16;

    /// Shows the chain and, for the local player's unit, raises OnStartSeatWell with the seat well's id.
    void Start(emEntityState prevState) override;
    /// For the local player's unit raises OnStopSeatWell; puts the chain away.
    void End(emEntityState nextState) override;
    /// Stretches the chain from the owner's hit point to its seat well's.
    void OnLoadSeatWellEff();

    /// Handle of the chain effect on the owner's render object (0 = none).
    std::int32_t m_Eff = 0;
    /// Kept for the module.
    std::int32_t m_WellId = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::State_SeatWell, "BattleDll.State_SeatWell");
