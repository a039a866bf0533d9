/*
 * Counts a networked match's dead heroes by side and its fallen wells, raising the well event
 * after counting, so listeners read the new total.
 */
#include "battle/host/BattleStatistical.h"

#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"

namespace BattleDll {

void BRKBattleStatistical::OnHeroDead(Hero* hero) {
    if (dynamic_cast<PushHero*>(hero) != nullptr)
        ++m_PushHeroDeadCount;
    else
        ++m_GuardHeroDeadCount;
}

void BRKBattleStatistical::OnWellDead(int32_t /*wellId*/) {
    ++m_WellDeadCount;
    BattleUiLink::Events().OnWellDead.Raise();
}

}  // namespace BattleDll
