#pragma once
/// The outfit merge: skinned parts put onto one skeleton as one skinned mesh driven by the skeleton's bones.
/// The battle's player hero and the outfit preview both dress through this one routine.
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Shader;
}  // namespace Engine

namespace GameDll {

/// Side of the packed atlas, pixels.
inline constexpr int COMBINE_TEXTURE_MAX = 512;
/// The texture property read from the parts' materials.
inline constexpr const char* COMBINE_DIFFUSE_TEXTURE = "_MainTex";

/// Replaces the skinned mesh renderer of `skeleton`'s root with one made of the first skinned mesh
/// renderer of each part, in the given order; the part's bones are taken from the skeleton by name (a bone
/// without namesake is left out). With `combine`, every sub-mesh is merged into one, drawn with one
/// material of `shader` whose main texture is an atlas named `atlasName` packed from the parts' main
/// textures; the parts' meshes keep their own UVs. Without it, the sub-meshes and the parts' materials
/// stay as they are. Nothing happens without a skeleton.
void CombineOutfit(Engine::GameObject* skeleton, const std::vector<Engine::GameObject*>& parts, bool combine,
                   const std::string& atlasName, std::shared_ptr<Engine::Shader> shader);

}  // namespace GameDll
