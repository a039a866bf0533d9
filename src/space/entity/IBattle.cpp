#include "space/entity/IBattle.h"

#include "space/event/BattleEvent.h"

namespace BattleDll {

namespace {
IBattle* g_Running = nullptr;
std::shared_ptr<BattleEvent> g_BattleEvent;
}  // namespace

IBattle* IBattle::GetRunning() {
    return g_Running;
}

void IBattle::SetRunning(IBattle* battle) {
    g_Running = battle;
}

GridManager* IBattle::RunningGrid() {
    return g_Running ? g_Running->GetGridManager() : nullptr;
}

ObjectManager* IBattle::RunningRegistry() {
    return g_Running ? g_Running->GetObjectManager() : nullptr;
}

BattleEvent* IBattle::GetBattleEvent() {
    return g_BattleEvent.get();
}

void IBattle::SetBattleEvent(std::shared_ptr<BattleEvent> hub) {
    g_BattleEvent = std::move(hub);
}

}  // namespace BattleDll
