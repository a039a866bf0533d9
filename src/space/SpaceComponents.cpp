/*
 * Ties type-name strings to component classes in the engine's registry; the strings are
 * independent of the C++ namespaces, and the map configuration types are left to their own
 * function.
 */
#include "space/SpaceComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "space/grid/BrushGrid.h"
#include "space/map/BRKMapConfig.h"
#include "space/path/MapPathDebug.h"
#include "space/path/WaypointIntNode.h"

namespace BattleDll {

void RegisterSpaceComponents() {
    Engine::ComponentRegistry::Register<BrushGrid>("BrushGrid");
    Engine::ComponentRegistry::Register<ZEL::WaypointIntNode>("ZEL.WaypointIntNode");
    Engine::ComponentRegistry::Register<ZEL::MapPathDebug>("ZEL.MapPathDebug");
    ZEL::RegisterMapConfigComponents();
}

}  // namespace BattleDll
