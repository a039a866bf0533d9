/*
 * Passes the parts to the shared outfit merge, naming the atlas after the skeleton, so a skeleton
 * called "hero" gives "hero_combine_tex"; a null skeleton is ignored.
 */
#include "uikit/samples/UCombineSkinnedTool.h"

#include "framework/res/ShaderManager.h"
#include "platform/core/GameObject.h"

namespace UiKit {

void UCombineSkinnedTool::CombineObject(Engine::GameObject* skeleton,
                                        const std::vector<Engine::GameObject*>& meshes, bool combine) const {
    if (skeleton == nullptr)
        return;
    GameDll::CombineOutfit(skeleton, meshes, combine, skeleton->name() + "_combine_tex",
                           ::ShaderManager::GetShader("Mobile/Diffuse"));
}

}  // namespace UiKit
