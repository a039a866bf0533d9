#pragma once
/// The preview's merge: the parts' skinned meshes put onto a skeleton through the battle heroes' one outfit
/// merge (presentation/OutfitMerge.h), drawn with the "Mobile/Diffuse" shader when combined.
#include <vector>

#include "presentation/OutfitMerge.h"

namespace Engine {
class GameObject;
}

namespace UiKit {

class UCombineSkinnedTool {
public:
    static constexpr int COMBINE_TEXTURE_MAX = GameDll::COMBINE_TEXTURE_MAX;
    static constexpr const char* COMBINE_DIFFUSE_TEXTURE = GameDll::COMBINE_DIFFUSE_TEXTURE;

    /// Merges the first skinned mesh renderer of each part, in order, onto `skeleton`'s root; with `combine`
    /// into one sub-mesh whose atlas is named after the skeleton + "_combine_tex". Nothing without a
    /// skeleton.
    void CombineObject(Engine::GameObject* skeleton, const std::vector<Engine::GameObject*>& meshes,
                       bool combine) const;
};

}  // namespace UiKit
