#include "framework/res/ResComponents.h"

#include "framework/res/PrefabHolder.h"
#include "framework/res/ShadersList.h"
#include "platform/core/ComponentRegistry.h"

namespace ZEL {

void ResComponents::Register() {
    Engine::ComponentRegistry::Register<PrefabHolder>("ZEL.PrefabHolder");
    Engine::ComponentRegistry::Register<ShadersList>("ZEL.ShadersList");
}

}  // namespace ZEL
