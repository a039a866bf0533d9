/*
 * Ties the text "ZEL.SetLayer" to its C++ type in the component registry.
 */
#include "app/tool/ToolComponents.h"

#include "app/tool/SetLayer.h"
#include "platform/core/ComponentRegistry.h"

void ToolComponents::Register() {
    Engine::ComponentRegistry::Register<ZEL::SetLayer>("ZEL.SetLayer");
}
