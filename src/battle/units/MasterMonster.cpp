/*
 * Ticks master monsters and settles their death, with one chase rule for both the full tick and
 * the separate fight-back step.
 */
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Monsters.h"

namespace BattleDll {

namespace {
// An entry with probability 250 drops on draws 1 to 250.
constexpr std::int32_t kDropDrawMax = 1000;  // drop chances are per mille
}  // namespace

void MasterMonster::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MasterMonster, Update, this, dt);
    UpdateLeashedTick(dt, ChaseRule::WithinTwiceReach);
}

void MasterMonster::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::MasterMonster, OnDead, this);
    GiveDeathExp();
    DropItems(kDropDrawMax);
    SmallMonster::OnDead();
}

void MasterMonster::Update2Enemy() {
    UpdateLeashed(ChaseRule::WithinTwiceReach);
}

}  // namespace BattleDll
