#pragma once
/// Scene type names of the battle space's components.

namespace BattleDll {

/// Registers "BrushGrid", "ZEL.WaypointIntNode" and the map configuration components with the engine's
/// component registry (once per process).
void RegisterSpaceComponents();

}  // namespace BattleDll
