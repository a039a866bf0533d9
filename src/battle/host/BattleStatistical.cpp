#include "battle/host/BattleStatistical.h"

#include "battle/host/HostEvents.h"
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
    HostEvents().OnWellDead.Raise();
}

}  // namespace BattleDll
