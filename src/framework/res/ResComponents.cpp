/*
 * Ties the resource component types to the text names by which the component registry knows them.
 * The names are data as much as code: authored objects refer to components by these strings, so
 * changing one here cuts off the objects that use it.
 */
#include "framework/res/ResComponents.h"

#include "framework/res/HolderComponents.h"
#include "framework/res/PrefabHolder.h"
#include "framework/res/ShadersList.h"
#include "framework/res/TestAssetbundleLoader.h"
#include "framework/res/TextureDelayLoader.h"
#include "platform/core/ComponentRegistry.h"

namespace ZEL {

void ResComponents::Register() {
    Engine::ComponentRegistry::Register<AssetHolder>("ZEL.AssetHolder");
    Engine::ComponentRegistry::Register<PrefabCenter>("ZEL.PrefabCenter");
    Engine::ComponentRegistry::Register<PrefabHolder>("ZEL.PrefabHolder");
    Engine::ComponentRegistry::Register<PrefabLightmapData>("ZEL.PrefabLightmapData");
    Engine::ComponentRegistry::Register<ShadersList>("ZEL.ShadersList");
    Engine::ComponentRegistry::Register<StringHolder>("ZEL.StringHolder");
    Engine::ComponentRegistry::Register<TextureDelayLoader>("ZEL.TextureDelayLoader");
    // Has no "ZEL." prefix because the class sits in the global namespace.
    Engine::ComponentRegistry::Register<TestAssetbundleLoader>("TestAssetbundleLoader");
}

}  // namespace ZEL
