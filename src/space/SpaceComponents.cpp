#include "space/SpaceComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "space/grid/BrushGrid.h"
#include "space/path/WaypointIntNode.h"

namespace BattleDll {

void RegisterSpaceComponents() {
    Engine::ComponentRegistry::Register<BrushGrid>("BrushGrid");
    Engine::ComponentRegistry::Register<ZEL::WaypointIntNode>("ZEL.WaypointIntNode");
}

}  // namespace BattleDll
