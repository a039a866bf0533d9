/*
 * Gives wild monsters a leashed tick that always chases, and a death that pays out experience and
 * drops before the shared small-monster death runs.
 */
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Monsters.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kDropDrawMax = 100;  // drop chances are per cent
}  // namespace

void WildMonster::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::WildMonster, Update, this, dt);
    UpdateLeashedTick(dt, ChaseRule::Always);
}

void WildMonster::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::WildMonster, OnDead, this);
    GiveDeathExp();
    DropItems(kDropDrawMax);
    // The base death comes last, after the rewards have been handed out.
    SmallMonster::OnDead();
}

void WildMonster::Update2Enemy() {
    UpdateLeashed(ChaseRule::Always);
}

}  // namespace BattleDll
