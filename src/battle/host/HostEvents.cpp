/*
 * Keeps one shared callback table, built on the first call.
 */
#include "battle/host/HostEvents.h"

namespace BattleDll {

GameDll::RenderEvent& HostEvents() {
    static GameDll::RenderEvent table;
    return table;
}

}  // namespace BattleDll
