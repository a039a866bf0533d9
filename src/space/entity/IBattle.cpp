#include "space/entity/IBattle.h"

namespace BattleDll {

namespace {
IBattle* g_Running = nullptr;
}

IBattle* IBattle::GetRunning() { return g_Running; }

void IBattle::SetRunning(IBattle* battle) { g_Running = battle; }

GridManager* IBattle::RunningGrid() { return g_Running ? g_Running->GetGridManager() : nullptr; }

ObjectManager* IBattle::RunningRegistry() { return g_Running ? g_Running->GetObjectManager() : nullptr; }

}  // namespace BattleDll
