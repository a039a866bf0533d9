#pragma once
/// The battle-to-UI callback table as the battle host raises it.
#include "app/facade/RenderEvent.h"

namespace BattleDll {

/// The table, read at each raise.
GameDll::RenderEvent& HostEvents();

}  // namespace BattleDll
