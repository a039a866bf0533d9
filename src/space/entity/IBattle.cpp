/*
 * Holds the process-wide running battle and event hub behind static accessors. The grid, registry
 * and time lookups go through the running battle and fall back to null or 0 without one; the hub
 * is set separately and does not depend on it.
 */
#include "space/entity/IBattle.h"

#include "app/hotfix/BattleEntityIds.h"
#include "app/hotfix/HotFixSlot.h"
#include "space/event/BattleEvent.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
// Not owned: it must be reset before the battle it points to is destroyed.
IBattle* g_Running = nullptr;
std::shared_ptr<BattleEvent> g_BattleEvent;
}  // namespace

IBattle* IBattle::GetRunning() {
    TM_HOTFIX_SLOT(BattleDll::IBattle, GetRunning, nullptr);
    return g_Running;
}

void IBattle::SetRunning(IBattle* battle) {
    TM_HOTFIX_SLOT(BattleDll::IBattle, SetRunning, nullptr, battle);
    g_Running = battle;
    // Called after the pointer is switched, so GetRunning already answers with the new battle.
    HotFix::BattleEntityIds::BattleChanged();
}

GridManager* IBattle::RunningGrid() {
    TM_HOTFIX_SLOT(BattleDll::IBattle, RunningGrid, nullptr);
    return g_Running ? g_Running->GetGridManager() : nullptr;
}

ObjectManager* IBattle::RunningRegistry() {
    TM_HOTFIX_SLOT(BattleDll::IBattle, RunningRegistry, nullptr);
    return g_Running ? g_Running->GetObjectManager() : nullptr;
}

std::int32_t IBattle::RunningBattleTime() {
    return g_Running ? g_Running->GetBattleTime() : 0;
}

BattleEvent* IBattle::GetBattleEvent() {
    TM_HOTFIX_SLOT(BattleDll::IBattle, GetBattleEvent, nullptr);
    return g_BattleEvent.get();
}

void IBattle::SetBattleEvent(std::shared_ptr<BattleEvent> hub) {
    // Drops this reference to the previous hub; raw pointers from GetBattleEvent do not keep it
    // alive.
    g_BattleEvent = std::move(hub);
}

}  // namespace BattleDll
